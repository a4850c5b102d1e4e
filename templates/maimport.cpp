// maimport.vts: the parser workbook. The run copies the cleaned trial balance onto sheet 1,
// sorts its columns A and B, and fills row 1 of the system's parser sheet down over the
// F2 lines; column A then holds each line's code as text, column B its balance (debit
// positive) and, for "IR", column C the month's movement.
//
// The sort moves only columns A and B of the input, so every layout keeps what a line
// needs in those two columns: delimited layouts other than tab arrive whole in column A
// (the reader splits on tabs only), tab and Excel layouts put the code in A and the
// balance in B. Columns C and D of a parser sheet are its work columns; a line that
// cannot be read (blank, heading, text where the amount should be) gets balance 0.
#include "templates/maimport.h"

#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/maimport_formulas.h"

namespace corvanel::templates {

namespace {

namespace f = maimport::formulas;
using std::string;

struct Parser {
    const char* code;
    const char* sheetName;
    string a, b, c, d;
    const char* codeLength;       // template value of F1, "" for none
    std::vector<string> extra;    // J1:N1 (sheet 16 only)
};

// The input line without quotes, its separators spread.
string CommaLine(const char* sep = ",") { return f::Spread(f::CleanLine(), sep); }

// Guard: the spread line in cell s had fewer than n separators.
string Fewer(const string& s, int n) { return f::Separators(s) + "<" + std::to_string(n); }

// Code first, signed balance last; a line of fewer fields than `fields` reads as nothing.
Parser SignedDelimited(const char* code, const char* name, const char* sep, int fields) {
    return {code, name, f::Code(f::Field("D1", 1)),
            f::Balance(f::Amount(f::FieldFromRight("D1", 1)), Fewer("D1", fields - 1)), "",
            CommaLine(sep), "", {}};
}

// Debit minus credit: the last two fields of the spread line in s.
string DebitMinusCredit(const string& s) {
    return f::Amount(f::FieldFromRight(s, 2)) + "-" + f::Amount(f::FieldFromRight(s, 1));
}

// Code, description, debit, credit.
Parser DebitCreditComma(const char* code, const char* name) {
    return {code, name, f::Code(f::Field("D1", 1)), f::Balance(DebitMinusCredit("D1"), Fewer("D1", 3)),
            "", CommaLine(), "", {}};
}

// Code in column A, signed balance in column B (tab-separated text or a workbook).
Parser TwoColumns(const char* code, const char* name) {
    return {code, name, f::Code("Input!A1"), f::Balance(f::Amount("Input!B1")), "", "", "", {}};
}

// Site, department, account, description, balance [, movement]: the code is the site,
// the department in two characters, "00" and the account.
string SiteDepartmentCode() {
    const string site = f::Field("D1", 1), dept = f::Field("D1", 2), account = f::Field("D1", 3);
    return "IFERROR(IF(OR(" + site + "=\"\"," + account + "=\"\"),\"\"," + site +
           "&RIGHT(\"0\"&" + dept + ",2)&\"00\"&" + account + "),\"\")";
}

std::vector<Parser> Parsers() {
    std::vector<Parser> p;
    // K: comma-separated Account,Description,Balance.
    p.push_back(SignedDelimited("K", "Kerridge", ",", 3));
    // F: fixed-width report: account 1-10, description 11-40, debit 41-55, credit 56-70.
    p.push_back({"F", "Darts", f::Code("MID(D1,1,10)"),
                 f::Balance(f::Amount("MID(D1,41,15)") + "-" + f::Amount("MID(D1,56,15)")), "",
                 f::RawLine(), "", {}});
    // D: tab-separated Code, Balance, Description.
    p.push_back(TwoColumns("D", "Datawork"));
    // B: one heading line, then Account,Description,Debit,Credit.
    p.push_back(DebitCreditComma("B", "BMW"));
    // M: one heading line, then Account;Description;Balance.
    p.push_back(SignedDelimited("M", "Mercedes", ";", 3));
    // A: one heading line, then Account,Description,Amount,DR or CR.
    p.push_back({"A", "ADP Modems", f::Code(f::Field("D1", 1)),
                 f::Balance("IF(UPPER(" + f::FieldFromRight("D1", 1) + ")=\"CR\",-1,1)*" +
                                f::Amount(f::FieldFromRight("D1", 2)),
                            Fewer("D1", 3)),
                 "", CommaLine(), "", {}});
    // L: Code,Description,Debit,Credit.
    p.push_back(DebitCreditComma("L", "Elite"));
    // G: three heading lines, then Account,Description,Balance.
    p.push_back(SignedDelimited("G", "Global", ",", 3));
    // X: tab-separated Code, Balance (anything after is ignored).
    p.push_back(TwoColumns("X", "Special"));
    // P: "Main account","Name","Opening balance","Debit","Credit","Closing balance". The
    // clean-up has removed the quotes and the first three commas, so the account runs into
    // the name: the code is its first F1 characters, or its leading digits when F1 is not
    // set; the closing balance is still the last field.
    p.push_back({"P", "Axapta", f::Code("LEFT(D1,C1)"),
                 f::Balance(f::Amount(f::FieldFromRight(f::Spread("D1", ","), 1)),
                            "LEN(D1)-LEN(SUBSTITUTE(D1,\",\",\"\"))<2"),
                 "IF(" + f::CodeLength() + ">0," + f::CodeLength() + "," +
                     f::LeadingDigits("D1", 12) + ")",
                 f::CleanLine(), "", {}});
    // I: Site,Department,Account,Description,Balance.
    p.push_back({"I", "Kerridge - IR", SiteDepartmentCode(),
                 f::Balance(f::Amount(f::FieldFromRight("D1", 1)), Fewer("D1", 4)), "",
                 CommaLine(), "", {}});
    // C: workbook, code in A, balance in B, description in C; codes Excel stored as numbers
    // get their leading zeros back from F1.
    p.push_back({"C", "Pinnacle", f::NormalisedCode("C1"), f::Balance(f::Amount("Input!B1")),
                 f::Code("Input!A1"), "", "", {}});
    // N: one heading line, then No.,Name,Net change,Balance.
    p.push_back(SignedDelimited("N", "DMS-Navigator", ",", 4));
    // SP: list output |Account|Text|Balance| with thousands separators and a trailing minus
    // on credits; rule and heading lines read as nothing. F1 pads or strips leading zeros.
    // C holds the balance's text.
    p.push_back({"SP", "SAP", f::NormalisedCode(f::Field("D1", 2)),
                 f::Balance(f::TrailingMinusAmount("C1")),
                 "SUBSTITUTE(" + f::Field("D1", 4) + ",\",\",\"\")",
                 f::Spread(f::RawLine(), "|"), "", {}});
    // EG: Branch,Account,Description,Debit,Credit. J the spread line, K its separators,
    // L the account, M the debit, N the credit.
    p.push_back({"EG", "Ego", "L1&\"\"", f::Balance("M1-N1", "K1<4"), "", "", "",
                 {CommaLine(), f::Separators("J1"), f::Code(f::Field("J1", 2)),
                  f::Amount(f::FieldFromRight("J1", 2)), f::Amount(f::FieldFromRight("J1", 1))}});
    // IR: Site,Department,Account,Description,Balance,Movement.
    p.push_back({"IR", "Kerridge - IR2012", SiteDepartmentCode(),
                 f::Balance(f::Amount(f::FieldFromRight("D1", 2)), Fewer("D1", 5)),
                 f::Balance(f::Amount(f::FieldFromRight("D1", 1)), Fewer("D1", 5)), CommaLine(),
                 "", {}});
    // SA: N/C,Name,Debit,Credit, fields optionally quoted; four-digit codes.
    p.push_back({"SA", "Sage", f::NormalisedCode("C1"),
                 f::Balance(DebitMinusCredit("D1"), Fewer("D1", 3)), f::Code(f::Field("D1", 1)),
                 CommaLine(), "4", {}});
    return p;
}

void SetIfAny(Book& book, int sheet, int row, int col, const string& formula) {
    if (!formula.empty()) book.SetCellFormula(sheet, row, col, formula);
}

}  // namespace

int maimport::ParserSheet(std::string_view systemCode) {
    static const char* const kCodes[] = {"K", "F", "D", "B", "M", "A", "L", "G", "X",
                                         "P", "I", "C", "N", "SP", "EG", "IR", "SA"};
    for (int i = 0; i < 17; ++i)
        if (systemCode == kCodes[i]) return kFirstParserSheet + i;
    return 0;
}

void BuildMaimport(Book& book) {
    using namespace maimport;
    book.NewBook();
    const std::vector<Parser> parsers = Parsers();
    book.SetSheetCount(1 + static_cast<int>(parsers.size()));
    book.SetSheetName(kInputSheet, "Input");
    for (std::size_t i = 0; i < parsers.size(); ++i)
        book.SetSheetName(kFirstParserSheet + static_cast<int>(i), parsers[i].sheetName);

    for (std::size_t i = 0; i < parsers.size(); ++i) {
        const Parser& p = parsers[i];
        const int s = kFirstParserSheet + static_cast<int>(i);
        // Work columns first so that A and B find them when they are written.
        SetIfAny(book, s, 1, 4, p.d);
        SetIfAny(book, s, 1, 3, p.c);
        for (std::size_t k = 0; k < p.extra.size(); ++k)
            book.SetCellFormula(s, 1, kExtraFirstCol + static_cast<int>(k), p.extra[k]);
        if (*p.codeLength) book.SetCellEntry(s, kCodeLengthRow, kControlCol, p.codeLength);
        book.SetCellFormula(s, 1, 1, p.a);
        book.SetCellFormula(s, 1, 2, p.b);
        book.SetCellFormula(s, kLineCountRow, kControlCol, f::LastUsedRow());
        book.SetCellFormula(s, kCodeLengthRow, kControlCol + 1, f::CodeLengthCell());
        book.SetCellFormula(s, kTotalRow, kControlCol, "ROUND(SUM(B1:B16384),2)");
        book.SetCellText(s, kCodeLengthRow, kControlCol - 1, "Code length");
        book.SetCellText(s, kLineCountRow, kControlCol - 1, "Lines");
        book.SetCellText(s, kTotalRow, kControlCol - 1, "Total");
        book.SetCellText(s, 4, kControlCol - 1, "System");
        book.SetCellText(s, 4, kControlCol, p.code);
    }
    book.SetActiveSheet(kInputSheet);
    book.SetActiveCell(1, 1);
}

}  // namespace corvanel::templates
