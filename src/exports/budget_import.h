#pragma once
// The budget import: twelve months of budget for every MA line of the current site into the
// budget year of its mahist.vts, from the budgeting product's pelvalues.vts or, for a
// company set up stand-alone from it, from an Excel workbook. The customer Quenmor also
// takes last year's schedule months from pelextra.vts through the root template maplan.vts;
// the group Dravel one row of twelve values into madate.vts. The workbooks are written all
// or none; the accounts take the budget at the next Rebuild System.
#include <string>

class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

struct BudgetBooks {
    Book& MaParam;
    Book& Temp;
    Book& MaHist;
    Book& MaPlan;
    Book& MaDate;
};

void ImportBudgets(const BudgetBooks& books, QWidget* parent = nullptr);

// Where the budgeting product keeps a site's files: the site folder in lower case with
// "corvanel" replaced by "pelgrave".
std::string PelgraveFolder(const std::string& siteFolder);

}  // namespace corvanel::exports
