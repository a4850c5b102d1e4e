#pragma once
// The demo installation as a user has it after the first Generate: the installer's root,
// the demo company (two sites) made from the shipped templates, and a real Generate
// Accounts run. Made once per test program; each test copies it into its own root.
#include <string>

namespace corvanel::test {

class TestRoot;

// Copies the generated demo into root, makes root the current folder and points the
// session at the company's first site (RootFolder, company settings). Returns the
// company's folder ("co1/", ending '/'). layoutGroup: the group of the installation's
// template settings, so that the company is made in it ("Dravel", "Tolverin").
std::string EnterGeneratedDemo(TestRoot& root, const std::string& layoutGroup = "Standard");

}  // namespace corvanel::test
