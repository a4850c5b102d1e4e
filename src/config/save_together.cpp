/*
 * Stages the books in list order, then commits them all in one step.
 */
#include "config/save_together.h"

#include "platform/file_set.h"

namespace corvanel {

void SaveTogether(const std::vector<BookFile>& files) {
    FileSet set;
    for (const BookFile& f : files) set.StageBook(*f.book, f.path);
    set.Commit();
}

}  // namespace corvanel
