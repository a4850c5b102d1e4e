#pragma once
// What the two halves of the mahead.vts builder share.
#include <string>
#include <vector>

namespace corvanel {
class Book;

namespace templates {

struct HeadingLine {
    std::string text;         // empty: a line of the block not in use
    bool total = false;       // "N" in column C: computed by the reports, not listed
    std::string second;       // second text of the line definition ("SALES")
    std::string expenseCode;  // column E
    std::string tradingCode;  // column F
};

// The template's lines of department d's heading block, first row first.
std::vector<HeadingLine> DepartmentLines(int d);

void MaheadLineDefinitions(Book& b, bool tolverin);  // sheet 2
void MaheadScheduleStructure(Book& b);  // sheet 3

}  // namespace templates
}  // namespace corvanel
