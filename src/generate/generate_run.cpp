// The frame of the Generate Accounts run: settings and period, the confirmation, the busy
// state, the phases in order, the site loop, and the three endings with their common exit.
#include "generate/generate_run.h"

#include <QApplication>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "generate/dbase_read_ahead.h"
#include "generate/generate_phases.h"
#include "generate/site_backups.h"
#include "generate/site_month_pipeline.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/long_date.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr char kTitle[] = "Generate Management Accounts";
constexpr int kMaxSiteRows = 16384 - maparam::SiteTable.headRow;  // to the sheet's last row

int Say(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
        int defaultButton = 1) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

void DefaultPointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool SiteActive(const Book& param, int index) {
    return CellEntry(param, maparam::SiteTable.Active(index)) == "Y";
}

// SiteFolder and SiteName for the site of SiteIndex.
void PointAtSite(const Book& param) {
    SessionState& s = Session();
    s.SiteFolder = JoinStored(s.CompanyFolder, CellEntry(param, maparam::SiteTable.Folder(s.SiteIndex)));
    s.SiteName = CellEntry(param, maparam::SiteTable.Name(s.SiteIndex));
}

// Steps before the confirmation. A failure here stops the run before anything is written.
bool ReadSettingsAndPeriod(GenerateContext& run) {
    SessionState& s = Session();
    try {
        run.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        s.ImportFilePath = CellEntry(run.MaParam, maparam::ImportFile);
        s.MaRoundingCode = static_cast<int>(CellNumber(run.MaParam, maparam::RoundingCode));
        s.MaInterSiteCode = static_cast<int>(CellNumber(run.MaParam, maparam::InterSiteCode));
        s.SiteRowCount = std::clamp(static_cast<int>(CellNumber(run.MaParam, maparam::SiteRows)), 0,
                                    kMaxSiteRows);
        run.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodText = CellText(run.MaDate, madate::PeriodCaption);
        s.PeriodNumber = static_cast<int>(CellNumber(run.MaDate, madate::CurrentPeriod));
        return true;
    } catch (const std::exception& e) {
        Say(std::string("The company's settings could not be read - ") + e.what(), kTitle,
            Buttons::OK, Icon::Exclamation);
        return false;
    }
}

enum class RunEnd { Success, Abort };

enum class LoopEnd { AllSites, Abort, Unmapped };

LoopEnd LookUpSites(GenerateContext& run, SiteMonthPipeline& months, DbaseReadAhead& next, bool backingUp) {
    SessionState& s = Session();
    const int last = s.SiteRowCount;
    bool firstActive = true;
    for (s.SiteIndex = 1; s.SiteIndex <= last; ++s.SiteIndex) {
        SetBusyProgress(5);
        if (!SiteActive(run.MaParam, s.SiteIndex)) continue;
        PointAtSite(run.MaParam);
        next.TakeInto(run.MaDbase);
        run.MaDbase.SetActiveSheet(madbase::kRecords);
        next.Start(s.SiteIndex);

        if (dealer::RegisteredMapping(s.SystemCode)) {
            MapThroughRegisteredWorkbook(run, firstActive);
        } else if (LookUpSiteCodes(run, firstActive) == PhaseEnd::Abort) {
            return LoopEnd::Abort;
        }
        firstActive = false;
        if (SiteTail(run)) return LoopEnd::Unmapped;
        if (s.SiteIndex == last && !backingUp) {
            // The settings as the run's success leaves them go in with the last month, in its
            // commit, not in a save of their own after it (copies to put in place take them
            // with theirs instead).
            SetCellText(run.MaParam, maparam::LastBackupDate, LongDateToday());
            months.Submit(next.TakeMonthReads(), &run.MaParam, s.CompanyFolder + "maparam.vts");
            run.ParamWithLastSite = true;
        } else {
            months.Submit(next.TakeMonthReads());
        }
    }
    return LoopEnd::AllSites;
}

// The lookups run one site after another; each site's month is filed while the next site
// is looked up. Whatever ends the loop, the months of the sites before it are written
// first, in order, as if each had been written before the next lookup began.
RunEnd SiteLoop(GenerateContext& run, DbaseReadAhead& next, SiteBackups& backups) {
    const bool backingUp = CellText(run.MaParam, maparam::BackupToHardDisk) == "Y";
    SiteMonthPipeline months(run, backingUp ? &backups : nullptr);
    LoopEnd end;
    try {
        end = LookUpSites(run, months, next, backingUp);
    } catch (...) {
        months.FinishQuietly();
        throw;
    }
    months.Finish();
    if (end == LoopEnd::Unmapped) {
        UnmappedCodesEnding(run);
        return RunEnd::Abort;
    }
    return end == LoopEnd::Abort ? RunEnd::Abort : RunEnd::Success;
}

RunEnd Phases(GenerateContext& run, SiteBackups& backups) {
    const SessionState& s = Session();
    // The first sites' nominal databases, and the other books of their months, are read
    // while the trial balance is imported and parsed (the direct systems read theirs
    // themselves).
    // Later sites wait for a free worker anyway: their databases are read a few ahead, not
    // held in memory all at once.
    DbaseReadAhead next(run, 3, MonthsAtOnce());
    if (!dealer::DirectTrialBalance(s.SystemCode)) next.Start(0);
    Task<void> importCopy = ImportTrialBalance(run);
    if (dealer::DirectTrialBalance(s.SystemCode)) {
        importCopy.get();
        return DirectTrialBalances(run) == PhaseEnd::Abort ? RunEnd::Abort : RunEnd::Success;
    }
    CleanUpTrialBalance(run);
    if (ParseTrialBalance(run, &importCopy) == PhaseEnd::Abort) return RunEnd::Abort;
    return SiteLoop(run, next, backups);
}

// The four site files into the backup folder. From the first site that makes copies on,
// nothing of the run reports a failure any more: the success has been announced.
// The copies of the sites are put in place side by side.
void BackUpSite(GenerateContext& run, bool& passingOver, SiteBackups& backups) {
    SessionState& s = Session();
    if (!SiteActive(run.MaParam, s.SiteIndex)) return;
    PointAtSite(run.MaParam);
    SetBusyText("  Backing-up " + s.SiteName + " files - please wait...  ");
    if (CellText(run.MaParam, maparam::BackupToHardDisk) != "Y") return;
    passingOver = true;
    backups.Replace(s.SiteFolder);
}

template <class Step>
void Attempt(bool passingOver, Step step) {
    if (!passingOver) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
    }
}

void SuccessEnding(GenerateContext& run, SiteBackups& backups) {
    SessionState& s = Session();
    EndBusy();
    Say("Accounts Successfully Generated", kTitle, Buttons::OK, Icon::Information);
    BeginBusy();
    // No copies to make, and the settings are in place already.
    if (run.ParamWithLastSite) return;
    bool passingOver = false;
    const int last = s.SiteRowCount;
    for (s.SiteIndex = 1; s.SiteIndex <= last; ++s.SiteIndex)
        Attempt(passingOver, [&] { BackUpSite(run, passingOver, backups); });
    Attempt(passingOver, [&] { SetCellText(run.MaParam, maparam::LastBackupDate, LongDateToday()); });
    // With copies to put in place, maparam.vts goes in with them, in their commit, rather
    // than in a save of its own after them; written alone should that commit fail.
    FileSet param;
    if (passingOver) {
        try {
            param.StageBook(run.MaParam, s.CompanyFolder + "maparam.vts");
        } catch (...) {
            param.Discard();
        }
    }
    if (backups.WaitAll(param.Empty() ? nullptr : &param)) return;
    param.Discard();
    Attempt(passingOver, [&] {
        run.MaParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    });
}

// The sites already filed stay filed: the user is told which, so that nobody has to guess
// what a second run will rewrite.
void AbortEnding(const GenerateContext& run) {
    DefaultPointer();
    std::string text = "Accounts Generation Aborted";
    if (!run.SitesWritten.empty()) {
        text += "\n\nThe month was written for these sites before the run stopped: ";
        for (size_t i = 0; i < run.SitesWritten.size(); ++i)
            text += (i ? ", " : "") + run.SitesWritten[i];
    }
    Say(text, kTitle, Buttons::OK, Icon::Exclamation);
}

// The cause, when the failure gave one, goes on a second line: a bad period, an unreadable
// site workbook or a file too large is no matter of the import file's path.
void ErrorEnding(const GenerateContext& run, const std::string& cause) {
    DefaultPointer();
    Say("Import of file " + Session().ImportFilePath +
            " was unsuccessful! Please check path of import file in [utilities] [settings]" +
            (cause.empty() ? std::string() : "\n" + ShownPaths(cause)),
        "Import Error", Buttons::OK, Icon::Exclamation);
    AbortEnding(run);
}

// A full disk is no matter of the import file: the user is told so, and where.
void DiskFullEnding(const GenerateContext& run, const std::string& folder) {
    DefaultPointer();
    Say("The disk is full - there is no room in the folder " + ShownPaths(folder) +
            " for the month's files. Free some space on the disk, then generate the accounts again.",
        kTitle, Buttons::OK, Icon::Exclamation);
    AbortEnding(run);
}

void CommonExit() {
    SessionState& s = Session();
    s.SiteFolder = s.SavedSiteFolder;
    s.SiteName = s.SavedSiteName;
    EndBusy();
}

}  // namespace

void GenerateAccounts(GenerateContext& run) {
    SessionState& s = Session();
    run.SitesWritten.clear();
    run.ParamWithLastSite = false;
    run.MaMapPath.clear();  // the registered matrix is read afresh by each run
    // One writer per company, from the first read to the last write.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Generate", kTitle)) return;
    if (!ReadSettingsAndPeriod(run)) return;
    // After period 12's month end the period reads 1 again: a month generated now would be
    // filed over the closing year's first month, which the year end then rolls into last year.
    if (CellEntry(run.MaParam, maparam::YearEndDue) == "Y") {
        Say("The year end is due - run Year End before generating the accounts of the new year.",
            kTitle, Buttons::OK, Icon::Exclamation);
        return;
    }

    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
    if (Say("Generate accounts for month ending - " + s.PeriodText + " ?", kTitle,
            Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK) {
        AbortEnding(run);
        CommonExit();
        return;
    }

    BeginBusy();
    SetBusyText("  Importing trial balance - please wait...  ");
    const bool trapping = s.ErrorTrapping;
    bool failed = false;
    std::string cause, fullFolder;
    // Copies staged by a run that does not succeed are removed when it ends.
    SiteBackups backups;
    try {
        if (Phases(run, backups) == RunEnd::Success) SuccessEnding(run, backups);
        else AbortEnding(run);
    } catch (const DiskFull& e) {
        if (!trapping) {
            CommonExit();
            throw;
        }
        failed = true;
        fullFolder = e.Folder();
    } catch (const std::exception& e) {
        if (!trapping) {
            CommonExit();
            throw;
        }
        failed = true;
        cause = e.what();
        // Any other file of the run that the full disk refused: the company's disk is full.
        if (SaysDiskFull(cause)) fullFolder = s.CompanyFolder;
    } catch (...) {
        if (!trapping) {
            CommonExit();
            throw;
        }
        failed = true;
    }
    // Out of the handler: the ending shows its messages with nothing half-unwound.
    if (failed) {
        try {
            if (!fullFolder.empty()) DiskFullEnding(run, fullFolder);
            else ErrorEnding(run, cause);
        } catch (...) {
        }
    }
    CommonExit();
}

}  // namespace corvanel
