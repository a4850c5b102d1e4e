#pragma once
// Several workbooks written as one (through FileSet): every book goes to a staged file
// beside its target, and only when all are on disk are they renamed into place; a failure
// on the way puts back the files already replaced. A save of the settings or of the configuration changes
// files of the root, company and site folders, which must never disagree.
#include <string>
#include <vector>

namespace corvanel {
class Book;

struct BookFile {
    Book* book;
    std::string path;  // full path of the target
};

// Throws std::runtime_error naming the file that could not be written; nothing has changed
// on disk then.
void SaveTogether(const std::vector<BookFile>& files);

}  // namespace corvanel
