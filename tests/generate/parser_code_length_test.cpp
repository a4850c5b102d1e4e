// The nominal code length of the company in hand reaches the run's parser, whichever
// company last saved its settings into the installation's shared maimport.vts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "support/named_cells.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The code length the shared parser workbook gives SAP's sheet.
constexpr workbooks::Cell kSapLength = maimport::CodeLength(maimport::ParserSheet("SP"));

class CodeLengthTest : public GenerateTest {
protected:
    // SAP pads or strips the leading zeros of its codes to the length.
    std::vector<std::string> ParseWithLength(const std::string& length) {
        SetParam(maparam::NominalCodeLength, length);
        WriteTrialBalance("|0001100|Bank|250.00|\n|0004000|Sales|250.00-|\n");
        Session().SystemCode = "SP";
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        books.MaParam.ReadFile(companyFolder + "maparam.vts");
        EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
        std::vector<std::string> codes;
        for (int r = 1; r <= Session().LastRow; ++r)
            codes.push_back(
                CellText(books.MaImport, maimport::Line(Session().SheetNumber, r, maimport::col::Code)));
        return codes;
    }
};

TEST_F(CodeLengthTest, EachCompanyParsesWithItsOwnLength) {
    // Another company saved its settings last: the shared parser says 8.
    WithBook(root.Folder() + "maimport.vts", [](Book& b) { SetCellNumber(b, kSapLength, 8); });
    EXPECT_EQ(ParseWithLength("6"), (std::vector<std::string>{"001100", "004000"}));
    EXPECT_EQ(ParseWithLength("8"), (std::vector<std::string>{"00001100", "00004000"}));
    // The run changed only its own copy.
    EXPECT_EQ(CellNumberOf(root.Folder() + "maimport.vts", kSapLength), 8);
}

TEST_F(CodeLengthTest, CompanyWithoutALengthKeepsTheParsersOwn) {
    WithBook(root.Folder() + "maimport.vts", [](Book& b) { SetCellNumber(b, kSapLength, 5); });
    EXPECT_EQ(ParseWithLength(""), (std::vector<std::string>{"01100", "04000"}));
}

}  // namespace
}  // namespace corvanel::test
