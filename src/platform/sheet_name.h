#pragma once
// Whether a sheet can take a name: the rule Book::SetSheetName enforces, asked beforehand by
// whoever names sheets from the user's own texts (a site's department names), so that a
// name a sheet cannot take leaves the sheet its own name instead of failing.
#include <string_view>

namespace corvanel {

struct BookData;

// 1 to 31 characters, none of [ ] : * ? / \, and no other sheet of the book so named
// (case aside). `sheet` counts from 1.
bool SheetNameFree(const BookData& book, std::string_view name, int sheet);

}  // namespace corvanel
