// Binary form of a compiled formula, for saved books:
//   byte 2 (format version), then the root node. A node is its kind byte and then:
//   Number: 8-byte IEEE double, little-endian; Text: varint length + UTF-8 bytes;
//   Bool, Error: one byte; Ref: flag byte, varint book, zigzag sheet, zigzags row1 col1
//   row2 col2 as the formula holds them (relative parts are offsets from its cell, see
//   Reference; an invalid reference's are 0), varint length + sheet text; Function: name
//   as Text, varint argument count, the arguments; operators: their operands. Functions
//   are stored by name so that the table can grow between versions.
//   Version 1 (read only) stored every row and column as a position, in varints.
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/formula/functions.h"

namespace corvanel::formula {

namespace {

constexpr unsigned char kVersion = 2;
constexpr unsigned char kVersionAbsolute = 1;
// Bounds the recursion of ReadNode, so that deeply nested data ends in an error and not in an
// exhausted stack.
constexpr int kMaxDepth = 1100;

// These bits are part of the saved form: changing one would make books already written read
// differently.
enum RefFlag : unsigned char {
    kAbsRow1 = 1, kAbsCol1 = 2, kAbsRow2 = 4, kAbsCol2 = 8,
    kIsArea = 16, kWholeColumns = 32, kWholeRows = 64, kInvalid = 128
};

// How many child nodes follow a node of this kind. -1 means that the data itself holds the count.
// A kind not listed here counts as a binary operator, so a new leaf or unary kind must be added or
// the reader takes the wrong number of nodes.
int OperandCount(NodeKind k) {
    switch (k) {
    case NodeKind::Number: case NodeKind::Text: case NodeKind::Bool: case NodeKind::Error:
    case NodeKind::Ref: case NodeKind::Missing: return 0;
    case NodeKind::Negate: case NodeKind::Plus: case NodeKind::Percent: case NodeKind::Paren: return 1;
    case NodeKind::Function: return -1;
    default: return 2;
    }
}

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void PutVarint(std::string& out, unsigned long long v) {
    while (v >= 0x80) {
        out += char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

// Interleaves the signs so that small offsets stay short: 0, -1, 1, -2 become 0, 1, 2, 3. Widening
// before the negation keeps the lowest int from overflowing.
void PutZigzag(std::string& out, int v) {
    PutVarint(out, v >= 0 ? 2ull * unsigned(v) : 2ull * unsigned(-(long long)v) - 1);
}

void PutText(std::string& out, const std::string& s) {
    PutVarint(out, s.size());
    out += s;
}

void EncodeNode(const Node& n, std::string& out) {
    // The enum's value goes into the data as it is, so renumbering NodeKind would change the
    // meaning of saved formulas.
    out += char(n.kind);
    switch (n.kind) {
    case NodeKind::Number: {
        auto bits = std::bit_cast<unsigned long long>(n.Number());
        // Shifting the bits out makes the byte order the same on every machine.
        for (int i = 0; i < 8; ++i) out += char((bits >> (8 * i)) & 0xFF);
        return;
    }
    case NodeKind::Text: PutText(out, n.Text()); return;
    case NodeKind::Bool: out += char(n.boolean ? 1 : 0); return;
    case NodeKind::Error: out += char(n.error); return;
    case NodeKind::Ref: {
        const Reference& r = n.Ref();
        unsigned char flags = (r.absRow1 ? kAbsRow1 : 0) | (r.absCol1 ? kAbsCol1 : 0) |
                              (r.absRow2 ? kAbsRow2 : 0) | (r.absCol2 ? kAbsCol2 : 0) |
                              (r.isArea ? kIsArea : 0) | (r.wholeColumns ? kWholeColumns : 0) |
                              (r.wholeRows ? kWholeRows : 0) | (r.invalid ? kInvalid : 0);
        out += char(flags);
        PutVarint(out, unsigned(r.book));
        PutZigzag(out, r.sheet);
        PutZigzag(out, r.row1);
        PutZigzag(out, r.col1);
        PutZigzag(out, r.row2);
        PutZigzag(out, r.col2);
        PutText(out, r.sheetText);
        return;
    }
    case NodeKind::Function:
        PutVarint(out, FunctionName(n).size());
        out += FunctionName(n);
        PutVarint(out, n.args.size());
        break;
    default: break;
    }
    // Operators write no operand count, so their args must match OperandCount or the reader would
    // lose its place. Leaf kinds with a payload have returned above.
    for (const Node& a : n.args) EncodeNode(a, out);
}

// A cursor over the bytes that throws on damaged data. Decode sets pool and version before the
// first node is read, as both steer how references and texts are taken in.
class Reader {
public:
    Reader(const char* data, std::size_t size, const CellPos& at)
        : p_(reinterpret_cast<const unsigned char*>(data)), size_(size), at_(at) {}

    [[noreturn]] static void Fail(const char* what) {
        throw std::runtime_error(std::string("Damaged formula data: ") + what);
    }
    unsigned char Byte() {
        if (pos_ >= size_) Fail("unexpected end");
        return p_[pos_++];
    }
    unsigned long long Varint() {
        unsigned long long v = 0;
        // Ten bytes at most, with shifts 0 to 63; a tenth byte that still asks for more is
        // refused.
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned char b = Byte();
            v |= (unsigned long long)(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("bad number");
    }
    int Int(long long lo, long long hi) {
        unsigned long long v = Varint();
        // The upper bound is tested unsigned first, so a huge v is refused before the cast could
        // turn it negative.
        if (v > (unsigned long long)hi || (long long)v < lo) Fail("value out of range");
        return int(v);
    }
    std::string Text() {
        unsigned long long n = Varint();
        // Compared with what is left, since pos_ + n could wrap round for a huge n; pos_ never
        // passes size_, so the subtraction cannot.
        if (n > size_ - pos_) Fail("text past the end");
        std::string s(reinterpret_cast<const char*>(p_ + pos_), std::size_t(n));
        pos_ += std::size_t(n);
        return s;
    }
    // A text as the pool shares it, when there is one.
    RareText SharedText() {
        if (!pool) return RareText(Text());
        unsigned long long n = Varint();
        if (n > size_ - pos_) Fail("text past the end");
        std::string_view s(reinterpret_cast<const char*>(p_ + pos_), std::size_t(n));
        pos_ += std::size_t(n);
        return pool->ShareText(s);
    }
    int Zigzag(int lo, int hi) {
        unsigned long long z = Varint();
        if (z > (1ull << 32)) Fail("value out of range");
        // Undoes PutZigzag: odd values are negative, so 5 gives -3 and 6 gives 3. The bound above
        // keeps the result well inside long long before the range check.
        long long v = (z & 1) ? -(long long)((z + 1) / 2) : (long long)(z / 2);
        if (v < lo || v > hi) Fail("value out of range");
        return int(v);
    }
    std::size_t Remaining() const { return size_ - pos_; }
    unsigned char version = kVersion;
    RefPool* pool = nullptr;
    std::size_t Used() const { return pos_; }

    // Reads the kind byte, then that kind's own data, then the children in order, each one level
    // deeper. isVolatile is one flag for the whole tree: a call sets it, none clears it.
    void ReadNode(Node& n, int depth, bool& isVolatile) {
        if (depth > kMaxDepth) Fail("nested too deeply");
        unsigned char k = Byte();
        // Takes Paren to be the highest kind; a kind added after it would be refused until this
        // bound moves.
        if (k > static_cast<unsigned char>(NodeKind::Paren)) Fail("unknown node");
        n.kind = NodeKind(k);
        switch (n.kind) {
        case NodeKind::Number: {
            unsigned long long bits = 0;
            for (int i = 0; i < 8; ++i) bits |= (unsigned long long)Byte() << (8 * i);
            const double number = std::bit_cast<double>(bits);
            // NaN differs from itself, and infinity minus infinity is NaN, so both are refused.
            if (number != number || number - number != 0) Fail("number not finite");
            n.SetNumber(number);
            break;
        }
        case NodeKind::Text: n.SetText(SharedText()); break;
        case NodeKind::Bool: {
            unsigned char b = Byte();
            if (b > 1) Fail("bad boolean");
            n.boolean = b == 1;
            break;
        }
        case NodeKind::Error: {
            unsigned char e = Byte();
            if (e < 1 || e > static_cast<unsigned char>(ErrorCode::Circular)) Fail("bad error value");
            n.error = ErrorCode(e);
            break;
        }
        case NodeKind::Ref: {
            Reference r;
            ReadRef(r);
            n.SetRef(pool ? pool->Share(r) : SharedRef(r));
            break;
        }
        default: break;
        }
        int count = OperandCount(n.kind);
        if (n.kind == NodeKind::Function) {
            const std::string name = Text();
            n.function = FindFunction(name);
            // A function not in the table keeps its name as text, and the formula still loads; its
            // argument count cannot be checked against a definition.
            if (n.function < 0) n.SetText(pool ? pool->ShareText(name) : RareText(name));  // known: its index names it
            unsigned long long argc = Varint();
            // Every argument takes at least its kind byte, so a count above the bytes left is
            // damage. Checking before the resize keeps a bad count from allocating nodes.
            if (argc > 255 || argc > Remaining()) Fail("bad argument count");
            count = int(argc);
            if (n.function >= 0) {
                const FunctionDef& d = FunctionDefs()[std::size_t(n.function)];
                if (count < d.minArgs || (d.maxArgs >= 0 && count > d.maxArgs)) Fail("wrong argument count");
                if (d.isVolatile) isVolatile = true;
            }
        }
        n.args.resize(std::size_t(count));
        for (Node& a : n.args) ReadNode(a, depth + 1, isVolatile);
    }

    void ReadRef(Reference& r) {
        unsigned char flags = Byte();
        r.absRow1 = flags & kAbsRow1, r.absCol1 = flags & kAbsCol1;
        r.absRow2 = flags & kAbsRow2, r.absCol2 = flags & kAbsCol2;
        r.isArea = flags & kIsArea, r.wholeColumns = flags & kWholeColumns;
        r.wholeRows = flags & kWholeRows, r.invalid = flags & kInvalid;
        r.book = Int(0, 1 << 20);
        if (version != kVersionAbsolute) {
            r.sheet = Zigzag(-1, 1 << 20);
            // A relative part is an offset within the sheet's size either way.
            r.row1 = Zigzag(-kMaxRows, kMaxRows);
            r.col1 = Zigzag(-kMaxCols, kMaxCols);
            r.row2 = Zigzag(-kMaxRows, kMaxRows);
            r.col2 = Zigzag(-kMaxCols, kMaxCols);
            // A single cell is stored with both corners, which must agree.
            if (!r.isArea && (r.row1 != r.row2 || r.col1 != r.col2)) Fail("bad cell");
            r.sheetText = SharedText();
            return;
        }
        unsigned long long z = Varint();
        if (z > (1u << 21)) Fail("bad sheet");
        r.sheet = (z & 1) ? -int((z + 1) / 2) : int(z / 2);
        if (r.sheet < -1) Fail("bad sheet");
        r.row1 = Int(1, kMaxRows);
        r.col1 = Int(1, kMaxCols);
        r.row2 = Int(1, kMaxRows);
        r.col2 = Int(1, kMaxCols);
        if (r.row1 > r.row2 || r.col1 > r.col2) Fail("bad area");
        if (!r.isArea && (r.row1 != r.row2 || r.col1 != r.col2)) Fail("bad cell");
        r.sheetText = SharedText();
        // The checks above need positions, so the change to offsets comes last: a relative row 5
        // in a formula at row 7 becomes -2.
        r = RelativeAt(r, at_);
    }

private:
    const unsigned char* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    CellPos at_;
};

}  // namespace

const Reference& SharedRef::None() {
    static const Reference none;
    return none;
}

const RareText& Node::NoText() {
    static const RareText none;
    return none;
}

const SharedRef& Node::NoRef() {
    static const SharedRef none;
    return none;
}

struct RefPool::Impl {
    // Covers the sheet text, the numbers and the flags, so that references differing only in their
    // $ signs seldom collide.
    struct Hash {
        std::size_t operator()(const Reference& r) const {
            std::size_t h = std::hash<std::string_view>()(r.sheetText);
            for (int v : {r.book, r.sheet, r.row1, r.col1, r.row2, r.col2})
                h = h * 1000003u ^ std::size_t(unsigned(v));
            const unsigned flags = r.absRow1 | r.absCol1 << 1 | r.absRow2 << 2 | r.absCol2 << 3 |
                                   r.isArea << 4 | r.wholeColumns << 5 | r.wholeRows << 6 | r.invalid << 7;
            return h * 1000003u ^ flags;
        }
    };
    std::unordered_map<Reference, SharedRef, Hash> shared;
    std::unordered_map<std::string_view, RareText> texts;  // keys view their values
};

RefPool::RefPool() : impl_(std::make_unique<Impl>()) {}
RefPool::~RefPool() = default;

SharedRef RefPool::Share(const Reference& r) {
    // One lookup serves both cases; the shared copy is built only when the reference is new.
    auto [it, added] = impl_->shared.try_emplace(r);
    if (added) it->second = SharedRef(r);
    return it->second;
}

RareText RefPool::ShareText(std::string_view text) {
    if (text.empty()) return {};
    if (auto it = impl_->texts.find(text); it != impl_->texts.end()) return it->second;
    RareText shared{text};
    // The key views the characters of shared while the map holds a copy of it, so this relies on
    // copies of a RareText sharing one string.
    impl_->texts.emplace(std::string_view(shared.str()), shared);
    return shared;
}

void Encode(const Formula& f, std::string& out) {
    out += char(kVersion);
    EncodeNode(f.root, out);
}

// Reads one formula from the front of data and sets used to the bytes it took, so other data may
// follow. When the data is damaged it throws and leaves used alone.
FormulaPtr Decode(const char* data, std::size_t size, std::size_t& used, const CellPos& at,
                  RefPool* pool) {
    Reader in(data, size, at);
    in.pool = pool;
    in.version = in.Byte();
    if (in.version != kVersion && in.version != kVersionAbsolute) Reader::Fail("unknown version");
    Formula f;
    bool isVolatile = false;
    in.ReadNode(f.root, 0, isVolatile);
    // Not stored in the data but worked out from the function table on each read, so it follows
    // the table's present definitions.
    f.isVolatile = isVolatile;
    used = in.Used();
    return FormulaPtr::Make(std::move(f));
}

namespace {

// The kept trees, by their bytes, in shards locked apart: the books of a run are read on
// several threads at once.
class KeptTrees {
public:
    FormulaPtr Find(std::string_view bytes, std::size_t hash) {
        // Find and Keep must be given the same hash for the same bytes, or a kept tree would be
        // sought in the wrong shard.
        Shard& s = shards_[hash % kShards];
        std::shared_lock<std::shared_mutex> lock(s.mutex);
        auto it = s.trees.find(bytes);
        return it == s.trees.end() ? FormulaPtr() : it->second;
    }
    // The tree kept for bytes: f, or one kept meanwhile by another thread.
    FormulaPtr Keep(std::string_view bytes, std::size_t hash, FormulaPtr f) {
        Shard& s = shards_[hash % kShards];
        std::unique_lock<std::shared_mutex> lock(s.mutex);
        made_.fetch_add(1, std::memory_order_relaxed);
        // Bounded: a shard that fills up starts again.
        if (s.trees.size() >= kPerShard) s.trees.clear();
        // An entry already there wins and f is dropped, so threads that decoded the same bytes at
        // once end up with one tree.
        return s.trees.try_emplace(std::string(bytes), std::move(f)).first->second;
    }
    std::size_t Made() const { return made_.load(std::memory_order_relaxed); }

private:
    static constexpr std::size_t kShards = 16, kPerShard = 4096;
    // With is_transparent and equal_to<>, Find can look up a string_view without building a string
    // for it.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct Shard {
        // Threads reading books of the same templates ask for the same trees at the same
        // moment: finding one must not wait for another thread's finding.
        std::shared_mutex mutex;
        std::unordered_map<std::string, FormulaPtr, Hash, std::equal_to<>> trees;
    };
    Shard shards_[kShards];
    std::atomic<std::size_t> made_{0};
};

KeptTrees& Kept() {
    static KeptTrees* kept = new KeptTrees;  // never destroyed: books may outlive statics
    return *kept;
}

FormulaPtr DecodeWhole(std::string_view bytes, const CellPos& at, RefPool* pool) {
    std::size_t used = 0;
    FormulaPtr f = Decode(bytes.data(), bytes.size(), used, at, pool);
    // Here the bytes must be exactly one formula, so anything left over counts as damage.
    if (used != bytes.size()) Reader::Fail("bytes after the formula");
    return f;
}

}  // namespace

FormulaPtr DecodeShared(std::string_view bytes, const CellPos& at, RefPool* pool) {
    // The older, absolute form depends on where the formula stands.
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != kVersion) return DecodeWhole(bytes, at, pool);
    const std::size_t hash = std::hash<std::string_view>()(bytes);
    if (FormulaPtr kept = Kept().Find(bytes, hash)) return kept;
    // Decoding runs outside the locks, so two threads may both do it and Keep settles which tree
    // stays. Damaged bytes throw before Keep is reached and leave nothing behind.
    return Kept().Keep(bytes, hash, DecodeWhole(bytes, at, pool));
}

// Counts the calls of Keep, not the trees now held: it does not fall when a shard is cleared, and
// it also counts a tree dropped for an earlier one.
std::size_t TreesKeptSoFar() { return Kept().Made(); }

}  // namespace corvanel::formula
