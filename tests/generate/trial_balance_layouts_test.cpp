// Every layout's trial balance written the ways real exports write it, through the run's
// own import, clean-up and parse with the installed parser workbook: each must give the
// exact balances and a zero total, so that no question is asked.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "generate/trial_balance_layouts.h"
#include "workbooks/maimport.h"

namespace corvanel::test {
namespace {

// Writes trial balance files, some generated and some given literally, runs them through the
// import and compares the parsed lines with what went in. A Layout turns an Account into fields
// under a Style, Rows sets headings, titles and totals around them, and Text with Encoded, or
// WriteXlsx, makes the file. Run then puts the system and path in the session, and Parsed reads
// the sheet and last row that the parse left there, so it has to follow Run. The refused files and
// the reading of single amounts are checked separately.
struct Account {
    std::string code, name;
    double balance, movement;
};

// A name with the separator and one with a letter outside ASCII.
const std::vector<Account> kAccounts = {
    {"1000", "Freehold Property", 12500.00, 0},
    {"1100", "Bank Current Account", 1250.10, 625.05},
    {"2100", "Trade Creditors, Parts", -3750.10, -1875.05},
    {"4000", "Sales - New Vehicles (Caf\xC3\xA9)", -10000.00, -5000.00},
};

enum class Encoding { Utf8, Utf8Bom, Utf16, Windows1252 };

// kStyles fills this by position, and five of the fields are adjacent bools: a field added among
// them shifts the later values without a compile error.
struct Style {
    const char* label;
    bool quoteAll;        // every field in quotes, as report exports write them
    bool thousands;       // 12,500.00
    bool extras;          // title lines above and a totals line without a code below
    bool trailingMinus;   // credits written 1,250.10-
    bool currency;        // £ before the digits
    Encoding encoding;
    const char* eol;
    bool xlsx;            // the same fields as the columns of an Excel workbook
};

// NoBalancesOrAnotherLayoutIsRefused takes plain and report by index, so these two have to stay
// first.
const Style kStyles[] = {
    {"plain", false, false, false, false, false, Encoding::Utf8, "\n", false},
    {"report", true, true, true, false, false, Encoding::Utf8Bom, "\r\n", false},
    {"unicode", false, true, true, true, true, Encoding::Utf16, "\r", false},
    {"ansi", false, true, false, false, true, Encoding::Windows1252, "\r\n", false},
    {"xlsx", false, false, true, false, false, Encoding::Utf8, "\n", true},
};

// Gives the magnitude only, with two decimals; the sign is left to Signed or to the choice of
// column.
std::string Digits(double v, bool thousands) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v));
    std::string s = buf;
    if (!thousands) return s;
    // Works leftwards from the decimal point, so that a comma put in does not shift the places
    // still to come. For 12500.00 the point is at 5, the comma goes in at 2 and the loop ends at
    // -1. For 100.00 it starts at 0 and nothing is inserted, which avoids a leading comma.
    for (int i = static_cast<int>(s.find('.')) - 3; i > 0; i -= 3) s.insert(i, ",");
    return s;
}

// The minus goes outside the currency sign: -1250.10 with thousands and currency gives -£1,250.10,
// or £1,250.10- with a trailing minus. Zero is written as 0.00.
std::string Signed(double v, const Style& st) {
    std::string d = (st.currency ? "\xC2\xA3" : "") + Digits(v, st.thousands);
    if (v >= 0) return d;
    return st.trailingMinus ? d + "-" : "-" + d;
}
// Zero becomes an empty field and not 0.00, so the unused side of a debit and credit pair stays
// blank.
std::string Unsigned(double v, const Style& st) {
    return v == 0 ? "" : (st.currency ? "\xC2\xA3" : "") + Digits(v, st.thousands);
}
// With Credit this splits one signed balance over two columns: -3750.10 gives an empty debit and a
// credit of 3750.10, and zero leaves both empty.
std::string Debit(double v, const Style& st) { return Unsigned(v > 0 ? v : 0, st); }
std::string Credit(double v, const Style& st) { return Unsigned(v < 0 ? -v : 0, st); }

using Row = std::vector<std::string>;

struct Layout {
    const char* system;
    int headings;  // lines its clean-up removes
    // Returns the fields in the layout's column order; the totals line goes through it too, with
    // an empty code and zero amounts.
    std::function<Row(const Account&, const Style&)> line;
    std::function<std::string(const std::string&)> code;  // the parsed code of an account
};

std::string Same(const std::string& c) { return c; }
std::string SiteDept(const std::string& c) { return "110" "00" + c; }

const std::vector<Layout>& Layouts() {
    using A = const Account&;
    using S = const Style&;
    // Built on the first call and kept, so the returned reference stays valid.
    // NoBalancesOrAnotherLayoutIsRefused picks the first, fourth and last entries by position, and
    // its expected messages depend on which systems these are.
    static const std::vector<Layout> layouts = {
        {"K", 0, [](A a, S s) { return Row{a.code, a.name, Signed(a.balance, s)}; }, Same},
        {"F", 0, [](A a, S s) { return Row{a.code, a.name, Debit(a.balance, s), Credit(a.balance, s)}; }, Same},
        {"D", 0, [](A a, S s) { return Row{a.code, Signed(a.balance, s), a.name}; }, Same},
        {"B", 1, [](A a, S s) { return Row{a.code, a.name, Debit(a.balance, s), Credit(a.balance, s)}; }, Same},
        {"M", 1, [](A a, S s) { return Row{a.code, a.name, Signed(a.balance, s)}; }, Same},
        {"A", 1, [](A a, S s) {
             // The amount has no sign here, so the last field alone tells the side: -3750.10 is
             // written as 3750.10 and CR.
             return Row{a.code, a.name, Unsigned(std::fabs(a.balance), s), a.balance < 0 ? "CR" : "DR"};
         }, Same},
        {"L", 0, [](A a, S s) { return Row{a.code, a.name, Debit(a.balance, s), Credit(a.balance, s)}; }, Same},
        {"G", 3, [](A a, S s) { return Row{a.code, a.name, Signed(a.balance, s)}; }, Same},
        {"X", 0, [](A a, S s) { return Row{a.code, Signed(a.balance, s)}; }, Same},
        {"P", 0, [](A a, S s) {
             // Opening balance, movement as debit or credit, then closing balance. For 1100 that
             // is 625.05, 625.05, an empty credit and 1250.10, so a parse that took the wrong
             // column would show in the balance of another account, such as 12500 with its zero
             // movement only by the blank debit.
             return Row{a.code, a.name, Signed(a.balance - a.movement, s), Debit(a.movement, s),
                        Credit(a.movement, s), Signed(a.balance, s)};
         }, Same},
        {"I", 0, [](A a, S s) { return Row{"1", "10", a.code, a.name, Signed(a.balance, s)}; }, SiteDept},
        {"C", 0, [](A a, S s) { return Row{a.code, Signed(a.balance, s), a.name}; }, Same},
        {"N", 1, [](A a, S s) { return Row{a.code, a.name, Signed(a.movement, s), Signed(a.balance, s)}; }, Same},
        {"SP", 0, [](A a, S s) {
             // Works on a copy, since the style passed in is shared by the other layouts.
             Style sap = s;
             sap.trailingMinus = true;  // the list output's own form
             return Row{"000000" + a.code, a.name, Signed(a.balance, sap)};
         }, [](const std::string& c) { return "000000" + c; }},
        {"EG", 0, [](A a, S s) { return Row{"BR1", a.code, a.name, Debit(a.balance, s), Credit(a.balance, s)}; }, Same},
        {"IR", 0, [](A a, S s) {
             // The movement comes after the balance here, while N writes it before. This is the
             // layout whose parsed movement the test compares.
             return Row{"1", "10", a.code, a.name, Signed(a.balance, s), Signed(a.movement, s)};
         }, SiteDept},
        {"SA", 0, [](A a, S s) { return Row{a.code, a.name, Debit(a.balance, s), Credit(a.balance, s)}; }, Same},
    };
    return layouts;
}

// The layout's lines: its heading lines, then (with extras) titles, the accounts, a totals
// line whose code is empty.
std::vector<Row> Rows(const Layout& l, const Style& st) {
    std::vector<Row> rows;
    const std::string sys = l.system;
    // Written in every style, extras or not, because the clean-up takes this number of lines off
    // the top; without them it would remove accounts.
    for (int h = 0; h < l.headings; ++h) rows.push_back({"Heading " + std::to_string(h + 1), "Name"});
    // A layout with heading lines of its own gets neither titles nor totals, even in a style with
    // extras.
    if (st.extras && l.headings == 0) {
        rows.push_back({"Demo Motors Ltd"});
        rows.push_back({"Trial Balance at 30/06/2026"});
        if (sys == "SA") rows.push_back({"N/C", "Name", "Debit", "Credit"});
    }
    for (const Account& a : kAccounts) rows.push_back(l.line(a, st));
    if (st.extras && l.headings == 0) {
        // Zero amounts passed through the layout's own line give the totals line the same columns
        // as the accounts: 0.00 where Signed is used, blanks for debit and credit.
        Account total{"", "Totals:", 0, 0};
        Row t = l.line(total, st);
        // These layouts begin with constant fields that do not come from the account, so they are
        // blanked by hand to leave the totals line without a site or code.
        if (sys == "I" || sys == "IR") t[0] = t[1] = "";
        if (sys == "EG") t[0] = "";
        rows.push_back(t);
    }
    return rows;
}

// The system has to be one that FindTrialBalanceLayout knows, as the result is used directly. Any
// split other than comma or semicolon gives a tab; Text deals with F and SP before it gets here.
char Separator(const std::string& sys) {
    const FieldSplit split = FindTrialBalanceLayout(sys)->split;
    return split == FieldSplit::Comma ? ',' : split == FieldSplit::Semicolon ? ';' : '\t';
}

// Quotes a field only where it would otherwise break the line, unless the style quotes everything.
// "Trade Creditors, Parts" and 12,500.00 are quoted in a comma layout but stay bare in a
// tab-separated one.
std::string Field(const std::string& f, char sep, bool quoteAll) {
    if (!quoteAll && f.find_first_of(std::string(1, sep) + "\"\r\n") == std::string::npos) return f;
    std::string q = "\"";
    // A quote inside the field is doubled, so that it does not end the field.
    for (char c : f) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string Pad(std::string s, std::size_t width, bool right) {
    // Counts characters and not UTF-8 bytes: the name with the accented letter has 27 characters
    // in 28 bytes and needs 3 spaces to fill 30. Padding by bytes would move the columns after it
    // one place to the left.
    const std::size_t chars = static_cast<std::size_t>(QString::fromStdString(s).size());
    // The comparison keeps the unsigned subtraction from wrapping round when the text is wider
    // than its column; such text is left whole, not cut.
    const std::string fill(width > chars ? width - chars : 0, ' ');
    return right ? fill + s : s + fill;
}

// Gives UTF-8 in one of three forms: fixed-width columns for F, a ruled list for SP, and separated
// fields for the rest. Encoded changes the bytes afterwards, so widths and quoting are settled on
// the characters.
std::string Text(const Layout& l, const Style& st) {
    const std::string sys = l.system;
    std::string out;
    const std::vector<Row> rows = Rows(l, st);
    if (sys == "F") {
        for (const Row& r : rows) {
            Row f = r;
            // Title lines have a single field; the missing ones are added empty so that f[1] to
            // f[3] can be read.
            f.resize(4);
            out += Pad(f[0], 10, false) + Pad(f[1], 30, false) + Pad(f[2], 15, true) +
                   Pad(f[3], 15, true) + st.eol;
        }
    } else if (sys == "SP") {
        // As wide as the lines below it: columns of 10, 30 and 16 characters and four bars make
        // 60.
        const std::string rule(60, '-');
        out += rule + st.eol + "|G/L Acct  |Short Text                    |         Balance|" +
               st.eol + rule + st.eol;
        for (const Row& r : rows) {
            // Leaves out the one-field title lines, which have no name or balance to put in the
            // columns.
            if (r.size() < 3) continue;
            out += "|" + Pad(r[0], 10, false) + "|" + Pad(r[1], 30, false) + "|" +
                   Pad(r[2], 16, true) + "|" + st.eol;
        }
        out += rule + st.eol;
    } else {
        const char sep = Separator(sys);
        for (const Row& r : rows) {
            for (std::size_t k = 0; k < r.size(); ++k)
                out += (k ? std::string(1, sep) : "") + Field(r[k], sep, st.quoteAll);
            out += st.eol;
        }
    }
    return out;
}

std::string Encoded(const std::string& utf8, Encoding e) {
    const QString text = QString::fromStdString(utf8);
    switch (e) {
        case Encoding::Utf8: return utf8;
        case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + utf8;
        case Encoding::Windows1252: {
            // The pound sign and the accented e of the test data have the same byte in Latin-1 and
            // Windows-1252 (A3 and E9), so Latin-1 serves here. A character such as the euro sign,
            // which Latin-1 lacks, could not be added to the accounts this way.
            const QByteArray b = text.toLatin1();
            return std::string(b.constData(), b.size());
        }
        case Encoding::Utf16: {
            // The byte order mark for little-endian, so the low byte of each unit goes first
            // below: the accented e, U+00E9, becomes E9 00.
            std::string out = "\xFF\xFE";
            for (QChar c : text) {
                out.push_back(static_cast<char>(c.unicode() & 0xFF));
                out.push_back(static_cast<char>(c.unicode() >> 8));
            }
            return out;
        }
    }
    return utf8;
}

class LayoutTest : public GenerateTest {
protected:
    // The run's own phases up to the parsed list; Continue with no message expected.
    PhaseEnd Run(const std::string& system, const std::string& path) {
        SessionState& s = Session();
        s.SystemCode = system;
        s.ImportFilePath = path;
        s.SiteRowCount = 1;
        books.MaParam.ReadFile(companyFolder + "maparam.vts");
        // The three phases hand their work on through books.run and have to run in this order;
        // only the end of the parse is returned.
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        return ParseTrialBalance(books.run);
    }
    struct Line {
        std::string code;
        double balance, movement;
    };
    // Parsed lines with a balance.
    std::vector<Line> Parsed() const {
        std::vector<Line> out;
        const SessionState& s = Session();
        for (int r = 1; r <= s.LastRow; ++r) {
            auto at = [&](int c) { return maimport::Line(s.SheetNumber, r, c); };
            const double b = CellNumber(books.MaImport, at(maimport::col::Balance));
            // Leaves out rows without a balance, so a title or totals line that is still among the
            // rows does not upset the count or the positions compared.
            if (b != 0)
                out.push_back({CellText(books.MaImport, at(maimport::col::Code)), b,
                               CellNumber(books.MaImport, at(maimport::col::Movement))});
        }
        return out;
    }
    void WriteXlsx(const std::string& path, const std::vector<Row>& rows) const {
        Book b;
        b.NewBook();
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < rows[r].size(); ++k) {
                const std::string& f = rows[r][k];
                double n = 0;
                const bool isCode = k == 0 || (rows[r].size() > 4 && k <= 2);
                // Amounts become number cells, as in a real workbook: the 3750.10- of SP is stored
                // as -3750.10. Rows and fields count from 0 here and cells from 1.
                if (!isCode && AmountFromText(f, n)) b.SetCellNumber(1, int(r) + 1, int(k) + 1, n);
                else if (!f.empty()) b.SetCellText(1, int(r) + 1, int(k) + 1, f);
            }
        b.WriteFile(path, FileType::Excel);
    }
};

TEST_F(LayoutTest, EveryLayoutAsExportsWriteItParsesExactly) {
    for (const Layout& l : Layouts()) {
        for (const Style& st : kStyles) {
            SCOPED_TRACE(std::string(l.system) + " " + st.label);
            std::string path;
            if (st.xlsx) {
                path = companyFolder + "tb.xlsx";
                std::vector<Row> rows = Rows(l, st);
                WriteXlsx(path, rows);
            } else {
                path = tbPath;
                WriteTrialBalance(Encoded(Text(l, st), st.encoding));
            }
            // Stops the whole test on a failure, since the checks below read the sheet and last
            // row that a completed parse leaves in the session.
            ASSERT_EQ(Run(l.system, path), PhaseEnd::Continue);
            dialogs.Verify();
            const SessionState& s = Session();
            EXPECT_EQ(s.SheetNumber, maimport::ParserSheet(l.system));
            // Compared exactly, while the balances below are allowed 1e-9: a total that is off by
            // a rounding remainder fails here.
            EXPECT_EQ(CellNumber(books.MaImport, maimport::Total(s.SheetNumber)), 0.0);
            const std::vector<Line> got = Parsed();
            ASSERT_EQ(got.size(), kAccounts.size());
            // Compared by position, which works because kAccounts is in ascending order of code
            // and the prefixes are the same for each account of a layout.
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].code, l.code(kAccounts[i].code));
                EXPECT_NEAR(got[i].balance, kAccounts[i].balance, 1e-9) << got[i].code;
                if (std::string(l.system) == "IR") {
                    EXPECT_NEAR(got[i].movement, kAccounts[i].movement, 1e-9) << got[i].code;
                }
            }
        }
    }
}

// The exports that were misread: quotes and thousands separators inside them.
TEST_F(LayoutTest, QuotedThousandsAreNotSplitAtTheirCommas) {
    // The files are spelled out here instead of built by Text, so a mistake shared by the writer
    // and the parser cannot hide.
    struct Case {
        const char* system;
        std::string file;
        std::vector<std::pair<std::string, double>> lines;
    };
    const std::vector<Case> cases = {
        {"SA",
         "\"Demo Motors Ltd\",\"\",\"\",\"\"\r\n\"Period Trial Balance\",\"\",\"\",\"\"\r\n"
         "\"N/C\",\"Name\",\"Debit\",\"Credit\"\r\n"
         "\"1000\",\"Freehold Property\",\"12,500.00\",\"\"\r\n"
         "\"1001\",\"Bank Current Account\",\"\",\"12,500.00\"\r\n"
         "\"\",\"Totals:\",\"12,500.00\",\"12,500.00\"\r\n",
         {{"1000", 12500}, {"1001", -12500}}},
        {"K",
         "1000,Cash at bank,\"1,250.10\"\n2100,Trade creditors,\"-250.10\"\n"
         "4000,New car sales,\"-1,000.00\"\n",
         {{"1000", 1250.10}, {"2100", -250.10}, {"4000", -1000}}},
        // A quoted name over two lines, and doubled quotes in it.
        {"L", "1000,\"Stock \"\"A\"\"\nsecond line\",\"1,000.00\",\n2000,Sales,,\"1,000.00\"\n",
         {{"1000", 1000}, {"2000", -1000}}},
        // An exporter that does not quote a name with a comma: the balance is still last.
        {"K", "1000,Sales, new cars,-50.00\n2000,Bank,50.00\n", {{"1000", -50}, {"2000", 50}}},
        // Saved from a spreadsheet as tab-delimited text: the layout's fields, tab-separated.
        {"B", "Account\tDescription\tDebit\tCredit\n10000\tBank\t\"1,250.10\"\t\n"
              "40000\tSales\t\t1250.10\n",
         {{"10000", 1250.10}, {"40000", -1250.10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.file.substr(0, 30));
        WriteTrialBalance(c.file);
        ASSERT_EQ(Run(c.system, tbPath), PhaseEnd::Continue);
        dialogs.Verify();
        const std::vector<Line> got = Parsed();
        ASSERT_EQ(got.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.lines[i].first);
            EXPECT_NEAR(got[i].balance, c.lines[i].second, 1e-9);
        }
    }
}

// A file without a balance, or a file in another system's layout, is refused with the file
// and the system named; nothing of it is filed.
TEST_F(LayoutTest, NoBalancesOrAnotherLayoutIsRefused) {
    struct Case {
        const char* system;
        std::string file;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"SA", "\"N/C\",\"Name\",\"Debit\",\"Credit\"\r\n\"1000\",\"Bank\",\"0.00\",\"\"\r\n",
         "Sage (SA)"},
        {"K", "", "Kerridge (K)"},
        {"M", Text(Layouts().back(), kStyles[1]), "Mercedes (M)"},  // a Sage export
        {"X", Text(Layouts()[3], kStyles[0]), "Special (X)"},      // a BMW export
        {"SP", Text(Layouts()[0], kStyles[0]), "SAP (SP)"},         // a Kerridge export
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty file text in the table is replaced by a title and a blank line, a file that has
        // content but no account.
        WriteTrialBalance(c.file.empty() ? "Trial balance\r\n\r\n" : c.file);
        // Set up before Run, because the message appears while the parse is running.
        dialogs.ExpectMessage({"No balances found in " + tbPath + " for system " + c.label +
                                   ": no line of the file has a nominal code and a balance "
                                   "other than zero. Check that the file is the trial balance "
                                   "exported in this system's layout. Nothing has been "
                                   "generated.",
                               "Trial Balance Error", Buttons::OK, Icon::Exclamation},
                              AnswerOK);
        EXPECT_EQ(Run(c.system, tbPath), PhaseEnd::Abort);
        dialogs.Verify();
    }
}

TEST(TrialBalanceAmounts, ExportFormsReadAsTheirNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A minus may stand before or after the currency sign or at the end, and brackets also mean
    // negative. Commas have to part groups of three, so 1,25.00 is refused. The pound literal is
    // split before a digit because a hex escape would take that digit in.
    const Case cases[] = {
        {"1250.10", true, 1250.10},       {" 1,250.10 ", true, 1250.10},
        {"-1,250.10", true, -1250.10},    {"1,250.10-", true, -1250.10},
        {"(1,250.10)", true, -1250.10},   {"\xC2\xA3" "1,250.10", true, 1250.10},
        {"-\xC2\xA3" "12.5", true, -12.5}, {"\xC2\xA3-12.5", true, -12.5},
        {"1,234,567", true, 1234567},     {".5", true, 0.5},
        {"1,25.00", false, 0},            {"12a", false, 0},
        {"", false, 0},                   {"-", false, 0},
        {"1.2.3", false, 0},              {"Debit", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(AmountFromText(c.text, v), c.ok) << c.text;
        // The value is compared only for text that reads as a number; the 0 in the other rows is a
        // filler.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace corvanel::test
