// A book that reads another recalculates from what it reads of other books: those formulas,
// then only the formulas that read a value that changed. Its values must be those of a
// whole recalculation, whatever changed in the other book since the reader was recalculated.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Put;
using test::Text;

// The data: sheet Data holds numbers in A1:A10 and keys in B1:B10, with C1 a formula of
// its own; sheet More holds A1.
void FillData(Book& d, double salt = 0) {
    d.SetSheetCount(2);
    d.SetSheetName(1, "Data");
    d.SetSheetName(2, "More");
    for (int r = 1; r <= 10; ++r) {
        d.SetCellNumber(1, r, 1, r * 1.5 + salt);
        d.SetCellText(1, r, 2, r % 3 == 0 ? "k" : "j");
    }
    Put(d, "C1", "=A1*2");
    d.SetCellNumber(2, 1, 1, 4);
}

// The reader: reads of every kind, of the data and of another book, formulas over those,
// formulas over its own constants only, and a cycle through the data.
const std::vector<std::pair<const char*, const char*>> kReader = {
    {"A1", "='[d.vts]Data'!A1"},
    {"A2", "=A1*10"},
    {"A3", "=SUM('[d.vts]Data'!A1:A10)"},
    {"A4", "=SUMIF('[d.vts]Data'!B1:B10,\"k\",'[d.vts]Data'!A1:A10)"},
    {"A5", "='[d.vts]Data'!C1"},
    {"A6", "='[d.vts]More'!A1"},
    {"A7", "='[o.vts]Data'!A1"},
    {"A8", "=A3+A4"},
    {"A9", "=COUNTIF('[d.vts]Data'!B1:B10,\"j\")"},
    {"A10", "=SUM(A1:A9)"},
    {"B1", "5"},
    {"B2", "=B1*2"},
    {"B3", "=B2+A2"},
    {"C1", "='[d.vts]Data'!A1+C2"},
    {"C2", "=C1"},
};

void MakeReader(Book& r, const Book& d, const Book& o) {
    r.BindExternal("d.vts", &d);
    r.BindExternal("o.vts", &o);
    for (const auto& [at, entry] : kReader) Put(r, at, entry);
    r.Recalc();
}

std::vector<std::string> Values(const Book& r) {
    std::vector<std::string> out;
    for (const auto& [at, entry] : kReader) out.push_back(std::string(at) + "=" + Text(r, at));
    return out;
}

struct EditCase {
    const char* what;
    std::function<void(Book& d, Book& o, Book& reader)> edit;
    bool readerChanges;  // some value of the reader is not what it was
};

TEST(BookExternalReaders, GiveWhatAWholeRecalculationGives) {
    const EditCase cases[] = {
        {"a cell read alone", [](Book& d, Book&, Book&) { d.SetCellNumber(1, 1, 1, 7); }, true},
        {"a cell inside an area", [](Book& d, Book&, Book&) { d.SetCellNumber(1, 7, 1, 100); }, true},
        {"a key of a SUMIF", [](Book& d, Book&, Book&) { d.SetCellText(1, 4, 2, "k"); }, true},
        {"a cleared cell", [](Book& d, Book&, Book&) { d.ClearRange(2, 1, 2, 1, ClearKind::Contents); }, true},
        {"another sheet", [](Book& d, Book&, Book&) { d.SetCellNumber(2, 1, 1, 9); }, true},
        {"written with recalculation off",
         [](Book& d, Book&, Book&) {
             d.SetAutoRecalc(false);
             d.SetCellNumber(1, 1, 1, -3);
             d.SetCellNumber(1, 9, 1, 30);
             d.SetAutoRecalc(true);
         },
         true},
        {"the same value again", [](Book& d, Book&, Book&) { d.SetCellNumber(1, 2, 1, 3); }, false},
        {"a cell nothing reads", [](Book& d, Book&, Book&) { d.SetCellNumber(1, 100, 26, 1); }, false},
        {"a moved block",
         [](Book& d, Book&, Book&) {
             d.SetActiveSheet(1);
             d.MoveRange(1, 1, 3, 1, 1, 0);
         },
         true},
        {"new contents",
         [](Book& d, Book&, Book&) {
             Book fresh;
             FillData(fresh, 0.25);
             d.ReplaceData(BookData(fresh.Data()));
         },
         true},
        {"the other book", [](Book&, Book& o, Book&) { o.SetCellNumber(1, 1, 1, 12); }, true},
        {"the data unbound", [](Book&, Book&, Book& r) { r.BindExternal("d.vts", nullptr); }, true},
        {"another book bound", [](Book&, Book& o, Book& r) { r.BindExternal("d.vts", &o); }, true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Book d, o, reader, whole;
        FillData(d);
        FillData(o, 0.5);
        MakeReader(reader, d, o);
        const std::vector<std::string> before = Values(reader);
        c.edit(d, o, reader);
        reader.RecalcExternalReaders();
        const std::vector<std::string> partial = Values(reader);
        reader.Recalc();
        EXPECT_EQ(partial, Values(reader));
        EXPECT_EQ(partial != before, c.readerChanges);
    }
}

// Formulas that read no other book, and read no value that changed, are not evaluated: a
// value they hold stands (a book is taken to hold what its own cells give). A write that
// waits for automatic recalculation makes it a whole recalculation.
TEST(BookExternalReaders, OnlyWhatReadsAChangedValueIsEvaluated) {
    Book d, o, reader;
    FillData(d);
    FillData(o, 0.5);
    MakeReader(reader, d, o);
    // B2 (=B1*2) and A2 (=A1*10) are given values their cells do not give.
    BookData stale(reader.Data());
    stale.sheets[0].columns.Edit(1)[2].value = Value::Number(999);
    stale.sheets[0].columns.Edit(0)[2].value = Value::Number(999);
    reader.ReplaceData(std::move(stale));
    d.SetCellNumber(1, 1, 1, 2);

    reader.RecalcExternalReaders();
    EXPECT_EQ(Text(reader, "B2"), "999");
    EXPECT_EQ(Text(reader, "A2"), "20");   // its A1 changed
    EXPECT_EQ(Text(reader, "B3"), "1019");  // B2 as it stands, the new A2

    reader.SetAutoRecalc(false);
    Put(reader, "B1", "6");
    reader.RecalcExternalReaders();
    EXPECT_EQ(Text(reader, "B2"), "12");
    reader.SetAutoRecalc(true);
}

}  // namespace
}  // namespace corvanel
