/*
 * Turns names and formats into the numbers that formulas and cells store, and back. Searches run
 * from the front, so the first match wins. Sheet and book numbers start at 1, with 0 for an
 * unknown sheet; format indexes start at 0.
 */
#include "platform/book_data.h"

#include "platform/book_impl.h"

namespace corvanel {

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return out;
}

// New formats go at the end, so indexes already stored in cells stay valid.
std::uint32_t BookData::FormatIndex(const CellFormat& f) {
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == f) return std::uint32_t(i);
    formats.push_back(f);
    return std::uint32_t(formats.size() - 1);
}

int BookNames::FindSheet(std::string_view name) const {
    const std::string wanted = LowerAscii(name);
    for (std::size_t i = 0; i < data_.sheets.size(); ++i)
        if (LowerAscii(data_.sheets[i].name) == wanted) return int(i) + 1;
    return 0;
}

std::string BookNames::SheetNameOf(int sheet) const {
    if (sheet < 1 || sheet > int(data_.sheets.size())) return {};
    return data_.sheets[sheet - 1].name;
}

// A lookup can change the data: with two books listed, an unknown name is added and gets 3.
int BookNames::ExternalIndex(std::string_view bookName) {
    const std::string wanted = LowerAscii(bookName);
    for (std::size_t i = 0; i < data_.externalNames.size(); ++i)
        if (LowerAscii(data_.externalNames[i]) == wanted) return int(i) + 1;
    data_.externalNames.emplace_back(bookName);
    return int(data_.externalNames.size());
}

std::string BookNames::ExternalName(int book) const {
    if (book < 1 || book > int(data_.externalNames.size())) return {};
    return data_.externalNames[book - 1];
}

}  // namespace corvanel
