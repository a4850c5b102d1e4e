/*
 * Supplies schedule entry with its section list, the control total and its wording, the monthly
 * freeze of totals and the bad-debt checks. The functions keep no state between calls and work on
 * the workbook passed in; FreezeMonth is the one that changes it. Section headings and names come
 * from the header workbook, while figures come from the data workbook.
 */
#include "entry/sched_sections.h"

#include <stdexcept>

#include "entry/entry_support.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/numformat.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"

namespace corvanel {

// Unused sections are skipped, so a position in the list is not a section number; each entry
// therefore carries its own. With sections 1 and 3 in use, the second entry has section 3 and the
// first line row of section 3.
std::vector<ScheduleListEntry> ScheduleSections(const Book& head) {
    using namespace mahead;
    std::vector<ScheduleListEntry> list;
    for (int i = 1; i <= kShSections; ++i) {
        if (CellText(head, ShLines.At(SectionNameRow(i), sh_col::Used)) != "Used") continue;
        const std::string heading = CellText(head, ShLines.At(SectionHeadingRow(i), sh_col::Text));
        const std::string name = CellText(head, ShLines.At(SectionNameRow(i), sh_col::Text));
        // A section named as its heading is named once.
        list.push_back({name == heading ? name : heading + " - " + name, SectionLineRow(i, 0), i});
    }
    return list;
}

// The row comes from a cell, so it is checked before use. Written as a negated range test, the
// condition also turns away a NaN. A row out of range gives 0, which callers treat as nothing to
// warn about.
double ControlTotal(const Book& data) {
    const double r = CellNumber(data, madata::ControlTotalRow);
    if (!(r >= 1 && r <= madata::kLastRow)) return 0;
    // Column E of the row that I7 names.
    const madata::Cell total{madata::kControls, static_cast<int>(r), madata::ControlTotal.col};
    return CellNumber(data, total);
}

// Zero is handled apart because "#,###" has no compulsory digit and would show it as blank; 1234
// becomes "1,234".
std::string ControlTotalText(double total) {
    return total != 0 ? FormatNumber(total, "#,###") : std::string("0");
}

// The two escaped bytes are the pound sign in UTF-8.
std::string ControlWarning(double total) {
    // The figure as the window's control box shows it.
    return "Schedule controls total to \xC2\xA3 " + ControlTotalText(total) +
           " - they must be zero before schedules can be printed";
}

// The period is checked before anything is copied, so a bad one leaves the book unchanged. Values
// are stored rather than formulas, so the month keeps its figures when the cumulative totals move
// on.
void FreezeMonth(Book& data, int period, int row1, int row2) {
    if (period < 1 || period > 12)
        throw std::runtime_error("the current period (madate.vts C3) is not a month from 1 to 12");
    using namespace madata;
    CopyValuesBetween(data, kData, row1, sh::Total, row2, sh::Total, data, kData, row1,
                      MonthTotalCol(period));
}

namespace {

// One cross-check: the totals of an unbroken run of provision rows, both ends included, against
// those of scattered aged-debtor rows. firstPiece opens the message.
struct BadDebtCheck {
    const char* heading;
    const char* section;
    int provisionFirst, provisionLast;
    std::vector<int> agedRows;
    const char* firstPiece;
};

// Built once, on first use. The numbers are schedule rows of the data workbook, so they must
// follow any change to its row layout.
const std::vector<BadDebtCheck>& Checks() {
    static const std::vector<BadDebtCheck> checks = {
        {"AGED GENERAL BAD DEBT PROVISION", "GENERAL AND WARRANTY", 545, 560,
         {11, 22, 41, 52, 71, 82, 101, 112, 131, 142, 161, 172, 191, 202},
         "The figures that you have entered in this section do not agree with the General and "
         "Warranty Bad Debt"},
        {"AGED VEHICLE BAD DEBT PROVISION", "VEHICLE", 575, 596,
         {221, 230, 238, 251, 260, 268, 281, 290, 298, 311, 320, 328, 341, 350, 358, 371, 380,
          388, 401, 410, 418, 431, 440, 448},
         "The figures that you have entered in this section do not agree with the Vehicle Bad "
         "Debt"},
    };
    return checks;
}

}  // namespace

// Heading and section name must both match exactly. For "AGED VEHICLE BAD DEBT PROVISION" with
// "VEHICLE", the 22 rows 575 to 596 are summed and compared with the 24 listed rows.
std::vector<std::string> BadDebtDifferences(const Book& data, const std::string& heading,
                                            const std::string& section) {
    std::vector<std::string> messages;
    for (const BadDebtCheck& c : Checks()) {
        if (heading != c.heading || section != c.section) continue;
        double provisions = 0, aged = 0;
        for (int r = c.provisionFirst; r <= c.provisionLast; ++r)
            provisions += CellNumber(data, madata::ShCell(r, madata::sh::Total));
        for (int r : c.agedRows) aged += CellNumber(data, madata::ShCell(r, madata::sh::Total));
        if (provisions != aged)
            messages.push_back(std::string(c.firstPiece) +
                               " Provisions that you have entered in the Aged Debtor sections - "
                               "Please check your figures and correct as necessary");
    }
    return messages;
}

}  // namespace corvanel
