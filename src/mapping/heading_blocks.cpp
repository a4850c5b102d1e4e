#include "mapping/heading_blocks.h"

namespace corvanel {

HeadingBlock DepartmentBlock(int d, std::string_view layoutGroup) {
    if (d == 1) return {5, 27};
    if (d == 2) return {42, 105};
    if (layoutGroup == "Tolverin") {
        const int first = 95 * (d - 2) + 32;
        if (d == 21) return {first, 1938};
        if (d == 9 || d == 10) return {first, first + 89};
        if (d == 20) return {first, first + 80};
        return {first, first + 88};
    }
    const int first = 90 * (d - 2) + 32;
    return {first, d == 21 ? 1843 : first + 80};
}

HeadingBlock ScheduleBlock(int s) {
    const int first = 2005 + 30 * (s - 1);
    return {first, first + 24};
}

HeadingBlock AnalysisBlock(int r) {
    const int first = 3005 + 70 * (r - 1);
    return {first, first + 59};
}

}  // namespace corvanel
