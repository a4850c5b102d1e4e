#include "mapping/apply_headings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

using mahead::kLastMaRow, mahead::kLastShRow, mahead::kLines, mahead::kSchedules;
namespace ma_col = mahead::ma_col;
namespace sh_col = mahead::sh_col;

// Copies a block of the headings book to the clipboard, emptied first.
void CopyFromHead(Book& head, int sheet, int row1, int col1, int row2, int col2) {
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    head.SetActiveSheet(sheet);
    head.SetSelection(row1, col1, row2, col2);
    head.CopySelection();
    Clipboard::Wait(100);
}

void PasteValuesAt(Book& target, int sheet, int row1, int col1, int row2, int col2) {
    target.SetActiveSheet(sheet);
    target.SetSelection(row1, col1, row2, col2);
    target.PasteValues();
}

// A target workbook of the run: read with the automatic recalculation off, so that bulk
// pastes and the row-by-row clearing do not recalculate. Turning it on again before the
// write recalculates everything the run changed and whatever depends on it; a full
// recalculation would add nothing but time (madbase.vts alone holds thousands of totals
// over its records, which the line lists do not feed).
struct Target {
    std::string path;
    Book book;
    bool loaded = false;

    explicit Target(std::string p) : path(std::move(p)) {}
    Book& Load() {
        if (!loaded) {
            book.ReadFile(path);
            book.SetAutoRecalc(false);
            loaded = true;
        }
        return book;
    }
    void Write(bool fullRecalc = false) {
        // A whole recalculation first: switching automatic recalculation back on would
        // otherwise recalculate the writes made while it was off, only to do it again.
        if (fullRecalc) book.Recalc();
        book.SetAutoRecalc(true);
        book.SetActiveSheet(1);
        book.SetSelection(1, 1, 1, 1);
        book.WriteFile(path, FileType::Workbook);
    }
};

class Runner {
public:
    Runner(Book& head, const SessionState& s, const HeadingsRun& run,
           const std::function<void(int)>& progress)
        : head_(head), run_(run), progress_(progress),
          madbase_(s.SiteFolder + "madbase.vts"), mahist_(s.SiteFolder + "mahist.vts"),
          madata_(s.SiteFolder + "madata.vts"), mareport_(s.SiteFolder + "mareport.vts"),
          macons_(s.CompanyFolder + "macons.vts") {}

    void Run() {
        for (int step : run_.steps) {
            Step(step);
            if (step >= 1 && step <= 12 && run_.progressAfter[step] > 0)
                Progress(run_.progressAfter[step]);
        }
        // A run that changes madata.vts without its own writing step still writes it.
        if (madata_.loaded && !madataWritten_) madata_.Write();
    }

private:
    bool Has(int step) const {
        return std::find(run_.steps.begin(), run_.steps.end(), step) != run_.steps.end();
    }
    void Progress(int value) {
        if (progress_) progress_(value);
    }

    void Step(int step) {
        switch (step) {
            case 1:
            case 12: LookupLists(); break;
            case 2: History(); break;
            case 3:
                CopyFromHead(head_, kLines, run_.dataFirstRow, ma_col::Text, kLastMaRow,
                             ma_col::TradingCode);
                PasteValuesAt(madata_.Load(), madata::kData, run_.dataFirstRow, madata::ma::Text,
                              madata::kLastMaRow, madata::ma::LastHeadingCol);
                break;
            case 4:
                CopyFromHead(head_, kSchedules, 1, sh_col::Text, kLastShRow, sh_col::Code);
                PasteValuesAt(madata_.Load(), madata::kData, 1, madata::sh::Text,
                              madata::kLastShRow, madata::sh::Code);
                break;
            case 5:
                CopyFromHead(head_, kSchedules, 1, sh_col::Used, kLastShRow, sh_col::Used);
                PasteValuesAt(madata_.Load(), madata::kData, 1, madata::sh::Use,
                              madata::kLastShRow, madata::sh::Use);
                break;
            case 6: Fill(kFillTrialBalanceLines); break;
            case 7: Fill(kFillStatisticsLines); break;
            case 8: Fill(kFillShLines); break;
            case 9:
                madata_.Load();
                madata_.Write();
                madataWritten_ = true;
                break;
            case 10: Report(); break;
            case 11:
                CopyFromHead(head_, kSchedules, 1, sh_col::Text, kLastShRow, sh_col::Code);
                PasteValuesAt(macons_.Load(), macons::kConsolidated, 1, macons::kShTextCol,
                              kLastShRow, macons::kShLastCol);
                macons_.Write();
                break;
            default: break;
        }
    }

    // Both lookup lists of madbase.vts at once, so that it is written once.
    void LookupLists() {
        if (madbaseDone_) return;
        madbaseDone_ = true;
        Book& db = madbase_.Load();
        if (Has(1)) PasteLineList(db, head_, run_.lineFirstRow, run_.lineLastCol);
        if (Has(12)) PasteShLineList(db, head_);
        madbase_.Write();
    }

    void History() {
        CopyFromHead(head_, kLines, run_.lineFirstRow, ma_col::Text, kLastMaRow, run_.lineLastCol);
        Book& hist = mahist_.Load();
        for (int sheet = 1; sheet <= run_.historySheets; ++sheet)
            PasteValuesAt(hist, sheet, run_.lineFirstRow, mahist::line::Text, mahist::kLastMaRow,
                          run_.lineLastCol);
        mahist_.Write();
    }

    void Fill(unsigned stage) {
        FillAndClearLines(madata_.Load(), stage, run_.fillBarStarts, progress_);
    }

    // The report's formulas read the data workbook of this run as it stands in memory.
    void Report() {
        std::optional<Book> dataFromFile;
        const Book* data = &madata_.book;
        if (!madata_.loaded) {
            dataFromFile.emplace();
            dataFromFile->ReadFile(madata_.path);
            data = &*dataFromFile;
        }
        Book& report = mareport_.Load();
        report.BindExternal("madata.vts", data);
        mareport_.Write(true);
        report.BindExternal("madata.vts", nullptr);
    }

    Book& head_;
    const HeadingsRun& run_;
    const std::function<void(int)>& progress_;
    Target madbase_, mahist_, madata_, mareport_, macons_;
    bool madbaseDone_ = false;
    bool madataWritten_ = false;
};

}  // namespace

HeadingsRun HeadingsRun::Full() {
    HeadingsRun run;
    run.steps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    run.progressAfter[1] = 20;
    run.progressAfter[2] = 30;
    run.progressAfter[9] = 85;
    run.progressAfter[10] = 90;
    run.progressAfter[11] = 95;
    run.progressAfter[12] = 100;
    return run;
}

HeadingsRun HeadingsRun::Import() {
    HeadingsRun run;
    run.steps = {1, 2, 3, 4, 5, 9, 10, 11, 12};
    run.progressAfter[1] = 30;
    run.progressAfter[2] = 40;
    run.progressAfter[9] = 60;
    run.progressAfter[11] = 80;
    run.progressAfter[12] = 100;
    return run;
}

void ApplyHeadings(Book& head, const SessionState& s, const HeadingsRun& run,
                   const std::function<void(int)>& progress) {
    Runner(head, s, run, progress).Run();
}

void PasteLineList(Book& dbase, Book& head, int firstRow, int lastCol) {
    CopyFromHead(head, kLines, firstRow, ma_col::Text, kLastMaRow, lastCol);
    PasteValuesAt(dbase, madbase::kLists, firstRow, 1, madbase::kLastMaRow, lastCol);
}

void PasteShLineList(Book& dbase, Book& head) {
    CopyFromHead(head, kSchedules, 1, sh_col::Text, kLastShRow, sh_col::Code);
    PasteValuesAt(dbase, madbase::kLists, 1, madbase::kShListCol, madbase::kLastShRow,
                  madbase::kShCodeCol);
}

}  // namespace corvanel
