/*
 * Builds the mafiles workbook in memory and checks its revision cells and its catalogue of
 * workbook names. The catalogue has one counted list per column: the first must agree with the
 * template registry, the other two with names fixed here, so a new template has to appear in both
 * places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mafiles.h"
#include "templates/templates.h"
#include "workbooks/mafiles.h"

using namespace corvanel;

namespace {

// Reads as many names as the column's own count cell states, from index 0. The cell after the last
// must be empty, so a count that is too low fails as well.
std::vector<std::string> Column(const Book& book, int col) {
    std::vector<std::string> names;
    const int count = static_cast<int>(CellNumber(book, mafiles::ListCount(col)));
    for (int i = 0; i < count; ++i) names.push_back(CellText(book, mafiles::ListName(col, i)));
    // Nothing stands below the counted names.
    EXPECT_TRUE(CellIsEmpty(book, mafiles::ListName(col, count))) << "column " << col;
    return names;
}

}  // namespace

TEST(Mafiles, RevisionAndNoPendingAction) {
    Book book;
    templates::BuildMafiles(book);
    EXPECT_EQ(CellEntry(book, mafiles::Revision), "3.28");
    // The revision is text, not the number 3.28.
    EXPECT_TRUE(CellValue(book, mafiles::Revision).IsText());
    EXPECT_EQ(CellText(book, mafiles::RevisionDate), templates::kRevisionDate);
    EXPECT_TRUE(CellIsEmpty(book, mafiles::PendingAction));
}

TEST(Mafiles, CatalogueListsEveryWorkbookByFolder) {
    Book book;
    templates::BuildMafiles(book);

    std::vector<std::string> expectedRoot;
    for (const templates::TemplateDef& def : templates::All()) {
        std::string name = def.fileName;
        // Stops the test before the cut below, which relies on a four-character ending:
        // "macomp.vts" has 10 characters and keeps 6.
        ASSERT_TRUE(name.ends_with(".vts")) << name;
        expectedRoot.push_back(name.substr(0, name.size() - 4));
    }
    // Vectors compare element by element, so the order must match too.
    EXPECT_EQ(Column(book, 1), expectedRoot);
    EXPECT_EQ(Column(book, 2), (std::vector<std::string>{"maparam", "madate", "macons"}));
    EXPECT_EQ(Column(book, 3), (std::vector<std::string>{"madata", "madbase", "mahead", "mahist",
                                                         "mareport"}));
}
