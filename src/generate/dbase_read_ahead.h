#pragma once
// The nominal databases of the sites still to come, read and titled by workers while the
// sites before them are looked up, so that no site waits for its read. Nothing writes a
// site's madbase.vts before its own turn, so a copy read early is the file as it stands then.
#include <deque>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "generate/site_month_pipeline.h"
#include "platform/book.h"
#include "platform/thread_pool.h"

namespace corvanel {

struct GenerateContext;

class DbaseReadAhead {
public:
    // Up to `window` reads in flight or waiting to be taken: a database book is several
    // megabytes in memory. The first `early` active sites have their month's other books
    // read too, all by the first Start whatever the window: their months start as soon as
    // their lookups are done, while the books of a later site would only wait in memory for
    // a free worker.
    DbaseReadAhead(const GenerateContext& run, int window, int early = 0);
    DbaseReadAhead(const DbaseReadAhead&) = delete;
    DbaseReadAhead& operator=(const DbaseReadAhead&) = delete;

    // Starts reads for the active sites after site row `after`, to fill the window.
    void Start(int after);
    // Puts the site in hand's database into `dbase`; a read that failed fails here, at the
    // site's turn. A site not read ahead is read now. The database comes in manual
    // calculation, its title written but not recalculated.
    void TakeInto(Book& dbase);
    // The month's other books of the site in hand if they were read early; nothing otherwise.
    SiteMonthReads TakeMonthReads();

private:
    struct Read {
        int index = 0;
        std::string folder;
        std::future<Book> book;
        SiteMonthReads month;
    };
    const GenerateContext& run_;
    int window_;
    int early_;
    bool started_ = false;
    std::set<std::string> folders_;  // of the active sites considered so far
    SiteMonthReads taken_;
    int queuedTo_ = 0;  // the last site row considered for a read
    std::deque<Read> reads_;
    std::vector<Task<void>> threads_;  // of the reads; waited for at the end
};

}  // namespace corvanel
