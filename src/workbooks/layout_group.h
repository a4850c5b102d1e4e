#pragma once
// The company's layout group, maparam.vts B4: "Standard" or a customer group word. Dravel
// and Tolverin have layouts of their own; every other group word shares the common one.
#include <string_view>

namespace corvanel {

enum class Layout { Standard, Dravel, Tolverin, Other };

// The group of the stored word, taken once where maparam.vts is read.
inline Layout LayoutOf(std::string_view word) {
    if (word == "Standard") return Layout::Standard;
    if (word == "Dravel") return Layout::Dravel;
    if (word == "Tolverin") return Layout::Tolverin;
    return Layout::Other;
}

// The group as messages name it.
inline const char* LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Standard: return "Standard";
        case Layout::Dravel: return "Dravel";
        case Layout::Tolverin: return "Tolverin";
        case Layout::Other: break;
    }
    return "company's";
}

}  // namespace corvanel
