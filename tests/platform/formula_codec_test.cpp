// The binary form of formulas, and parser and decoder fed garbage.
#include <random>
#include <stdexcept>

#include "formula_fixture.h"

namespace corvanel::formula::testing {
namespace {

const char* const kSamples[] = {
    "SUM(A1:A5,C1:C5)/COUNT(A1:A5)",
    "IF(AND(A1>0,B1<>\"\"),ROUND(A1*1.175,2),\"-\")",
    "-(-A1)%+2^-0.5",
    "'My Sheet'!$B$2&\"x\"\"y\"",
    "VLOOKUP(A1,Sheet2!$A:$C,3,FALSE)+SUM($3:5)",
    "'[madata.vts]Sheet1'!A1+Nowhere!B2",
    "IF(A1,,#N/A)+FOO(1,TRUE)",
    "TODAY()-DATE(2024,1,31)",
    "1E+300*1.5",
    // Enough operands that the list holding them is moved to a larger block several times.
    "SUM(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,A1:A3,"
    "IF(A1,MAX(B1,B2,B3,B4,B5),0))",
};

// Trees compare by every operand at every depth, and a copy stays whole after its original
// is gone.
TEST(FormulaTree, EqualityAndCopiesReachEveryOperand) {
    TestBook book;
    struct Pair {
        const char* a;
        const char* b;
        bool equal;
    };
    const Pair pairs[] = {
        {"SUM(1,2,3,A1)", "SUM(1,2,3,A1)", true},
        {"SUM(1,2,3,A1)", "SUM(1,2,3,A2)", false},
        {"SUM(1,2,3,A1)", "SUM(1,2,3)", false},
        {"SUM(1,2,3)", "SUM(1,2,3,)", false},
        {"IF(A1,MAX(B1,B2,B3),0)", "IF(A1,MAX(B1,B2,B4),0)", false},
        {"IF(A1,MAX(B1,B2,B3),0)", "IF(A1,MAX(B1,B2,B3),0)", true},
        {"-(A1)", "-(A1)", true},
        {"-(A1)", "-(A2)", false},
        // A node holds a number, a text or a reference in one slot: each compares by its own.
        {"1+A1", "2+A1", false},
        {"\"a\"&A1", "\"b\"&A1", false},
        {"\"a\"&A1", "\"a\"&A1", true},
        {"\"0\"&A1", "0&A1", false},
        {"FOO(1)", "BAR(1)", false},
        {"FOO(1)", "FOO(1)", true},
        {"FOO(1)", "SUM(1)", false},
        {"'[madata.vts]Data'!A1+1", "'[madata.vts]Other'!A1+1", false},
        {"'[madata.vts]Data'!A1+1", "'[madata.vts]Data'!A1+1", true},
    };
    for (const Pair& p : pairs) {
        FormulaPtr a = book.Compile(p.a), b = book.Compile(p.b);
        ASSERT_TRUE(a && b) << p.a << " / " << p.b;
        EXPECT_EQ(*a == *b, p.equal) << p.a << " / " << p.b;
        Formula copy = *a;
        const std::string text = ToText(*a, {}, book);
        a.reset();
        EXPECT_EQ(ToText(copy, {}, book), text);
        Formula moved = std::move(copy);
        EXPECT_EQ(ToText(moved, {}, book), text);
        EXPECT_EQ(moved == *b, p.equal) << p.a << " / " << p.b;
    }
}

TEST(FormulaCodec, RoundTripKeepsEverything) {
    TestBook book;
    std::string all;
    std::vector<std::string> texts;
    for (const char* s : kSamples) {
        FormulaPtr f = book.Compile(s);
        ASSERT_TRUE(f);
        texts.push_back(ToText(*f, {}, book));
        Encode(*f, all);
    }
    // Encoded one after another: each Decode says how much it used.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::size_t used = 0;
        FormulaPtr g = Decode(all.data() + pos, all.size() - pos, used, {});
        ASSERT_TRUE(g);
        EXPECT_EQ(texts[i], ToText(*g, {}, book));
        EXPECT_EQ(book.Compile(kSamples[i])->isVolatile, g->isVolatile) << kSamples[i];
        std::string again;
        Encode(*g, again);
        EXPECT_EQ(all.substr(pos, used), again);
        pos += used;
    }
    EXPECT_EQ(all.size(), pos);
    // Adjusted references (#REF!) survive too.
    FormulaPtr broken = Offset(book.Compile("A1+B2", {1, 2, 1}), {1, 2, 1}, {1, 1, 1});
    std::string bytes;
    Encode(*broken, bytes);
    std::size_t used;
    EXPECT_EQ("#REF!+B1", ToText(*Decode(bytes.data(), bytes.size(), used, {}), {}, book));
}

TEST(FormulaCodec, DecodedFormulaEvaluates) {
    TestBook book;
    book.Set("A1", N(4));
    std::string bytes;
    Encode(*book.Compile("SUM(A1:A3)*2", {1, 9, 9}), bytes);
    std::size_t used;
    FormulaPtr f = Decode(bytes.data(), bytes.size(), used, {1, 9, 9});
    EXPECT_EQ(Show(N(8)), Show(Evaluate(*f, {1, 9, 9}, book)));
}

// Formulas decoded with one pool share their equal references: adjusting one formula leaves
// the others reading what they read.
TEST(FormulaCodec, PooledReferencesStayWithEachFormula) {
    TestBook book;
    std::string bytes;
    Encode(*book.Compile("SUMIF($G$5:$G$100,A5,$L$5:$L$100)", {1, 5, 2}), bytes);
    const auto decodeAll = [&](RefPool& pool) {
        std::vector<FormulaPtr> fs;
        for (int row : {5, 6, 7}) {
            std::size_t used = 0;
            fs.push_back(Decode(bytes.data(), bytes.size(), used, {1, row, 2}, &pool));
        }
        return fs;
    };
    const std::vector<std::string> before = {"SUMIF($G$5:$G$100,A5,$L$5:$L$100)",
                                             "SUMIF($G$5:$G$100,A6,$L$5:$L$100)",
                                             "SUMIF($G$5:$G$100,A7,$L$5:$L$100)"};
    Shift insert;
    insert.start = 50;
    insert.count = 2;
    Move move;
    move.row1 = 5, move.col1 = 7, move.row2 = 100, move.col2 = 7, move.dCol = 1;
    const struct {
        const char* what;
        std::function<FormulaPtr(const FormulaPtr&, const CellPos&)> change;
        CellPos to;
        const char* after;
    } cases[] = {
        {"rows inserted", [&](const FormulaPtr& f, const CellPos& at) { return ApplyShift(f, at, at, insert); },
         {1, 6, 2}, "SUMIF($G$5:$G$102,A6,$L$5:$L$102)"},
        {"area moved", [&](const FormulaPtr& f, const CellPos& at) { return ApplyMove(f, at, at, move); },
         {1, 6, 2}, "SUMIF($H$5:$H$100,A6,$L$5:$L$100)"},
        {"copied down", [&](const FormulaPtr& f, const CellPos& at) { return Offset(f, at, {1, 9, 2}); },
         {1, 9, 2}, "SUMIF($G$5:$G$100,A9,$L$5:$L$100)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPool pool;
        const std::vector<FormulaPtr> fs = decodeAll(pool);
        const FormulaPtr changed = c.change(fs[1], {1, 6, 2});
        EXPECT_EQ(c.after, ToText(*changed, c.to, book));
        for (std::size_t i = 0; i < fs.size(); ++i)
            EXPECT_EQ(before[i], ToText(*fs[i], {1, int(5 + i), 2}, book)) << i;
    }
}

TEST(FormulaCodec, TruncatedOrDamagedDataIsRefused) {
    TestBook book;
    std::string bytes;
    Encode(*book.Compile(kSamples[1]), bytes);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::size_t used = 0;
        // Copied so that a read past n would be caught by sanitizers and valgrind.
        std::vector<char> prefix(bytes.begin(), bytes.begin() + long(n));
        EXPECT_THROW(Decode(prefix.data(), n, used, {}), std::runtime_error) << "prefix " << n;
    }
    std::string wrongVersion = bytes;
    wrongVersion[0] = 9;
    std::size_t used;
    EXPECT_THROW(Decode(wrongVersion.data(), wrongVersion.size(), used, {}), std::runtime_error);
}

TEST(FormulaCodec, RandomBytesNeverCrash) {
    std::mt19937 rng(11);
    TestBook book;
    std::string valid;
    Encode(*book.Compile(kSamples[4]), valid);
    int decoded = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string data;
        if (i % 2) {
            data = valid;  // mutations of a valid encoding
            for (int k = 0; k < 1 + int(rng() % 4); ++k) data[rng() % data.size()] = char(rng());
        } else {
            data.resize(rng() % 64);
            for (char& c : data) c = char(rng());
            if (!data.empty()) data[0] = char(1 + (i / 2) % 2);  // both encodings' versions
        }
        std::size_t used = 0;
        try {
            FormulaPtr f = Decode(data.data(), data.size(), used, {});
            ASSERT_LE(used, data.size());
            ToText(*f, {}, book);
            Evaluate(*f, {1, 1, 1}, book);
            ++decoded;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("formula")) << e.what();
        }
    }
    EXPECT_GT(decoded, 0);
}

TEST(FormulaFuzz, RandomAndMutatedTextNeverCrashes) {
    std::mt19937 rng(5);
    TestBook book;
    const std::string alphabet = "AB1$:!'\"[]()+-*/^&=<>%,.E #SUMIFsum0123456789Sheet2xvts";
    int parsed = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (i % 2) {
            text = kSamples[rng() % std::size(kSamples)];
            for (int k = 0; k < 1 + int(rng() % 3); ++k) {
                std::size_t at = rng() % (text.size() + 1);
                switch (rng() % 3) {
                case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                case 1: if (at < text.size()) text.erase(at, 1); break;
                default: if (at < text.size()) text[at] = char(rng()); break;
                }
            }
        } else {
            text.resize(rng() % 24);
            for (char& c : text) c = alphabet[rng() % alphabet.size()];
        }
        ParseOutcome p = Parse(text, {1, 3, 3}, book);
        if (!p.formula) {
            EXPECT_FALSE(p.error.empty()) << text;
            continue;
        }
        ++parsed;
        // Whatever parses prints to text that parses to the same text.
        std::string printed = ToText(*p.formula, {1, 3, 3}, book);
        ParseOutcome again = Parse(printed, {1, 3, 3}, book);
        ASSERT_TRUE(again.formula) << text << " -> " << printed << ": " << again.error;
        EXPECT_EQ(printed, ToText(*again.formula, {1, 3, 3}, book)) << text;
        Evaluate(*p.formula, {1, 3, 3}, book);
    }
    EXPECT_GT(parsed, 100);
}

// Equal bytes of the relative form give one kept tree wherever they stand; the older,
// absolute form reads differently at each cell and is never shared; bytes that are not one
// whole formula are refused and leave nothing kept that a good read would meet.
TEST(FormulaCodec, SharedDecodingKeepsOneTreeOnlyWhereTheBytesMeanOneFormula) {
    TestBook book;
    std::string relative;
    Encode(*book.Compile("SUM(A1:A3)*2+'My Sheet'!$B$2", {1, 9, 9}), relative);
    // Version 1, cell A1 as a position: kind Ref, no flags, book 0, sheet 0, A1:A1, no text.
    const std::string absolute{'\x01', '\x04', '\x00', '\x00', '\x00', '\x01', '\x01', '\x01', '\x01', '\x00'};
    const struct {
        const char* what;
        std::string bytes;
        CellPos a, b;
        bool shared;
        const char* textA;  // at a
        const char* textB;  // at b
    } cases[] = {
        {"relative form, two cells", relative, {1, 9, 9}, {1, 20, 12}, true, "SUM(A1:A3)*2+'My Sheet'!$B$2",
         "SUM(D12:D14)*2+'My Sheet'!$B$2"},
        {"relative form, one cell twice", relative, {1, 9, 9}, {1, 9, 9}, true, "SUM(A1:A3)*2+'My Sheet'!$B$2",
         "SUM(A1:A3)*2+'My Sheet'!$B$2"},
        {"absolute form, two cells", absolute, {1, 5, 5}, {1, 9, 9}, false, "A1", "A1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FormulaPtr a = DecodeShared(c.bytes, c.a), b = DecodeShared(c.bytes, c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(c.shared, a.get() == b.get());
        EXPECT_EQ(c.textA, ToText(*a, c.a, book));
        EXPECT_EQ(c.textB, ToText(*b, c.b, book));
        // The same tree as a decoding of its own.
        std::size_t used = 0;
        EXPECT_TRUE(*a == *Decode(c.bytes.data(), c.bytes.size(), used, c.a));
    }
    for (const std::string& bad : {relative + '\x00', relative.substr(0, relative.size() - 1)}) {
        EXPECT_THROW(DecodeShared(bad, {1, 9, 9}), std::runtime_error) << bad.size();
        EXPECT_THROW(DecodeShared(bad, {1, 9, 9}), std::runtime_error) << bad.size();
    }
    EXPECT_EQ("SUM(A1:A3)*2+'My Sheet'!$B$2", ToText(*DecodeShared(relative, {1, 9, 9}), {1, 9, 9}, book));
}

}  // namespace
}  // namespace corvanel::formula::testing
