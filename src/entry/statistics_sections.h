#pragma once
// The statistics sections of a site: 1-18 the departments 3 to 20, 19 "General", 20
// "General - Vehicle Registrations" (madata.vts rows 2405 to 2999, 30 apart) and 21-27
// "Personnel 1" to "Personnel 7" (rows 3005 to 3156, 24 apart, the seventh of 8 lines).
#include <string>
#include <vector>

namespace corvanel {

class Book;

struct StatisticsListEntry {
    std::string caption;
    int section = 0;
};

// The entries the statistics window lists, in its order, from the site's mahead.vts. The
// Statistics command counts these same entries, so that the window never opens on an
// empty list.
std::vector<StatisticsListEntry> StatisticsSections(const Book& mahead);

int StatisticsFirstRow(int section);
int StatisticsLastRow(int section);  // a section's last line row, title rows in use or not

}  // namespace corvanel
