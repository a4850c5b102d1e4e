/*
 * Decides which statistics sections a site offers and converts a section number into its range of
 * rows. Departments come first in the list, then the general and registration sections, then
 * personnel. Numbers up to kStatisticsSections are blocks with a title row; those above are
 * personnel sections.
 */
#include "entry/statistics_sections.h"

#include "platform/book.h"
#include "workbooks/mahead.h"

namespace corvanel {

using namespace mahead;

namespace {

// Anything but the exact text "Not Used" counts as in use, even a blank cell. Departments are
// stricter and need a "Y".
bool InUse(const Book& head, int maRow) {
    return CellText(head, MaLines.At(maRow, ma_col::Used)) != "Not Used";
}

}  // namespace

std::vector<StatisticsListEntry> StatisticsSections(const Book& head) {
    std::vector<StatisticsListEntry> list;
    for (int k = 1; k <= kDepartmentStatistics; ++k) {
        const int d = DepartmentOfStatistics(k);
        if (CellText(head, ListTable.DepartmentUsed(d)) != "Y") continue;
        // The section follows from the department's number in the workbook, not from its place in
        // the list.
        const int section =
            StatisticsOfDepartment(static_cast<int>(CellNumber(head, ListTable.Number(d))));
        // A department number the list cannot place would show rows of another block.
        if (section < 1 || section > kDepartmentStatistics) continue;
        list.push_back({CellText(head, ListTable.DepartmentName(d)), section});
    }
    if (InUse(head, StatisticsTitleRow(kGeneralStatistics)))
        list.push_back({"General", kGeneralStatistics});
    if (InUse(head, StatisticsTitleRow(kRegistrationStatistics)))
        list.push_back({"General - Vehicle Registrations", kRegistrationStatistics});
    // One row switches the personnel sections on or off together.
    if (InUse(head, kPersonnelRow))
        for (int j = 1; j <= kPersonnelSections; ++j)
            list.push_back({"Personnel " + std::to_string(j), kStatisticsSections + j});
    return list;
}

// A statistics section's lines follow its title row; a personnel section's first line is
// its own caption.
int StatisticsFirstRow(int section) {
    return section <= kStatisticsSections ? StatisticsTitleRow(section) + 1
                                          : PersonnelTitleRow(section - kStatisticsSections);
}

// Both ends are included, hence the - 1. The last personnel section has its own end row because it
// is shorter than the others.
int StatisticsLastRow(int section) {
    if (section <= kStatisticsSections) return StatisticsFirstRow(section) + kStatisticsLines - 1;
    return section == kStatisticsSections + kPersonnelSections
               ? kLastPersonnelRow
               : StatisticsFirstRow(section) + kPersonnelSectionRows - 1;
}

}  // namespace corvanel
