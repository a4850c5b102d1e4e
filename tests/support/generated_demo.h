#pragma once
// The demo installation after a real Generate: the installer's root with every shipped
// template, the demo company (two sites) made from them and its first month generated from
// its sample trial balance. Made once per test program and copied into each test's root.
#include <string>

namespace corvanel::test {

class TestRoot;

// Copies the generated demo into root, makes root the current directory and points the
// session at the demo company's first site (RootFolder, company and site settings).
// Returns the company folder, ending '/'. With a layout group other than "Standard", the
// installation is of that group (its root's company settings template set to the group, as
// a Dravel or Tolverin installation has it) before the demo company is made and generated.
std::string CopyGeneratedDemo(TestRoot& root, const std::string& layoutGroup = "Standard");

}  // namespace corvanel::test
