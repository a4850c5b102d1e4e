// The nominal code length of the company in hand reaches the run's parser, whichever
// company last saved its settings into the installation's shared maimport.vts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generate_fixture.h"

namespace corvanel::test {
namespace {

class CodeLengthTest : public GenerateTest {
protected:
    // SAP (parser sheet 15) pads or strips the leading zeros of its codes to the length.
    std::vector<std::string> ParseWithLength(const std::string& length) {
        SetParam(15, 2, length);
        WriteTrialBalance("|0001100|Bank|250.00|\n|0004000|Sales|250.00-|\n");
        Session().SystemCode = "SP";
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        books.MaParam.ReadFile(companyFolder + "maparam.vts");
        EXPECT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
        std::vector<std::string> codes;
        for (int r = 1; r <= Session().LastRow; ++r)
            codes.push_back(books.MaImport.CellText(Session().SheetNumber, r, 1));
        return codes;
    }
};

TEST_F(CodeLengthTest, EachCompanyParsesWithItsOwnLength) {
    // Another company saved its settings last: the shared parser says 8.
    WithBook(root.Folder() + "maimport.vts", [](Book& b) { b.SetCellNumber(15, 1, 6, 8); });
    EXPECT_EQ(ParseWithLength("6"), (std::vector<std::string>{"001100", "004000"}));
    EXPECT_EQ(ParseWithLength("8"), (std::vector<std::string>{"00001100", "00004000"}));
    // The run changed only its own copy.
    EXPECT_EQ(CellNumberOf(root.Folder() + "maimport.vts", 15, 1, 6), 8);
}

TEST_F(CodeLengthTest, CompanyWithoutALengthKeepsTheParsersOwn) {
    WithBook(root.Folder() + "maimport.vts", [](Book& b) { b.SetCellNumber(15, 1, 6, 5); });
    EXPECT_EQ(ParseWithLength(""), (std::vector<std::string>{"01100", "04000"}));
}

}  // namespace
}  // namespace corvanel::test
