#pragma once
// The demo installation after a real Generate: the installer's root with every shipped
// template, the demo company (two sites) made from them and its first month generated from
// its sample trial balance. Made once per test program and copied into each test's root.
#include <map>
#include <string>

namespace corvanel {
class Book;
}

namespace corvanel::test {

class TestRoot;

// Copies the generated demo into root, makes root the current directory and points the
// session at the demo company's first site (RootFolder, company and site settings).
// Returns the company folder, ending '/'. With a layout group other than "Standard", the
// installation is of that group (its root's company settings template set to the group, as
// a Dravel or Tolverin installation has it) before the demo company is made and generated.
std::string CopyGeneratedDemo(TestRoot& root, const std::string& layoutGroup = "Standard");

// Chart profile 1 of the installation's maprofile.vts, "Service", as a user sets it up: line 1
// this year's, line 2 last year's service sales and costs of the first site (the department's
// first 22 lines), line 3 its budget.
void WriteServiceChartProfile(Book& profile);

// Code -> balance (debit positive, credit negative) of the demo's Sage report export, read
// through the program's own reader: its lines with a code and an amount.
std::map<std::string, double> ReadDemoTrialBalance(const std::string& path);

}  // namespace corvanel::test
