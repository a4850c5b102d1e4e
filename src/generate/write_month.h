#pragma once
// Filing a site's month, shared by the mapped systems (WriteSiteMonth) and the direct
// per-site trial balances of systems "S" and "E". Both load the site's books, change them
// in memory, and only then write them together with WriteSiteFiles.
#include <array>
#include <string>
#include <vector>

namespace corvanel {

class Book;
struct GenerateContext;

// Turns a book's immediate recalculation off for bulk work and puts it back.
class NoAutoRecalc {
public:
    explicit NoAutoRecalc(Book& b);
    ~NoAutoRecalc();
    NoAutoRecalc(const NoAutoRecalc&) = delete;
    NoAutoRecalc& operator=(const NoAutoRecalc&) = delete;

private:
    Book& b_;
    bool was_;
};

// Copies the values of a range of src onto dst at (dstSheet, dstRow, dstCol), through the
// clipboard as pasted values. src keeps its active sheet.
void CopyValuesBetween(Book& src, int srcSheet, int row1, int col1, int row2, int col2,
                       Book& dst, int dstSheet, int dstRow, int dstCol);

// Y2-Y5 of madata.vts sheet 1 in run.MaData: the rounding and inter-site MA codes, the
// period number and, but in the Dravel layout, the period caption.
void WriteCaptions(GenerateContext& run);

// The part of the month that follows the ledger values, all in memory: refills madata's
// formulas and empties the lines out of use (progress bar from barStarts), recalculates it
// with A1 active; loads the site's mareport.vts and recalculates it on the madata in hand;
// loads mahist.vts and files this month's column N into the period's column.
void PrepareDataReportHistory(GenerateContext& run, const std::array<double, 3>& barStarts);

// The period in hand, 1 to 12; anything else would file into a column that belongs to
// something else, so it is refused.
int CheckedPeriod();

struct SiteFile {
    Book* book;
    const char* name;  // file name in the site folder
};

// Writes the books into folder (ending '/') all or none: each goes first to a staged file
// beside its target; only when every one is on disk are they renamed over the targets in
// order, and a failure on the way puts back the files already replaced. Throws
// std::runtime_error naming the file that could not be written.
void WriteSiteFiles(const std::string& folder, const std::vector<SiteFile>& files);

}  // namespace corvanel
