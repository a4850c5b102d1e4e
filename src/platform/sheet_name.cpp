/*
 * Tests a proposed sheet name against the naming limits and the book's other sheets.
 */
#include "platform/sheet_name.h"

#include <QString>

#include "platform/book_data.h"

namespace corvanel {

bool SheetNameFree(const BookData& book, std::string_view name, int sheet) {
    if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos)
        return false;
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // i counts from 0 and sheet from 1: sheet 2 skips i = 1, so a sheet may keep its own name.
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (int(i) + 1 != sheet &&
            QString::fromStdString(book.sheets[i].name).compare(wanted, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

}  // namespace corvanel
