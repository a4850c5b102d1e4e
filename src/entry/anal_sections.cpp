#include "entry/anal_sections.h"

#include "entry/sched_sections.h"
#include "platform/book.h"
#include "workbooks/maanal.h"

namespace corvanel {

std::vector<AnalListEntry> AnalysisSections(const Book& head) {
    std::vector<AnalListEntry> list;
    for (int r = 1; r <= maanal::kReports; ++r) {
        if (head.CellText(1, 4 + r, 18) != "Y") continue;
        const int own = maanal::FirstShRow(r);
        const Value code = head.CellValue(3, own, 3);
        // A first line that is no row of the section's block falls back to the block's own.
        int first = own;
        if (code.IsNumber() && code.number >= 5 && code.number <= 16384 - 59)
            first = static_cast<int>(code.number);
        list.push_back({head.CellText(1, 4 + r, 17), first, r});
    }
    return list;
}

void FreezeAnalysisMonth(Book& data, int period, const std::string& layoutGroup) {
    if (layoutGroup == "Dravel") return;
    FreezeMonth(data, period, 4005, 6100);
}

}  // namespace corvanel
