#include "generate/dbase_read_ahead.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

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
    std::vector<std::function<void()>> reads;
    queuedTo_ = std::max(queuedTo_, after);
    // The first call reads every early site at once; later ones keep the window filled.
    const int room = started_ ? window_ : std::max(window_, early_);
    started_ = true;
    while (int(reads_.size()) < room && queuedTo_ < s.SiteRowCount) {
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
        auto book = std::make_shared<std::promise<Book>>();
        Read read{j, folder, book->get_future(), {}};
        reads.push_back([book, folder, title] {
            try {
                book->set_value(ReadTitled(folder, title));
            } catch (...) {
                book->set_exception(std::current_exception());
            }
        });
        // A folder that an earlier site of the run files into is read at its own turn.
        if (folders_.insert(folder).second && early_ > 0) {
            --early_;
            reads.emplace_back();
            read.month = SiteMonthBookReads(folder, reads.back());
        }
        reads_.push_back(std::move(read));
    }
    std::erase_if(threads_, [](const Task<void>& t) {
        return t.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (reads.size() == 1) {
        threads_.push_back(OnWorker(std::move(reads.front())));
        return;
    }
    if (reads.empty()) return;
    // Many reads at once (the first sites'): they are handed out by a thread of their own,
    // while the run goes on with the trial balance; a thread made afresh costs the run's
    // thread milliseconds when the machine is busy. Waits for them all before it ends.
    threads_.push_back(OnWorker([reads = std::move(reads)] {
        std::vector<Task<void>> started;
        for (const std::function<void()>& read : reads) {
            try {
                started.push_back(OnWorker(read));
            } catch (const std::system_error&) {
                read();  // no thread to be had: read here
            }
        }
    }));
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
    dbase = std::move(read);
}

SiteMonthReads DbaseReadAhead::TakeMonthReads() { return std::exchange(taken_, {}); }

}  // namespace corvanel
