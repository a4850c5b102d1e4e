// The installed parser sheets are computed line by line rather than filled formula by
// formula: each must be taken that way, and give the cells a fill of its first line's
// formulas, turned into values, gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "workbooks/maimport.h"

namespace corvanel::test {
namespace {

namespace col = maimport::col;

// Lines as the clean-up leaves them on the input sheet: codes with leading zeros, amounts
// with thousands separators, brackets, a trailing minus and a currency sign, an empty line
// and a totals line without a code.
const std::vector<std::vector<std::string>> kLines = {
    {"1000", "12,500.00", "Freehold Property", "x1", "", ""},
    {"0042", "(3,750.10)", "Creditors, Parts", "x2", "7", ""},
    {"4000", "1,250.10-", "Sales - New (Caf\xC3\xA9)", "", "", "z"},
    {"", "", "", "", "", ""},
    {"TOTAL", "\xC2\xA3" "10.00", "", "", "", ""},
    {"2100/01", "-7", "Bank", "4", "1", "2"},
    {"5000", "99.5", "Stock", "x5", "", ""},
};

class ParserFillTest : public GenerateTest {
protected:
    // The lines, `copies` times over.
    void Load(Book& b, int sheet, int copies) const {
        b.ReadFile(Session().RootFolder + "maimport.vts");
        b.SetAutoRecalc(false);
        for (int k = 0; k < copies; ++k)
            for (std::size_t r = 0; r < kLines.size(); ++r)
                for (std::size_t c = 0; c < kLines[r].size(); ++c)
                    b.SetCellEntry(maimport::kInputSheet, k * int(kLines.size()) + int(r) + 1, int(c) + 1,
                                   kLines[r][c]);
        b.SetAutoRecalc(true);
        b.SetActiveSheet(sheet);
    }
    static void FreezeLines(Book& b, int col1, int col2, int last) {
        b.SetSelection(2, col1, last, col2);
        b.CopySelection();
        b.PasteValues();
        Clipboard::Instance().Clear();
    }
    static std::vector<std::string> Cells(const Book& b, int sheet, int last) {
        std::vector<std::string> out;
        for (int r = 1; r <= last + 1; ++r)
            for (int c = 1; c <= col::ExtraLast; ++c)
                out.push_back(std::to_string(r) + "," + std::to_string(c) + ": " +
                              b.CellEntry(sheet, r, c) + " | " + b.CellText(sheet, r, c));
        return out;
    }
};

// A trial balance of a few lines, and one long enough for its lines to be computed on
// several threads.
TEST_F(ParserFillTest, EveryInstalledParserSheetIsComputedLineByLineAsFilled) {
    for (int copies : {1, 200})
    for (int k = maimport::kFirstParserSheet; k <= maimport::kLastParserSheet; ++k) {
        SCOPED_TRACE("parser sheet " + std::to_string(k) + ", lines x" + std::to_string(copies));
        const int last = copies * static_cast<int>(kLines.size());
        const bool extra = k == maimport::ParserSheet("EG");
        Book direct, filled;
        Load(direct, k, copies);
        Load(filled, k, copies);
        if (extra) {
            ASSERT_TRUE(direct.FillDownValues(k, 1, col::ExtraFirst, last, col::ExtraLast));
        }
        ASSERT_TRUE(direct.FillDownValues(k, 1, col::Code, last, col::LastFilled));
        if (extra) filled.FillDown(1, col::ExtraFirst, last, col::ExtraLast);
        filled.FillDown(1, col::Code, last, col::LastFilled);
        FreezeLines(filled, col::Code, col::LastFilled, last);
        if (extra) FreezeLines(filled, col::ExtraFirst, col::ExtraLast, last);
        EXPECT_EQ(Cells(direct, k, last), Cells(filled, k, last));
    }
}

}  // namespace
}  // namespace corvanel::test
