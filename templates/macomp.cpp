// The company register as an installation provides it: no company, no user, the lookup
// formulas the program reads, and labels in cells the program never writes.
#include "templates/macomp.h"

#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/macomp.h"

namespace corvanel::templates {

namespace {

constexpr int S = macomp::kSheet;
constexpr int kChar = 256;  // column widths are in 1/256 character

void Label(Book& book, int row, int col, const char* text) { book.SetCellText(S, row, col, text); }

}  // namespace

void BuildMacomp(Book& book) {
    book.NewBook();

    Label(book, 1, 1, "Corvanel company register");
    Label(book, 3, 1, "Data revision");     // B3, C3 copied in by company selection
    Label(book, 4, 1, "Companies created");
    SetCellNumber(book, macomp::CompanyRows, 0);
    Label(book, 6, 1, "Active companies");
    SetCellFormula(book, macomp::ActiveCompanies, "COUNTIF($D$9:$D$16384,\"Y\")");  // B6

    // Company lookup: the name in E3. MATCH finds the row where the name stands now, so the
    // same formulas serve the stored (number) order and an in-memory sort by name.
    Label(book, 2, 4, "Last user ID");       // E2
    Label(book, 3, 4, "Find company");       // E3
    Label(book, 4, 4, "Folder");
    Label(book, 5, 4, "Number");
    Label(book, 6, 4, "Row");
    SetCellFormula(book, macomp::FoundRow,
                        "IF($E$3=\"\",\"\",IFERROR(MATCH(" + cells::MatchLiteral("$E$3") +
                            ",$B$9:$B$16384,0)+8,\"\"))");
    SetCellFormula(book, macomp::FoundFolder, "IF($E$6=\"\",\"\",INDEX($C$9:$C$16384,$E$6-8))");
    SetCellFormula(book, macomp::FoundNumber, "IF($E$6=\"\",\"\",INDEX($E$9:$E$16384,$E$6-8))");

    // User lookup: the ID in H2. Deleting a user shifts the IDs of row 6 left and shrinks
    // these ranges with them; rows 2 to 5 never move, so the formulas stay in column H.
    Label(book, 1, 7, "User name");
    Label(book, 2, 7, "Find user ID");
    Label(book, 3, 7, "User found");
    Label(book, 4, 7, "Column");
    Label(book, 5, 7, "Users");
    Label(book, 6, 7, "User ID");
    Label(book, 7, 7, "Password");
    Label(book, 8, 7, "Level");
    SetCellFormula(book, macomp::FoundUserColumn,
                        "IF($H$2=\"\",\"\",IFERROR(MATCH(" + cells::MatchLiteral("$H$2") +
                            ",$H$6:$IV$6,0)+7,\"\"))");
    SetCellFormula(book, macomp::FoundUserId, "IF($H$4=\"\",\"\",INDEX($H$6:$IV$6,$H$4-7))");
    SetCellFormula(book, macomp::UserCount, "COUNTA($H$6:$IV$6)");

    // Company rows start at 9; row 8 heads them.
    Label(book, 8, 1, "Company");
    Label(book, 8, 2, "Name");
    Label(book, 8, 3, "Folder");
    Label(book, 8, 4, "Active");
    Label(book, 8, 5, "Number");
    CellFormat heading;
    heading.bold = true;
    book.SetFormat(S, 8, 1, 8, 5, heading);
    book.SetFormat(S, 1, 1, 1, 1, heading);

    // Installation settings; AX4, AX5 and AZ2 are filled by the installation step.
    const int ax = macomp::kSystemCol;
    Label(book, macomp::kLastSystemLogonRow, ax - 1, "Last system logon");
    Label(book, macomp::kTodayRow, ax - 1, "Today");
    Label(book, macomp::kSystemPasswordRow, ax - 1, "System password");
    Label(book, macomp::kMasterPasswordRow, ax - 1, "Master password");
    SetCellFormula(book, macomp::Today, "TODAY()");
    Label(book, macomp::kSupportPhoneRow, macomp::kSupportPhoneCol - 1, "Support telephone");

    book.SetActiveSheet(S);
    book.SetColWidth(1, 1, 18 * kChar);
    book.SetColWidth(2, 2, 28 * kChar);
    book.SetColWidth(3, 3, 10 * kChar);
    book.SetColWidth(4, 4, 14 * kChar);
    book.SetColWidth(5, 5, 12 * kChar);
    book.SetColWidth(7, 7, 12 * kChar);
    book.SetColWidth(8, ax - 2, 14 * kChar);
    book.SetColWidth(ax - 1, ax - 1, 18 * kChar);
    book.SetColWidth(ax, ax, 12 * kChar);
    book.SetColWidth(macomp::kSupportPhoneCol - 1, macomp::kSupportPhoneCol - 1, 18 * kChar);
    book.SetColWidth(macomp::kSupportPhoneCol, macomp::kSupportPhoneCol, 18 * kChar);
}

}  // namespace corvanel::templates
