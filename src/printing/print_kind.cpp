/*
 * Turns a print kind or a report year into what the other printing code works with: a page-setup
 * column, a caption or a history sheet. Each function is a plain switch without a default branch,
 * and the return after it catches a value outside the enum.
 */
#include "printing/print_kind.h"

#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::printing {

namespace page = maparam::page;

int PageSetupColumn(PrintKind kind) {
    switch (kind) {
    case PrintKind::Accounts: return page::Accounts;
    case PrintKind::Schedules: return page::Schedules;
    case PrintKind::Reports:
    // Margins saved from the trend dialog therefore land in the column that the reports are set up
    // from as well.
    case PrintKind::Trends: return page::Reports;
    case PrintKind::AccountsMapping: return page::AccountsMap;
    case PrintKind::AccountAnalysis: return page::AcctAnal;
    }
    return page::Accounts;
}

std::string ReportYearLabel(ReportYear year) {
    switch (year) {
    case ReportYear::CurrentYear: return "Current Year";
    case ReportYear::LastYear: return "Last Year";
    case ReportYear::PreviousYear1: return "Previous Year 1";
    case ReportYear::PreviousYear2: return "Previous Year 2";
    case ReportYear::Budgets: return "Budgets";
    }
    return {};
}

int HistorySheet(ReportYear year) {
    switch (year) {
    case ReportYear::CurrentYear: return mahist::kCurrentYear;
    case ReportYear::LastYear: return mahist::kLastYear;
    case ReportYear::PreviousYear1: return mahist::kPrev1;
    case ReportYear::PreviousYear2: return mahist::kPrev2;
    case ReportYear::Budgets: return mahist::kBudget;
    }
    return mahist::kCurrentYear;
}

}  // namespace corvanel::printing
