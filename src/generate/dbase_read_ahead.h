#pragma once
// The nominal databases of the sites still to come, read and titled by workers while the
// sites before them are looked up, so that no site waits for its read. Nothing writes a
// site's madbase.vts before its own turn, so a copy read early is the file as it stands then.
#include <deque>
#include <future>
#include <string>

#include "platform/book.h"

namespace corvanel {

struct GenerateContext;

class DbaseReadAhead {
public:
    // Up to `window` reads in flight or waiting to be taken: a database book is several
    // megabytes in memory.
    DbaseReadAhead(const GenerateContext& run, int window);
    DbaseReadAhead(const DbaseReadAhead&) = delete;
    DbaseReadAhead& operator=(const DbaseReadAhead&) = delete;

    // Starts reads for the active sites after site row `after`, to fill the window.
    void Start(int after);
    // Puts the site in hand's database into `dbase` (its find-hit handler stays); a read that
    // failed fails here, at the site's turn. A site not read ahead is read now. The database
    // comes in manual calculation, its title written but not recalculated.
    void TakeInto(Book& dbase);

private:
    struct Read {
        int index = 0;
        std::string folder;
        std::future<Book> book;
    };
    const GenerateContext& run_;
    int window_;
    int queuedTo_ = 0;  // the last site row considered for a read
    std::deque<Read> reads_;
};

}  // namespace corvanel
