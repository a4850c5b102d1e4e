#include "generate/dbase_read_ahead.h"

#include <QString>

#include <algorithm>
#include <exception>
#include <utility>

#include "generate/generate_phases.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

Book ReadTitled(const std::string& folder, const std::string& title) {
    Book b;
    b.ReadFile(folder + "madbase.vts");
    // Every road recalculates the whole database once its codes are placed: the title's
    // own recalculation would cost as much as the read.
    b.SetAutoRecalc(false);
    SetCellText(b, madbase::RecordsTitle, title);
    return b;
}

}  // namespace

DbaseReadAhead::DbaseReadAhead(const GenerateContext& run, int window, int early)
    : run_(run), window_(std::max(1, window)), early_(std::max(0, early)) {}

void DbaseReadAhead::Start(int after) {
    const SessionState& s = Session();
    queuedTo_ = std::max(queuedTo_, after);
    while (int(reads_.size()) < window_ && queuedTo_ < s.SiteRowCount) {
        const int j = ++queuedTo_;
        if (CellEntry(run_.MaParam, maparam::SiteTable.Active(j)) != "Y") continue;
        std::string folder;
        try {
            folder = JoinStored(s.CompanyFolder, CellEntry(run_.MaParam, maparam::SiteTable.Folder(j)));
        } catch (const std::exception&) {
            continue;  // its own turn reports it
        }
        const std::string title =
            Upper(s.CompanyName) + " - " + Upper(CellEntry(run_.MaParam, maparam::SiteTable.Name(j)));
        Read read{j, folder, std::async(std::launch::async, ReadTitled, folder, title), {}};
        // A folder that an earlier site of the run files into is read at its own turn.
        if (folders_.insert(folder).second && early_ > 0) {
            --early_;
            read.month = ReadSiteMonthBooks(folder);
        }
        reads_.push_back(std::move(read));
    }
}

void DbaseReadAhead::TakeInto(Book& dbase) {
    const SessionState& s = Session();
    // Reads for rows before the site in hand are no longer wanted.
    while (!reads_.empty() && reads_.front().index < s.SiteIndex) reads_.pop_front();
    Book read;
    taken_ = {};
    if (!reads_.empty() && reads_.front().index == s.SiteIndex && reads_.front().folder == s.SiteFolder) {
        std::future<Book> book = std::move(reads_.front().book);
        taken_ = std::move(reads_.front().month);
        reads_.pop_front();
        read = book.get();
    } else {
        read = ReadTitled(s.SiteFolder, Upper(s.CompanyName) + " - " + Upper(s.SiteName));
    }
    auto onFindHit = std::move(dbase.OnFindHit);
    dbase = std::move(read);
    dbase.OnFindHit = std::move(onFindHit);
}

SiteMonthReads DbaseReadAhead::TakeMonthReads() { return std::exchange(taken_, {}); }

}  // namespace corvanel
