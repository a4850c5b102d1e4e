#include "entry/anal_sections.h"

#include "entry/sched_sections.h"
#include "platform/book.h"
#include "workbooks/maanal.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"

namespace corvanel {

std::vector<AnalysisListEntry> AnalysisSections(const Book& head) {
    std::vector<AnalysisListEntry> list;
    using mahead::ListTable;
    for (int r = 1; r <= maanal::kReports; ++r) {
        if (CellText(head, ListTable.AnalysisUsed(r)) != "Y") continue;
        const int own = maanal::FirstShRow(r);
        const Value code = CellValue(head, mahead::ShLines.At(own, mahead::sh_col::Code));
        // A first line that is no row of the section's block falls back to the block's own;
        // all the block's lines must fit on the sheet.
        int first = own;
        if (code.IsNumber() && code.number >= madata::kFirstShRow &&
            code.number <= madata::kLastRow - (mahead::kAnalysisLines - 1))
            first = static_cast<int>(code.number);
        list.push_back({CellText(head, ListTable.AnalysisHeading(r)), first, r});
    }
    return list;
}

void FreezeAnalysisMonth(Book& data, int period, Layout layoutGroup) {
    if (layoutGroup == Layout::Dravel) return;
    FreezeMonth(data, period, madata::kFirstAnalysisRow, madata::kLastShRow);
}

}  // namespace corvanel
