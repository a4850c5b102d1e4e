#pragma once
// Exact-match look-ups without a scan: the keys under which values are filed, an index of
// an area's values by key, and the SUMIFs whose reads of their sum area depend on a key.
// Keys narrow a search, they do not decide it: values that differ may share a key, so
// whoever finds candidates compares them as the function would.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/flat_map.h"
#include "platform/formula/eval.h"

namespace corvanel::formula {

// The key a non-empty value is filed under. Numbers go by value (to the 15 digits at which
// they compare equal), text case-folded, booleans and errors by value. Text that spells a
// number files as that number; other kinds never share.
std::uint64_t FileKey(const Value& v);
// The keys under which the values equal to v may be filed (a number near the edge of its
// granule may equal one in the next); returns how many (0 for an empty value).
int ProbeKeys(const Value& v, std::uint64_t keys[3]);

// The non-empty values of an area by key. A position is (row - row1) * columns +
// (col - col1), so ascending positions are the order in which the area is read.
class ExactIndex {
public:
    // Values come in any order; Finish before looking up.
    void Add(const Value& v, std::uint32_t pos);
    void Finish();
    // Appends, ascending, the positions of every value that may equal x.
    void Candidates(const Value& x, std::vector<std::uint32_t>& out) const;

private:
    std::vector<std::pair<std::uint64_t, std::uint32_t>> pending_;
    FlatMap64 groups_;                   // key -> group
    std::vector<std::uint32_t> start_;   // group -> first of its positions
    std::vector<std::uint32_t> positions_;
};

// The context's index of an area, when the area is large enough for one to pay.
const ExactIndex* IndexFor(EvalContext& ctx, const Area& a);

// A SUMIF with a constant equality criterion: it reads the cells of `sum` (the criteria
// area's shape from the sum area's top-left) only where the partner cell in `crit` equals
// the criterion, whose FileKey is `key`.
struct KeyedSum {
    Reference crit, sum;
    std::uint64_t key;
};
// An area a formula reads, for the formula standing where it is: the book (0: its own), the
// sheet as written (0: its own), the corners, top-left first.
struct ReadArea {
    int book, sheet, row1, col1, row2, col2;
};
// The area of a reference in absolute positions that is not #REF!.
inline ReadArea ReadAreaOf(const Reference& r) { return {r.book, r.sheet, r.row1, r.col1, r.row2, r.col2}; }

// Calls onArea for every area the formula reads, except the sum areas of keyed SUMIFs,
// which go to onKeyed (their criteria areas go to onArea). A SUMIF's sum area is given as
// the area it adds up, which may be larger or smaller than the one written. A reference
// that is #REF! where the formula stands reads nothing and is left out. Keyed SUMIFs'
// references are given in absolute positions for the formula standing at `at`.
void VisitReads(const Formula& f, const CellPos& at, const std::function<void(const ReadArea&)>& onArea,
                const std::function<void(const KeyedSum&)>& onKeyed);

}  // namespace corvanel::formula
