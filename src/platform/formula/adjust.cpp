// Reference adjustment when cells are copied, shifted, moved or sheets renumbered.
// Each adjuster first checks whether any reference changes, so that a formula untouched
// by an operation costs no copy and keeps its pointer.
#include <algorithm>

#include "platform/formula/corners.h"
#include "platform/formula/formula.h"

namespace corvanel::formula {

namespace {

template <class Fn>
void Walk(const Node& n, Fn& fn) {
    if (n.kind == NodeKind::Ref) fn(n.Ref().get());
    for (const Node& a : n.args) Walk(a, fn);
}

template <class Fn>
void WalkMut(Node& n, Fn& fn) {
    if (n.kind == NodeKind::Ref) {
        Reference r = n.Ref();
        fn(r);
        n.SetRef(r);
    }
    for (Node& a : n.args) WalkMut(a, fn);
}

// Moves a formula from `from` to `to` while fn(Reference&) adjusts each of its references in
// absolute positions. The result holds the references stored for `to`; f itself when every
// stored reference comes out the same.
template <class Fn>
FormulaPtr Transform(const FormulaPtr& f, const CellPos& from, const CellPos& to, Fn fn) {
    if (!f) return f;
    auto adjusted = [&](const Reference& r) {
        Reference a = AbsoluteAt(r, from);
        fn(a);
        return RelativeAt(a, to);
    };
    bool any = false;
    auto probe = [&](const Reference& r) {
        if (!any) any = !(adjusted(r) == r);
    };
    Walk(f->root, probe);
    if (!any) return f;
    Formula copy = *f;
    auto apply = [&](Reference& r) { r = adjusted(r); };
    WalkMut(copy.root, apply);
    return FormulaPtr::Make(std::move(copy));
}

// fn(Reference&) adjusts a stored reference in place (no position involved) and says
// whether it changed.
template <class Fn>
FormulaPtr TransformStored(const FormulaPtr& f, Fn fn) {
    if (!f) return f;
    bool any = false;
    auto probe = [&](const Reference& r) {
        if (any) return;
        Reference c = r;
        any = fn(c);
    };
    Walk(f->root, probe);
    if (!any) return f;
    Formula copy = *f;
    auto apply = [&](Reference& r) { fn(r); };
    WalkMut(copy.root, apply);
    return FormulaPtr::Make(std::move(copy));
}

// Keeps row1 <= row2 and col1 <= col2, each corner with its own $ flags.
void Normalise(Reference& r) {
    if (r.row1 > r.row2) std::swap(r.row1, r.row2), std::swap(r.absRow1, r.absRow2);
    if (r.col1 > r.col2) std::swap(r.col1, r.col2), std::swap(r.absCol1, r.absCol2);
}

using detail::OnSheet;
bool OnSheet(const Reference& r) { return OnSheet(r.row1, r.col1, r.row2, r.col2); }

bool Invalidate(Reference& r) {
    r.invalid = true;
    return true;
}

// Insert (count > 0) or delete (count < 0) of lines start.. on the span [p1, p2].
// Returns false when the span lies wholly in deleted lines.
bool ShiftSpan(int& p1, int& p2, int start, int count, int max) {
    if (count > 0) {
        if (p1 >= start) p1 += count, p2 += count;
        else if (p2 >= start) p2 += count;
        if (p1 > max) return false;
        p2 = std::min(p2, max);
        return true;
    }
    int n = -count, end = start + n - 1;
    if (p2 < start) return true;
    if (p1 > end) {
        p1 -= n, p2 -= n;
        return true;
    }
    if (p1 >= start && p2 <= end) return false;
    int np1 = p1 < start ? p1 : start;
    int np2 = p2 > end ? p2 - n : start - 1;
    p1 = np1, p2 = np2;
    return true;
}

using detail::RelCol1;
using detail::RelCol2;
using detail::RelRow1;
using detail::RelRow2;

}  // namespace

Reference AbsoluteAt(const Reference& stored, const CellPos& at) {
    Reference r = stored;
    if (r.invalid) return r;
    if (RelRow1(r)) r.row1 += at.row;
    if (RelRow2(r)) r.row2 += at.row;
    if (RelCol1(r)) r.col1 += at.col;
    if (RelCol2(r)) r.col2 += at.col;
    if (!OnSheet(r)) {
        // Only a damaged or misplaced formula gets here: it reads as #REF!.
        r = stored;
        r.invalid = true;
        return r;
    }
    Normalise(r);
    return r;
}

bool AbsoluteCorners(const Reference& stored, const CellPos& at, int& row1, int& col1, int& row2, int& col2) {
    return detail::CornersAt(stored, at, row1, col1, row2, col2);
}

Reference RelativeAt(const Reference& absolute, const CellPos& at) {
    Reference r = absolute;
    if (r.invalid) {
        // Where it pointed no longer matters: every #REF! of a column reads the same.
        r.row1 = r.col1 = r.row2 = r.col2 = 0;
        return r;
    }
    if (RelRow1(r)) r.row1 -= at.row;
    if (RelRow2(r)) r.row2 -= at.row;
    if (RelCol1(r)) r.col1 -= at.col;
    if (RelCol2(r)) r.col2 -= at.col;
    return r;
}

void VisitReferences(const Formula& f, const CellPos& at, const std::function<void(const Reference&)>& fn) {
    auto call = [&fn, &at](const Reference& r) { fn(AbsoluteAt(r, at)); };
    Walk(f.root, call);
}

bool FitsAt(const Formula& f, const CellPos& at) {
    bool fits = true;
    // Asked for every formula cell a book reads, on several threads at once: the corners
    // alone, as a copy of the reference would count its shared sheet text up and down.
    auto check = [&](const Reference& r) {
        int row1, col1, row2, col2;
        if (fits && !r.invalid) fits = detail::CornersAt(r, at, row1, col1, row2, col2);
    };
    Walk(f.root, check);
    return fits;
}

namespace {

// A copied reference: its relative parts move; pushed off the sheet it becomes #REF!.
bool MoveCopied(Reference& r, int dRow, int dCol) {
    if (r.invalid) return false;
    Reference before = r;
    if (!r.wholeColumns) {
        if (!r.absRow1) r.row1 += dRow;
        if (!r.absRow2) r.row2 += dRow;
    }
    if (!r.wholeRows) {
        if (!r.absCol1) r.col1 += dCol;
        if (!r.absCol2) r.col2 += dCol;
    }
    if (!OnSheet(r)) {
        r = before;
        return Invalidate(r);
    }
    Normalise(r);
    return r.row1 != before.row1 || r.row2 != before.row2 || r.col1 != before.col1 ||
           r.col2 != before.col2;
}

// Whether copying leaves a stored reference as it is: so it does when the reference lies on
// the sheet, top-left first, both where it comes from and where it goes. Corners only: a copy
// of the reference would count its shared sheet text up and down, and a fill copies every
// formula of a line.
bool StaysAsStored(const Reference& r, const CellPos& from, const CellPos& to) {
    if (r.invalid) return false;
    auto fits = [&r](const CellPos& at) {
        const int row1 = r.row1 + (RelRow1(r) ? at.row : 0), row2 = r.row2 + (RelRow2(r) ? at.row : 0);
        const int col1 = r.col1 + (RelCol1(r) ? at.col : 0), col2 = r.col2 + (RelCol2(r) ? at.col : 0);
        return OnSheet(row1, col1, row2, col2) && row1 <= row2 && col1 <= col2;
    };
    return fits(from) && fits(to);
}

}  // namespace

FormulaPtr Offset(const FormulaPtr& f, const CellPos& from, const CellPos& to) {
    const int dRow = to.row - from.row, dCol = to.col - from.col;
    if ((dRow == 0 && dCol == 0) || !f) return f;
    bool same = true;
    auto check = [&](const Reference& r) {
        if (same) same = StaysAsStored(r, from, to);
    };
    Walk(f->root, check);
    if (same) return f;
    return Transform(f, from, to, [dRow, dCol](Reference& r) { MoveCopied(r, dRow, dCol); });
}

FormulaPtr ApplyShift(const FormulaPtr& f, const CellPos& from, const CellPos& to, const Shift& s) {
    // Other books' sheets are not ours to track.
    const bool ours = s.count != 0 && s.book == 0;
    if (!ours && from.row == to.row && from.col == to.col) return f;
    const int formulaSheet = from.sheet;
    return Transform(f, from, to, [formulaSheet, ours, &s](Reference& r) {
        if (!ours) return false;
        if (r.invalid || r.book != 0 || r.sheet < 0) return false;
        if ((r.sheet == 0 ? formulaSheet : r.sheet) != s.sheet) return false;
        // Main axis: the lines that move; other axis: the band that moves with them.
        bool rows = s.rows;
        if (rows ? r.wholeColumns : r.wholeRows) return false;
        int o1 = rows ? r.col1 : r.row1, o2 = rows ? r.col2 : r.row2;
        if (o1 < s.otherFrom || o2 > s.otherTo) return false;
        int& p1 = rows ? r.row1 : r.col1;
        int& p2 = rows ? r.row2 : r.col2;
        int b1 = p1, b2 = p2;
        if (!ShiftSpan(p1, p2, s.start, s.count, rows ? kMaxRows : kMaxCols)) {
            p1 = b1, p2 = b2;
            return Invalidate(r);
        }
        return p1 != b1 || p2 != b2;
    });
}

FormulaPtr ApplyMove(const FormulaPtr& f, const CellPos& from, const CellPos& to, const Move& m) {
    const bool ours = (m.dRow != 0 || m.dCol != 0) && m.book == 0;
    if (!ours && from.row == to.row && from.col == to.col) return f;
    const int formulaSheet = from.sheet;
    return Transform(f, from, to, [formulaSheet, ours, &m](Reference& r) {
        if (!ours) return false;
        if (r.invalid || r.book != 0 || r.sheet < 0) return false;
        if ((r.sheet == 0 ? formulaSheet : r.sheet) != m.sheet) return false;
        if (r.row1 < m.row1 || r.row2 > m.row2 || r.col1 < m.col1 || r.col2 > m.col2) return false;
        if ((r.wholeColumns && m.dRow != 0) || (r.wholeRows && m.dCol != 0)) return false;
        Reference before = r;
        r.row1 += m.dRow, r.row2 += m.dRow, r.col1 += m.dCol, r.col2 += m.dCol;
        if (!OnSheet(r)) {
            r = before;
            return Invalidate(r);
        }
        return true;
    });
}

FormulaPtr RenumberSheets(const FormulaPtr& f, int formulaSheet, const std::vector<int>& newIndex) {
    (void)formulaSheet;  // references to the formula's own sheet (sheet 0) move with it
    // Sheet numbers are no part of a reference's relative form: no position is involved.
    return TransformStored(f, [&newIndex](Reference& r) {
        if (r.invalid || r.book != 0 || r.sheet <= 0 || std::size_t(r.sheet) >= newIndex.size()) return false;
        int n = newIndex[std::size_t(r.sheet)];
        if (n == r.sheet) return false;
        if (n <= 0) {
            r.invalid = true;
            r = RelativeAt(r, {});  // an invalid reference keeps no position
            return true;
        }
        r.sheet = n;
        return true;
    });
}

}  // namespace corvanel::formula
