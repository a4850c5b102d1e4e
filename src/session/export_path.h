#pragma once
// Where an export may be written, and the name it offers. Every export of the program (the
// accounts, files, history, viewing's and the charts' exports) goes through these: the
// default name from the site's export settings, the path the user typed as a path of this
// machine, and the guard that keeps an export off every file of the installation.
#include <functional>
#include <optional>
#include <string>

#include "session/find_path.h"

namespace corvanel {

class Book;

inline constexpr const char* kSiteNoRefusal =
    "You must enter a Site No in [utilities] [settings] before you can export this file in "
    "this name format - (nnnmmmyy)";

// How an export names its file. Standard form: the site's file name (maparam row 40)
// followed by standardSuffix. "nnnmmmyy" form: the site number (row 43), the month word and
// two-digit year of the current period, then nnnSuffix; or, when nnnName is set, whatever it
// makes of the site number (the history exports name by year word rather than by period).
struct ExportNaming {
    std::string standardSuffix;
    std::string nnnSuffix;
    std::string refusal = kSiteNoRefusal;
    std::function<std::string(const std::string& siteNo)> nnnName = {};
};

// From param (the company's maparam.vts as loaded): DefaultFolder := the site's export
// folder ("/" when none is set), DefaultFileName := the name, a separator in it replaced by
// '-' (stored settings must not choose the folder). The "nnnmmmyy" form reads madate.vts
// into date and sets MonthName and YearText; without a site number it shows the refusal
// (information, empty title) and gives false.
bool DefaultExportName(const Book& param, Book& date, const ExportNaming& naming);
// DefaultFolder alone, for the exports whose file name is fixed.
void DefaultExportFolder(const Book& param);
// DefaultFileName := name, a separator in it replaced by '-': a name made of stored
// settings or names the user typed (a site, company or profile name) never picks the folder.
void OfferExportName(std::string name);
// The same, one suffix for both forms ("NomBal.xlsx").
bool DefaultExportName(const Book& param, Book& date, const std::string& suffix);

// The path dialog's text as a path of this machine: a Windows drive path ("c:\exports\x")
// maps as stored folder texts do, backslashes become separators.
std::string ExportTarget(const std::string& picked);

// True when path is a file of the installation that no export may write: in the root
// folder, any company's folder, any of its sites' folders or their backup folders, a file
// other than an export's own kind (.xlsx .xls .csv .prn .txt .pdf; import.txt excepted),
// every file of a backup folder, and the trial-balance import file of every company.
bool IsInstallationFile(const std::string& path);

// True when path may be written: it is not a folder, not a file of the installation, and,
// when a file is there already, the user agreed to replace it. Otherwise the user has been
// told (title `title`) and nothing may be written.
bool ExportPathAllowed(const std::string& path, const std::string& title);

// The path the user confirmed: as typed (shown by the closing message) and as the file of
// this machine that it names.
struct ExportFile {
    std::string picked;
    std::string path;
};

// Shows PathPickerWindow in mode (which gives the dialog its title and note). Empty when the
// user cancelled, or when the path may not be written (a folder, a file of the installation,
// or an existing file the user chose not to replace; the user has been asked or told).
std::optional<ExportFile> PickExportPath(PathPickerMode mode, QWidget* parent = nullptr);

inline constexpr const char* kExportTitle = "File Export";
inline constexpr const char* kExportFailed =
    "Export was unsuccessful - the folder that has been set up in utilites settings may not "
    "exist - create folder and retry";

// The closing message (the words, then the path as typed) and the failure message of an
// export, titled "File Export"; the answer goes into Answer.
void TellExported(const std::string& closing, const std::string& picked);
void TellExportFailed();
// The one ending of an export whose content could not be made: EndBusy when busy, then
// "The <what> could not be exported: " and the reason (exclamation, "File Export").
void TellNotExported(const std::string& what, const std::string& reason, bool busy = true);

// Runs build() and gives true when it did not throw; otherwise (a workbook or template that
// could not be read or does not fit) TellNotExported with the cause.
bool BuildExport(const std::function<void()>& build, bool busy = true, const std::string& what = "accounts");

// Writes the file under the trap: write(path) throws on failure. Success: the bar at
// finalProgress, EndBusy (when busy), the closing words followed by the path as typed
// ("File Export"). Failure: EndBusy (when busy) and the failure message. True on success.
bool FinishExport(const ExportFile& target, const std::function<void(const std::string&)>& write,
                  const std::string& closing, bool busy, int finalProgress = 100);

}  // namespace corvanel
