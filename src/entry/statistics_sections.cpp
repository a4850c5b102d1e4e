#include "entry/statistics_sections.h"

#include "platform/book.h"

namespace corvanel {

std::vector<StatsListEntry> StatisticsSections(const Book& head) {
    std::vector<StatsListEntry> list;
    for (int d = 3; d <= 20; ++d) {
        if (head.CellText(1, d + 4, 8) != "Y") continue;
        const int section = static_cast<int>(head.CellNumber(1, d + 4, 12)) - 2;
        // A department number the list cannot place would show rows of another block.
        if (section < 1 || section > 18) continue;
        list.push_back({head.CellText(1, d + 4, 7), section});
    }
    if (head.CellText(2, 2944, 5) != "Not Used") list.push_back({"General", 19});
    if (head.CellText(2, 2974, 5) != "Not Used")
        list.push_back({"General - Vehicle Registrations", 20});
    if (head.CellText(2, 3004, 5) != "Not Used")
        for (int j = 1; j <= 7; ++j) list.push_back({"Personnel " + std::to_string(j), 20 + j});
    return list;
}

int StatsFirstRow(int section) {
    return section <= 20 ? 2405 + 30 * (section - 1) : 3005 + 24 * (section - 21);
}

int StatsLastRow(int section) {
    if (section <= 20) return StatsFirstRow(section) + 24;
    return section == 27 ? 3156 : StatsFirstRow(section) + 23;
}

}  // namespace corvanel
