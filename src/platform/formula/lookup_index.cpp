#include "platform/formula/lookup_index.h"

#include <algorithm>
#include <bit>

#include "platform/formula/corners.h"
#include "platform/formula/criteria.h"
#include "platform/formula/eval.h"
#include "platform/formula/textutil.h"

namespace corvanel::formula {

namespace {

enum Tag : std::uint64_t { kNumber = 1, kText, kBool, kError };

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t Key(Tag tag, std::uint64_t payload) {
    const std::uint64_t k = SplitMix(payload ^ SplitMix(tag));
    return k == FlatMap64::kEmpty ? k - 1 : k;  // ~0 marks a free slot
}

// Numbers equal to 15 digits (ApproxEqual: within 2^-48 of each other) lie fewer than 32
// representable doubles apart, so in the same run of 64 or in the neighbouring one.
std::uint64_t Granule(double x) {
    if (x == 0) x = 0;  // -0 files as 0
    return std::bit_cast<std::uint64_t>(x) >> 6;
}

}  // namespace

std::uint64_t FileKey(const Value& v) {
    switch (v.kind) {
    case ValueKind::Number: return Key(kNumber, Granule(v.number));
    case ValueKind::Text: {
        // Text spelling a number files with the number: an equality criterion matches both.
        double n;
        if (TextNumber(v.text, n)) return Key(kNumber, Granule(n));
        return Key(kText, FoldedHash(v.text));
    }
    case ValueKind::Bool: return Key(kBool, v.boolean ? 1 : 0);
    case ValueKind::Error: return Key(kError, std::uint64_t(v.error));
    case ValueKind::Empty: break;
    }
    return Key(kError, ~std::uint64_t(0));
}

int ProbeKeys(const Value& v, std::uint64_t keys[3]) {
    if (v.IsEmpty()) return 0;
    double n = v.number;
    if (!v.IsNumber() && !(v.IsText() && TextNumber(v.text, n))) {
        keys[0] = FileKey(v);
        return 1;
    }
    const std::uint64_t g = Granule(n);
    keys[0] = Key(kNumber, g - 1);
    keys[1] = Key(kNumber, g);
    keys[2] = Key(kNumber, g + 1);
    return 3;
}

// ---- ExactIndex -----------------------------------------------------------------------

void ExactIndex::Add(const Value& v, std::uint32_t pos) {
    if (!v.IsEmpty()) pending_.emplace_back(FileKey(v), pos);
}

void ExactIndex::Finish() {
    auto byPosition = [](const auto& a, const auto& b) { return a.second < b.second; };
    if (!std::is_sorted(pending_.begin(), pending_.end(), byPosition))
        std::sort(pending_.begin(), pending_.end(), byPosition);
    groups_.Clear();
    start_.clear();
    std::vector<std::uint32_t> groupOf(pending_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const std::uint32_t fresh = std::uint32_t(start_.size());
        const std::uint32_t g = groups_.Get(pending_[i].first, fresh);
        if (g == fresh) start_.push_back(0);
        ++start_[g];
        groupOf[i] = g;
    }
    // Counts to starts, then each group's positions in the order they came.
    std::uint32_t total = 0;
    for (std::uint32_t& s : start_) {
        const std::uint32_t count = s;
        s = total;
        total += count;
    }
    start_.push_back(total);
    positions_.resize(total);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < pending_.size(); ++i) positions_[next[groupOf[i]]++] = pending_[i].second;
    pending_.clear();
    pending_.shrink_to_fit();
}

void ExactIndex::Candidates(const Value& x, std::vector<std::uint32_t>& out) const {
    std::uint64_t keys[3];
    const int n = ProbeKeys(x, keys);
    const std::size_t before = out.size();
    int lists = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t* g = groups_.Find(keys[i]);
        if (!g) continue;
        out.insert(out.end(), positions_.begin() + start_[*g], positions_.begin() + start_[*g + 1]);
        ++lists;
    }
    if (lists > 1) std::sort(out.begin() + std::ptrdiff_t(before), out.end());
}

const ExactIndex* IndexFor(EvalContext& ctx, const Area& a) {
    // Below this a scan costs less than keeping an index.
    constexpr double kMinCells = 32;
    if (a.Size() < kMinCells) return nullptr;
    return ctx.LookupIndex(a.book, a.sheet, a.row1, a.col1, a.row2, a.col2);
}

// ---- keyed SUMIFs ---------------------------------------------------------------------

namespace {

bool Literal(const Node& n, Value& out) {
    switch (n.kind) {
    case NodeKind::Number: out = Value::Number(n.Number()); return true;
    case NodeKind::Text: out = Value::Text(n.Text()); return true;
    case NodeKind::Bool: out = Value::Bool(n.boolean); return true;
    case NodeKind::Error: out = Value::Error(n.error); return true;
    default: return false;
    }
}

// SUMIF(crit, criterion, sum): the area it adds up has the criteria area's shape from the
// sum area's top-left, whatever the size written. Keyed when the criterion is a constant
// equality and both areas are in this book.
bool AsSumIf(const Node& n, const CellPos& at, KeyedSum& out, bool& keyed) {
    static const int kSumIf = FindFunction("SUMIF");
    if (n.kind != NodeKind::Function || n.function != kSumIf || n.args.size() != 3) return false;
    const Node& critNode = Evaluator::Unwrap(n.args[0]);
    const Node& sumNode = Evaluator::Unwrap(n.args[2]);
    if (critNode.kind != NodeKind::Ref || sumNode.kind != NodeKind::Ref) return false;
    const Reference crit = AbsoluteAt(critNode.Ref(), at), sum = AbsoluteAt(sumNode.Ref(), at);
    if (crit.invalid || sum.invalid) return false;
    out.crit = crit;
    out.sum = sum;
    out.sum.row2 = std::min(out.sum.row1 + crit.row2 - crit.row1, kMaxRows);
    out.sum.col2 = std::min(out.sum.col1 + crit.col2 - crit.col1, kMaxCols);
    keyed = false;
    Value v;
    if (crit.book != 0 || sum.book != 0 || !Literal(n.args[1], v)) return true;
    const Criterion c(v);
    if (const Value* operand = c.EqualityOperand()) {
        out.key = FileKey(*operand);
        keyed = true;
    }
    return true;
}

void Walk(const Node& n, const CellPos& at, const std::function<void(const ReadArea&)>& onArea,
          const std::function<void(const KeyedSum&)>& onKeyed) {
    if (n.kind == NodeKind::Ref) {
        // The corners alone: a copy of the reference would count its shared sheet text up
        // and down, and every formula of a book is walked when its order is made.
        const Reference& r = n.Ref();
        ReadArea a{r.book, r.sheet, 0, 0, 0, 0};
        if (detail::CornersAt(r, at, a.row1, a.col1, a.row2, a.col2)) onArea(a);
        return;
    }
    KeyedSum k;
    bool keyed;
    if (AsSumIf(n, at, k, keyed)) {
        onArea(ReadAreaOf(k.crit));
        if (keyed) {
            onKeyed(k);
        } else {
            onArea(ReadAreaOf(k.sum));
            Walk(n.args[1], at, onArea, onKeyed);
        }
        return;
    }
    for (const Node& a : n.args) Walk(a, at, onArea, onKeyed);
}

}  // namespace

void VisitReads(const Formula& f, const CellPos& at, const std::function<void(const ReadArea&)>& onArea,
                const std::function<void(const KeyedSum&)>& onKeyed) {
    Walk(f.root, at, onArea, onKeyed);
}

}  // namespace corvanel::formula
