#pragma once
// The Generate Accounts run and its phases. The run (generate_run.cpp) is the frame: it
// confirms the month, walks the sites and ends in the success, abort or error ending; each
// phase does one step of it on the main window's hidden books and hands back through
// PhaseEnd. A phase that cannot read or write a file, or whose workbook operation fails,
// throws (std::exception); the run's error ending takes it. The run's working values pass
// in the session (LastRow, UnmappedRow, SheetNumber, SiteIndex, SiteRowCount, ...).
#include <string>
#include <vector>

#include "platform/thread_pool.h"

namespace corvanel {

class Book;

struct GenerateContext {
    Book& MaParam;   // the company's maparam.vts, loaded at the start of the run
    Book& MaDate;    // madate.vts
    Book& Temp;      // the trial balance as read (and cleaned)
    Book& MaImport;  // maimport.vts with the parsed list on sheet SheetNumber
    Book& MaDbase;   // the site in hand's madbase.vts
    Book& MaMap;     // the registered mapping workbook (system "IR")
    Book& MaData;
    Book& MaReport;
    Book& MaHist;
    // Names of the sites whose month has been written in this run, in order; the abort and
    // error endings name them.
    std::vector<std::string> SitesWritten;
    // The mapping workbook held in MaMap for this run ("IR"): every site reads site 1's
    // registered file, so it is read once.
    std::string MaMapPath;
    // maparam.vts went in with the last site's month, in its commit: nothing to save after.
    bool ParamWithLastSite = false;
};

// Abort: the phase has shown its own message; the run goes to the abort ending.
enum class PhaseEnd { Continue, Abort };

// trial_balance_import.cpp: reads ImportFilePath into Temp and starts writing its copy
// import.txt, which goes to disk while the run goes on: the copy is whole once the task
// returned is done, and get() throws what failed. Until then the task may still be reading
// Temp, which only the clean-up may change meanwhile. Then the clean-up by SystemCode (not
// for "S" and "E").
Task<void> ImportTrialBalance(GenerateContext& run);
void CleanUpTrialBalance(GenerateContext& run);
// Whether the clean-up of this system changes Temp's lines.
bool CleanUpChangesLines(const std::string& system);

// trial_balance_parse.cpp: parses Temp through maimport.vts, the balance check with the
// balancing line, and the dropping of trailing inactive sites. With `importCopy`, the copy
// is waited for (and its failure thrown) before the run asks the user anything or goes on
// to the sites.
PhaseEnd ParseTrialBalance(GenerateContext& run, Task<void>* importCopy = nullptr);

// site_lookup.cpp: one site's lookup of the parsed lines (every system but "IR", "S", "E").
// firstActiveSite: the first active site of the run keeps LastRow as parsing left it.
// Only what the next site needs is done here: the balances and the unmapped list go into
// MaDbase, which is left in manual calculation for SettleLookup.
PhaseEnd LookUpSiteCodes(GenerateContext& run, bool firstActiveSite);
// The rest of a lookup, which no later site waits for: recalculates a database the lookup
// left in manual calculation, writes the month movements and turns automatic recalculation
// back on. A database calculating automatically (the "IR" road's) is left as it is.
// tolverin: the site's layout keeps its last month's balances by code (LastMonthBalances).
void SettleLookup(Book& db, bool tolverin);
// ir_mapping.cpp: the "IR" road in place of the lookup.
void MapThroughRegisteredWorkbook(GenerateContext& run, bool firstActiveSite);
// site_lookup.cpp: the end-of-site tail shared by both roads. True when this is the last
// site of the loop and codes remain (the run goes to UnmappedCodesEnding); otherwise hands
// the site's unmapped lines on to the next site and gives false. The last site's database
// is settled here; the others' are left to SettleLookup.
bool SiteTail(GenerateContext& run);

// unmapped_ending.cpp: unmapped.vts, the UnmappedListWindow, its removal. The run then ends
// through the abort ending.
void UnmappedCodesEnding(GenerateContext& run);

// write_month.cpp: files the site in hand's month into madbase.vts, madata.vts, mareport.vts
// and mahist.vts, all four prepared in memory before the first is written; appends SiteName
// to SitesWritten once all four are on disk; the one-site balance test. It takes
// run.MaDbase (left empty); the run's site loop does the same through SiteMonthPipeline.
void WriteSiteMonth(GenerateContext& run);

// direct_trial_balance.cpp: systems "S" and "E": the balance check and their own site loop
// (appending to SitesWritten). Continue: the run goes to the success ending.
PhaseEnd DirectTrialBalances(GenerateContext& run);

}  // namespace corvanel
