#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/mafiles.h"
#include "templates/templates.h"

using namespace corvanel;

namespace {

constexpr int S = 1;

std::vector<std::string> Column(const Book& book, int col) {
    std::vector<std::string> names;
    const int count = static_cast<int>(book.CellNumber(S, 3, col));
    for (int row = 5; row < 5 + count; ++row) names.push_back(book.CellText(S, row, col));
    // Nothing stands below the counted names.
    EXPECT_TRUE(book.CellIsEmpty(S, 5 + count, col)) << "column " << col;
    return names;
}

}  // namespace

TEST(Mafiles, RevisionAndNoPendingAction) {
    Book book;
    templates::BuildMafiles(book);
    EXPECT_EQ(book.CellEntry(S, 2, 2), "3.28");
    EXPECT_TRUE(book.CellValue(S, 2, 2).IsText());  // the revision is text, not the number 3.28
    EXPECT_EQ(book.CellText(S, 2, 3), templates::kRevisionDate);
    EXPECT_TRUE(book.CellIsEmpty(S, 2, 4));
}

TEST(Mafiles, CatalogueListsEveryWorkbookByFolder) {
    Book book;
    templates::BuildMafiles(book);

    std::vector<std::string> expectedRoot;
    for (const templates::TemplateDef& def : templates::All()) {
        std::string name = def.fileName;
        ASSERT_TRUE(name.ends_with(".vts")) << name;
        expectedRoot.push_back(name.substr(0, name.size() - 4));
    }
    EXPECT_EQ(Column(book, 1), expectedRoot);
    EXPECT_EQ(Column(book, 2), (std::vector<std::string>{"maparam", "madate", "macons"}));
    EXPECT_EQ(Column(book, 3), (std::vector<std::string>{"madata", "madbase", "mahead", "mahist",
                                                         "mareport"}));
}
