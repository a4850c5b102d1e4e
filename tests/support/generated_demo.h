#pragma once
// The demo installation after a real Generate: the installer's root with every shipped
// template, the demo company (two sites) made from them and its first month generated from
// its sample trial balance. Made once per test program and copied into each test's root.
#include <string>

namespace corvanel::test {

class TestRoot;

// Copies the generated demo into root, makes root the current directory and points the
// session at the demo company's first site (RootFolder, company and site settings).
// Returns the company folder, ending '/'.
std::string CopyGeneratedDemo(TestRoot& root);

}  // namespace corvanel::test
