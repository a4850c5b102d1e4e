#pragma once
// Header and footer codes of a sheet print: "&L", "&C" and "&R" start the left, centre and
// right sections (text before any of them is centred); "&nn" sets the type size, "&B", "&I"
// and "&U" switch bold, italic and underline, "&\"name\"" the font; "&D" and "&T" are the
// date and time of the print, "&P" the page, "&N" the number of pages, "&A" the sheet's
// name, "&&" an ampersand. Other codes print nothing.
#include <string>
#include <string_view>
#include <vector>

namespace corvanel::headerfooter {

// One piece of text in one type.
struct Run {
    std::string text;
    double size = 10;
    bool bold = false, italic = false, underline = false;
    std::string font;  // "" = the default font
    bool operator==(const Run&) const = default;
};

struct Sections {
    std::vector<Run> left, centre, right;
};

struct Context {
    std::string date, time, sheetName;
    int page = 1, pages = 1;
};

Sections Parse(std::string_view codes, const Context& context, double defaultSize = 10);

}  // namespace corvanel::headerfooter
