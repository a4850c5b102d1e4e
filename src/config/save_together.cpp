#include "config/save_together.h"

#include "generate/write_month.h"

namespace corvanel {

// The site-files writer stages and renames by full path when its folder is empty.
void SaveTogether(const std::vector<BookFile>& files) {
    std::vector<SiteFile> books;
    books.reserve(files.size());
    for (const BookFile& f : files) books.push_back({f.book, f.path.c_str()});
    WriteSiteFiles("", books);
}

}  // namespace corvanel
