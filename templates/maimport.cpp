// maimport.vts: the parser workbook. The run copies the trial balance onto sheet 1 (one
// line per row, its fields in columns A to F in the layout's order), sorts the lines by
// column A, and fills row 1 of the system's parser sheet down over the F2 lines; column A
// then holds each line's code as text, column B its balance (debit positive) and, for
// "IR", column C the month's movement. Columns C and D of a parser sheet are otherwise its
// work columns; a line that cannot be read (blank, heading, totals without a code, text
// where the amount should be) gets balance 0.
#include "templates/maimport.h"

#include <string>
#include <vector>

#include "platform/book.h"
#include "templates/maimport_formulas.h"
#include "workbooks/maimport.h"

namespace corvanel::templates {

namespace {

namespace f = maimport_formulas;
using std::string;

struct Parser {
    const char* code;
    const char* sheetName;
    string a, b, c, d;
    const char* codeLength;       // template value of F1, "" for none
    std::vector<string> extra;    // J1:N1 (sheet 16 only)
};

string Amount(int field) { return f::Amount(f::In(field)); }

// Code in field 1, balance in field `balance`.
Parser Signed(const char* code, const char* name, int balance) {
    return {code, name, f::Code(f::In(1)), f::Balance(Amount(balance)), "", "", "", {}};
}

// Code in field 1, debit and credit in fields `debit` and debit + 1.
Parser DebitCredit(const char* code, const char* name, int debit) {
    return {code, name, f::Code(f::In(1)),
            f::Balance(Amount(debit) + "-" + Amount(debit + 1)), "", "", "", {}};
}

// Site, department, account, description, balance [, movement]: the code is the site,
// the department in two characters, "00" and the account.
string SiteDepartmentCode() {
    const string site = f::Code(f::In(1)), dept = f::Code(f::In(2)), account = f::Code(f::In(3));
    return "IF(OR(" + site + "=\"\"," + account + "=\"\"),\"\"," + site + "&RIGHT(\"0\"&" +
           dept + ",2)&\"00\"&" + account + ")";
}

// System P as a whole line in column A (a sheet holding the export's lines in one column):
// the clean-up has removed the quotes and the first three commas, so the account runs into
// the name; the code is its first F1 characters, or its leading digits when F1 is not
// set, and the closing balance is the last comma field. A line split into its six fields
// reads the main account and the closing balance from their own columns.
Parser Axapta() {
    const string whole = "IFERROR(" + f::In(2) + "&\"\"=\"\",FALSE)";
    return {"P", "Axapta",
            "IF(" + whole + "," + f::Code("LEFT(D1,C1)") + "," + f::Code(f::In(1)) + ")",
            f::Balance("IF(" + whole + ",IF(LEN(D1)-LEN(SUBSTITUTE(D1,\",\",\"\"))<2,0," +
                       f::Amount(f::LastCommaField("D1")) + ")," + Amount(6) + ")"),
            "IF(" + f::CodeLength() + ">0," + f::CodeLength() + "," + f::LeadingDigits("D1", 12) + ")",
            "IF(" + whole + "," + f::CleanLine() + ",\"\")", "", {}};
}

std::vector<Parser> Parsers() {
    std::vector<Parser> p;
    // K: Account, Description, Balance.
    p.push_back(Signed("K", "Kerridge", 3));
    // F: fixed-width Account, Description, Debit, Credit (split into fields by the reader).
    p.push_back(DebitCredit("F", "Darts", 3));
    // D: Code, Balance, Description.
    p.push_back(Signed("D", "Datawork", 2));
    // B: one heading line, then Account, Description, Debit, Credit.
    p.push_back(DebitCredit("B", "BMW", 3));
    // M: one heading line, then Account; Description; Balance.
    p.push_back(Signed("M", "Mercedes", 3));
    // A: one heading line, then Account, Description, Amount, DR or CR.
    p.push_back({"A", "ADP Modems", f::Code(f::In(1)),
                 f::Balance("IF(UPPER(" + f::Code(f::In(4)) + ")=\"CR\",-1,1)*" + Amount(3)), "",
                 "", "", {}});
    // L: Code, Description, Debit, Credit.
    p.push_back(DebitCredit("L", "Elite", 3));
    // G: three heading lines, then Account, Description, Balance.
    p.push_back(Signed("G", "Global", 3));
    // X: Code, Balance (anything after is ignored).
    p.push_back(Signed("X", "Special", 2));
    // P: Main account, Name, Opening balance, Debit, Credit, Closing balance.
    p.push_back(Axapta());
    // I: Site, Department, Account, Description, Balance.
    p.push_back({"I", "Kerridge - IR", SiteDepartmentCode(), f::Balance(Amount(5)), "", "", "", {}});
    // C: Account, Balance, Description; codes Excel stored as numbers get their leading
    // zeros back from F1.
    p.push_back({"C", "Pinnacle", f::NormalisedCode("C1"), f::Balance(Amount(2)),
                 f::Code(f::In(1)), "", "", {}});
    // N: one heading line, then No., Name, Net change, Balance.
    p.push_back(Signed("N", "DMS-Navigator", 4));
    // SP: G/L account, Short text, Balance (credits with a trailing minus); rule and
    // heading lines read as nothing. F1 pads or strips leading zeros.
    p.push_back({"SP", "SAP", f::NormalisedCode("C1"), f::Balance(Amount(3)), f::Code(f::In(1)),
                 "", "", {}});
    // EG: Branch, Account, Description, Debit, Credit. J the account, K the debit, L the
    // credit, M the branch, N the description.
    p.push_back({"EG", "Ego", "J1&\"\"", f::Balance("K1-L1"), "", "", "",
                 {f::Code(f::In(2)), Amount(4), Amount(5), f::Code(f::In(1)), f::Code(f::In(3))}});
    // IR: Site, Department, Account, Description, Balance, Movement.
    p.push_back({"IR", "Kerridge - IR2012", SiteDepartmentCode(), f::Balance(Amount(5)),
                 f::Balance(Amount(6)), "", "", {}});
    // SA: N/C, Name, Debit, Credit; four-digit codes.
    p.push_back({"SA", "Sage", f::NormalisedCode("C1"), f::Balance(Amount(3) + "-" + Amount(4)),
                 f::Code(f::In(1)), "", "4", {}});
    return p;
}

void SetIfAny(Book& book, workbooks::Cell cell, const string& formula) {
    if (!formula.empty()) SetCellFormula(book, cell, formula);
}

}  // namespace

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
        SetIfAny(book, Line(s, 1, col::Work), p.d);
        SetIfAny(book, Line(s, 1, col::Movement), p.c);
        for (std::size_t k = 0; k < p.extra.size(); ++k)
            SetCellFormula(book, Line(s, 1, col::ExtraFirst + static_cast<int>(k)), p.extra[k]);
        if (*p.codeLength) SetCellEntry(book, CodeLength(s), p.codeLength);
        SetCellFormula(book, Line(s, 1, col::Code), p.a);
        SetCellFormula(book, Line(s, 1, col::Balance), p.b);
        SetCellFormula(book, LineCount(s), f::LastUsedRow());
        SetCellFormula(book, CodeLengthNumber(s), f::CodeLengthCell());
        SetCellFormula(book, Total(s), "ROUND(SUM(B1:B16384),2)");
        book.SetCellText(s, kCodeLengthRow, col::Caption, "Code length");
        book.SetCellText(s, kLineCountRow, col::Caption, "Lines");
        book.SetCellText(s, kTotalRow, col::Caption, "Total");
        book.SetCellText(s, kSystemRow, col::Caption, "System");
        SetCellText(book, System(s), p.code);
    }
    book.SetActiveSheet(kInputSheet);
    book.SetActiveCell(1, 1);
}

}  // namespace corvanel::templates
