/*
 * Runs the schedule history import on workbooks on disk and answers its dialogs from a script
 * queued beforehand. A test first arranges cells, then queues the question and the file choice,
 * runs the import, checks the script with Verify and only then reopens the workbooks to compare
 * cells or bytes. The first two tests follow the current year's months into the data workbook and
 * last year's into the history; the third goes through the ways a run can stop and holds every
 * workbook to its earlier bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "exports/hist_fixture.h"
#include "exports/sched_hist_import.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

using madata::ShCell;

const MessageInfo kFailed{"Import was unsuccessful! Please check path of import file",
                          "Import Error", Buttons::OK, Icon::Exclamation, 1};

// The year is part of the wording, so a script queued for one year does not fit a run that asks
// about the other.
MessageInfo Question(bool lastYear) {
    return {std::string("Are you sure you want to import the schedule history for ") +
                (lastYear ? "last year" : "the current year") +
                "? - This will overwrite any existing history",
            "Import Schedule History", Buttons::YesNo, Icon::Critical, 2};
}

// The value of the first cell of the schedule reports (sheets 26-37) whose formula reads
// `ref` ("AH5") of the data workbook.
Value ReportReading(const std::string& path, const std::string& ref) {
    Book b;
    b.ReadFile(path);
    // The sheet count also bounds the loop, so a report with fewer than 37 sheets ends in the
    // failure below instead of a read past its last sheet.
    for (int sheet = 26; sheet <= 37 && sheet <= b.SheetCount(); ++sheet)
        for (int r = 1; r <= b.LastRow(sheet); ++r)
            for (int c = 1; c <= b.LastCol(sheet); ++c) {
                const std::string f = b.CellFormula(sheet, r, c);
                // The formula must end in "!AH5", so neither "!BAH5" nor a longer expression that
                // goes on after the reference matches. The length test comes first because the
                // subtraction is unsigned: for "AH5" a formula needs at least 5 characters, which
                // keeps the offset at 1 or more.
                if (f.size() > ref.size() + 1 && f.compare(f.size() - ref.size() - 1, std::string::npos, "!" + ref) == 0)
                    return b.CellValue(sheet, r, c);
            }
    // ADD_FAILURE records the failure without leaving the function, so an empty value still has to
    // be returned to the caller.
    ADD_FAILURE() << "no schedule report cell reads " << ref;
    return {};
}

class SchedImportTest : public HistTest {
protected:
    SchedImportTest() {
        Fixture("hist_figures.xls");
        Fixture("hist_figures.xlsx");
    }
    void Run(bool lastYear) {
        exports::ImportScheduleHistory({Temp, MaData, MaHist, MaDate, MaReport}, lastYear);
    }
    // The order is that of the import: question first, picker second. The caption is handed over
    // by address and filled while Run is under way, so compare it only afterwards.
    void Script(bool lastYear, const std::string& file = "hist_figures.xls") {
        dialogs.ExpectMessage(Question(lastYear), AnswerYes);
        dialogs.ExpectModal("FindFile", PickFile(file, &caption));
    }
    std::string caption;
};

// The current year's SH months come from E5:P6000 into madata.vts AH5:AS6000; the report
// workbook shows them.
TEST_F(SchedImportTest, CurrentYearFillsTheDataWorkbook) {
    WithBook(Site("madata.vts"), [](Book& b) {
        SetCellNumber(b, ShCell(6, madata::MonthTotalCol(1)), 42);     // the file has nothing
        SetCellNumber(b, ShCell(6001, madata::MonthTotalCol(1)), 11);  // beyond the rows taken
    });
    const std::string caption3 = CellTextOf(Site("madata.vts"), madata::MonthCaption(1));
    const std::string hist = Bytes(Site("mahist.vts"));
    Script(false);
    Run(false);
    dialogs.Verify();
    EXPECT_EQ(caption, "Find Schedule History File");

    Book d;
    d.ReadFile(Site("madata.vts"));
    // Month m comes from file column 4 + m and lands in column 33 + m: month 1 goes from E to AH,
    // month 12 from P to AS.
    const auto month = [&](int row, int m) { return CellValue(d, ShCell(row, madata::MonthTotalCol(m))); };
    EXPECT_EQ(month(5, 1), Value::Number(1234.5));
    EXPECT_EQ(month(5, 2), Value::Number(2345.6));
    EXPECT_EQ(month(5, 4), Value::Number(-300));
    EXPECT_EQ(month(3160, 12), Value::Number(-1000000));
    EXPECT_EQ(month(3161, 1), Value::Number(999));
    EXPECT_EQ(month(6000, 12), Value::Number(6000));
    EXPECT_TRUE(CellIsEmpty(d, ShCell(6, madata::MonthTotalCol(1))));
    EXPECT_EQ(month(6001, 1), Value::Number(11));
    EXPECT_EQ(CellText(d, madata::MonthCaption(1)), caption3);
    // This value is read from the saved report, so writing madata.vts alone is not enough: the
    // report's links have to be brought up to date and saved too.
    EXPECT_EQ(ReportReading(Site("mareport.vts"), "AH5"), Value::Number(1234.5));
    EXPECT_TRUE(Unchanged(Site("mahist.vts"), hist));
}

// Last year: the months go into mahist.vts sheet 2 AH:AS, and the data workbook's two
// comparison columns take last year's month of the current period and the month before.
TEST_F(SchedImportTest, LastYearFillsHistoryAndComparisonColumns) {
    struct Case {
        int period;
        Value same, before;
    };
    // Period 4 takes month 4 (-300) and month 3 (2469). Period 1 has no earlier month in the
    // range, so it takes the column to the left, seeded with 33 below. Period 12 finds month 11
    // blank, and that blank must replace the seeded 99.
    const std::vector<Case> cases = {
        {1, Value::Number(1234.5), Value::Number(33)},  // before month 1: column 33
        {4, Value::Number(-300), Value::Number(2469)},
        {12, Value::Number(-12.25), Value{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // The workbooks carry over from one pass to the next, so every seed is written again;
        // otherwise a case could pass on figures that the one before it left.
        WithBook(Company("madate.vts"), [&](Book& b) { SetCellNumber(b, madate::CurrentPeriod, c.period); });
        WithBook(Site("mahist.vts"), [](Book& b) { SetCellNumber(b, mahist::At(mahist::kLastYear, 5, 33), 33); });
        WithBook(Site("madata.vts"), [](Book& b) {
            SetCellNumber(b, ShCell(5, madata::sh::LastYearBefore), 99);
            SetCellNumber(b, ShCell(5, madata::MonthTotalCol(1)), 5);
        });
        Script(true, "hist_figures.xlsx");  // its G5 is a formula's value: month 3 of line 5
        Run(true);
        dialogs.Verify();

        Book h, d;
        h.ReadFile(Site("mahist.vts"));
        d.ReadFile(Site("madata.vts"));
        EXPECT_EQ(CellValue(h, mahist::At(mahist::kLastYear, 5, mahist::ScheduleMonthCol(1))), Value::Number(1234.5));
        EXPECT_EQ(CellValue(h, mahist::At(mahist::kLastYear, 6000, mahist::ScheduleMonthCol(12))), Value::Number(6000));
        EXPECT_EQ(CellValue(d, ShCell(5, madata::sh::LastYear)), c.same);
        EXPECT_EQ(CellValue(d, ShCell(5, madata::sh::LastYearBefore)), c.before);
        EXPECT_EQ(CellValue(d, ShCell(5, madata::MonthTotalCol(1))), Value::Number(5));  // this year's stay
        // A formula that refers to an empty cell yields 0, so an empty expectation is compared as
        // zero in the report.
        EXPECT_EQ(ReportReading(Site("mareport.vts"), "AV5"), c.same.IsEmpty() ? Value::Number(0) : c.same);
        EXPECT_EQ(Session().PeriodNumber, c.period);
    }
}

// No, Cancel (with a path left by an earlier operation), an unreadable file, a period that
// is no month, and a report workbook that cannot be read: nothing on disk changes, and every
// failure after the picker says so.
TEST_F(SchedImportTest, RefusalsAndFailuresLeaveEveryWorkbook) {
    {
        // A workbook's signature, then nothing that belongs to one.
        std::ofstream(root.File("broken.xls"), std::ios::binary) << "\x89VTS\r\n\x1A\ndamaged";
    }
    struct Case {
        const char* name;
        bool lastYear;
        std::function<void(SchedImportTest&)> arrange;
        std::function<void(ScriptedDialogs&)> script;
    };
    const auto none = [](SchedImportTest&) {};
    // The scripts differ in where they end: No stops before the picker, Cancel stops after it
    // without a message, and the three failures add kFailed.
    const std::vector<Case> cases = {
        {"no", true, none, [](ScriptedDialogs& d) { d.ExpectMessage(Question(true), AnswerNo); }},
        {"cancel", false, none, [](ScriptedDialogs& d) {
             d.ExpectMessage(Question(false), AnswerYes);
             d.ExpectModal("FindFile", PressCancel());
         }},
        {"unreadable", false, none, [](ScriptedDialogs& d) {
             d.ExpectMessage(Question(false), AnswerYes);
             d.ExpectModal("FindFile", PickFile("broken.xls"));
             d.ExpectMessage(kFailed, AnswerOK);
         }},
        {"period 13", true,
         [](SchedImportTest& t) {
             WithBook(t.Company("madate.vts"), [](Book& b) { SetCellNumber(b, madate::CurrentPeriod, 13); });
         },
         [](ScriptedDialogs& d) {
             d.ExpectMessage(Question(true), AnswerYes);
             d.ExpectModal("FindFile", PickFile("hist_figures.xls"));
             d.ExpectMessage(kFailed, AnswerOK);
         }},
        {"report unreadable", true,
         [](SchedImportTest& t) {
             // The workbook format's signature, then nothing that belongs to it.
             std::ofstream(t.Site("mareport.vts"), std::ios::binary) << "\x89VTS\r\n\x1A\ndamaged";
         },
         [](ScriptedDialogs& d) {
             d.ExpectMessage(Question(true), AnswerYes);
             d.ExpectModal("FindFile", PickFile("hist_figures.xls"));
             d.ExpectMessage(kFailed, AnswerOK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Period 3 is set before arrange runs, so that "period 13" can override it and its 13 does
        // not reach the next case.
        WithBook(Company("madate.vts"), [](Book& b) { SetCellNumber(b, madate::CurrentPeriod, 3); });
        c.arrange(*this);
        // Taken after arrange, so a workbook damaged on purpose is compared with its damaged
        // state.
        const std::string data = Bytes(Site("madata.vts")), hist = Bytes(Site("mahist.vts")),
                          report = Bytes(Site("mareport.vts"));
        // The path left over names a good file: an import that overlooked the Cancel would load it
        // and change madata.vts.
        Session().PickedPath = root.File("hist_figures.xls");
        c.script(dialogs);
        Run(c.lastYear);
        dialogs.Verify();
        EXPECT_TRUE(Unchanged(Site("madata.vts"), data));
        // With an unreadable report the history and data workbooks are still sound, yet they must
        // stay as they were, so nothing may be saved before the report has been read.
        EXPECT_TRUE(Unchanged(Site("mahist.vts"), hist));
        EXPECT_TRUE(Unchanged(Site("mareport.vts"), report));
        // Puts a readable report back once the case is done. The overwrite option is needed
        // because copy_file otherwise fails on an existing target.
        if (std::string(c.name) == "report unreadable")
            std::filesystem::copy_file(root.File("mareport1.vts"), Site("mareport.vts"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace corvanel::test
