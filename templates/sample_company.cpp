/*
 * Builds a demo company on disk by copying an installation's template workbooks into a company
 * folder and its site folders, then filling in cells by fixed row and column. The trial balance
 * and the site databases take their codes and names from the same line index, so that each posted
 * code finds its record. Settings gather in one open workbook throughout the site loop and are
 * saved after it; the trial balance and then the company register follow.
 */
#include "templates/sample_company.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/book.h"

namespace corvanel::templates {

namespace {

namespace fs = std::filesystem;

constexpr int kDepartments = 25;
constexpr int kFirstUserCol = 8, kLastUserCol = 17;
const char* const kNames[] = {"Freehold Property", "Plant and Machinery", "Stock - New Vehicles",
                              "Stock - Used Vehicles", "Trade Debtors", "Bank Current Account",
                              "Trade Creditors", "VAT Liability", "Sales - New Vehicles",
                              "Sales - Used Vehicles", "Sales, Parts", "Cost of Sales - New",
                              "Cost of Sales - Used", "Wages and Salaries", "Rent and Rates",
                              "Light and Heat"};

int Code(int line) { return 1000 + line; }

// An MA line of the trial-balance block for each code, spread over the first lines.
int MaLine(int line) { return 10 + line % 300; }

void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

std::string SageTrialBalance(int lines) {
    std::string out = "\"N/C\",\"Name\",\"Debit\",\"Credit\"\r\n";
    char buf[160];
    for (int i = 0; i < lines; ++i) {
        // Lines come in pairs of equal debit and credit, so any even count totals zero; an
        // odd last line balances against nothing and is given as zero.
        const int pair = i / 2;
        const double amount = (i % 2 == 1 || i + 1 < lines) ? 100 + (pair * 37) % 900 + 0.25 : 0;
        const char* name = kNames[i % (sizeof kNames / sizeof kNames[0])];
        if (i % 2 == 0)
            std::snprintf(buf, sizeof buf, "\"%04d\",\"%s\",%.2f,\r\n", Code(i), name, amount);
        else
            std::snprintf(buf, sizeof buf, "\"%04d\",\"%s\",,%.2f\r\n", Code(i), name, amount);
        out += buf;
    }
    return out;
}

void WriteSampleCompany(const std::string& root, const SampleCompany& c) {
    // Checked before any folder is made, so bad arguments leave the disk untouched.
    if (c.sites.empty() || c.codesPerSite < 1) throw std::invalid_argument("no sites or codes");
    const std::string number = std::to_string(c.number);
    const std::string company = root + "co" + number + "/";
    fs::create_directories(company);
    // Copying overwrites, so a second run for the same number starts from fresh templates and
    // discards what that company's workbooks held.
    for (const char* name : {"madate.vts", "macons.vts"}) Copy(root + name, company + name);

    Book param;
    param.ReadFile(root + "maparam.vts");
    const std::string report =
        param.CellText(1, 4, 2) == "Standard" ? "mareport1.vts" : "mareport.vts";
    param.SetCellText(1, 8, 2, c.name);
    param.SetCellEntry(1, 11, 2, "co" + number + "\\" + c.trialBalanceFile);
    param.SetCellEntry(1, 14, 2, "SA");
    param.SetCellNumber(1, 91, 2, static_cast<double>(c.sites.size()));

    const int lines = c.codesPerSite * static_cast<int>(c.sites.size());
    for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
        const std::string n = std::to_string(s);
        const std::string folder = company + "site" + n + "/";
        fs::create_directories(folder);
        for (const char* name : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            Copy(root + name, folder + name);
        Copy(root + report, folder + "mareport.vts");

        // Each site is entered twice, as a row of the site table and as a column of the blocks
        // above and beside it: site 1 takes row 96 and column H, site 2 row 97 and column I.
        const int row = 95 + s, col = 7 + s;
        param.SetCellEntry(1, row, 1, "Site " + n);
        param.SetCellEntry(1, row, 2, c.sites[s - 1]);
        param.SetCellEntry(1, row, 3, "site" + n + "\\");
        param.SetCellEntry(1, row, 4, "Y");
        param.SetCellNumber(1, row, 5, s);
        param.SetCellEntry(1, 41, col, c.sites[s - 1]);
        param.SetCellEntry(1, 42, col, "site" + n + "\\");
        param.SetCellEntry(1, 44, col, "c:\\site" + n + "\\");
        // For an enabled department, column A of its row goes to the site's column fifty rows
        // lower: for site 1, department 3 is copied from A47 to H97.
        for (int d = 1; d <= kDepartments; ++d)
            if (param.CellText(1, 44 + d, 7) == "ENABLED")
                param.CopyRange(94 + d, col, 94 + d, col, 44 + d, 1, 44 + d, 1);

        // The site's share of the codes, with the record formulas of the template's row 2.
        Book dbase;
        dbase.ReadFile(folder + "madbase.vts");
        dbase.SetAutoRecalc(false);
        for (int k = 0; k < c.codesPerSite; ++k) {
            const int line = (s - 1) * c.codesPerSite + k;
            const int r = 5 + k;
            char code[16];
            std::snprintf(code, sizeof code, "%04d", Code(line));
            dbase.SetCellText(2, r, 5, code);
            dbase.SetCellText(2, r, 6, kNames[line % (sizeof kNames / sizeof kNames[0])]);
            dbase.SetCellNumber(2, r, 7, MaLine(line));
            dbase.SetCellNumber(2, r, 16, 0);
            dbase.CopyRangeFrom(2, r, 12, r, 13, dbase, 2, 2, 21, 2, 22);
        }
        dbase.SetCellText(2, 1, 19, std::to_string(c.codesPerSite));
        dbase.SetAutoRecalc(true);
        dbase.Recalc();
        dbase.WriteFile(folder + "madbase.vts", FileType::Workbook);
    }
    param.Recalc();
    param.WriteFile(company + "maparam.vts", FileType::Workbook);

    {
        // Binary mode keeps the CR LF endings as built. The flush test also catches a file that
        // could not be opened, and the block closes the file before the register is touched.
        std::ofstream tb(company + c.trialBalanceFile, std::ios::binary | std::ios::trunc);
        tb << SageTrialBalance(lines);
        if (!tb.flush()) throw std::runtime_error("cannot write " + company + c.trialBalanceFile);
    }

    // The register last, so that a failure above leaves the installation as it was.
    Book reg;
    reg.ReadFile(root + "macomp.vts");
    const int row = 8 + c.number;
    reg.SetCellEntry(1, row, 1, "Company " + number);
    reg.SetCellEntry(1, row, 2, c.name);
    reg.SetCellEntry(1, row, 3, "co" + number + "\\");
    reg.SetCellEntry(1, row, 4, "Y");
    reg.SetCellNumber(1, row, 5, c.number);
    for (int col = kFirstUserCol; col <= kLastUserCol; ++col)
        if (reg.CellText(1, 8, col) == "S") reg.SetCellText(1, row, col, "F");
    // B4 is raised but not lowered: a 5 there stays 5 when company 2 is added.
    if (reg.CellNumber(1, 4, 2) < c.number) reg.SetCellNumber(1, 4, 2, c.number);
    reg.WriteFile(root + "macomp.vts", FileType::Workbook);
}

}  // namespace corvanel::templates
