#pragma once
// The formula engine: parse formula text into a compiled, immutable tree, print it back,
// evaluate it against a context, and adjust its references when cells move.
// Knows nothing of how a book stores its cells.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/shared_const.h"
#include "platform/value.h"

namespace corvanel::formula {

constexpr int kMaxRows = 16384;
constexpr int kMaxCols = 256;

// A cell position: sheet index, row and column, all counted from 1.
struct CellPos {
    int sheet = 1;
    int row = 1;
    int col = 1;
};

// Text a formula node seldom holds (a literal, an external sheet's name): empty, it costs a
// pointer rather than a whole std::string in every node. Immutable and shared by its copies,
// so the many references to one external sheet hold its name once.
class RareText {
public:
    RareText() = default;
    RareText(std::string s) { Assign(std::move(s)); }
    RareText(std::string_view s) { Assign(std::string(s)); }
    RareText(const char* s) { Assign(std::string(s)); }
    RareText& operator=(std::string s) {
        Assign(std::move(s));
        return *this;
    }

    const std::string& str() const { return p_.get() ? *p_.get() : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return !p_.get(); }
    void clear() { p_ = {}; }
    // The characters themselves, for a value that shares them (null when empty).
    const SharedConst<std::string>& Shared() const { return p_; }
    std::size_t size() const { return str().size(); }
    bool operator==(const RareText& o) const { return p_.SameAs(o.p_) || str() == o.str(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    void Assign(std::string s) {
        if (s.empty()) p_ = {};
        else p_ = SharedConst<std::string>(std::move(s));
    }
    SharedConst<std::string> p_;  // null when empty
};

// One reference inside a formula (a cell, or a rectangular area). As a formula holds it, its
// relative parts (no $, and not the spanned rows of whole columns or the spanned columns of
// whole rows) are offsets from the formula's own cell and its absolute parts are positions,
// so that every cell of a filled column can share one tree. AbsoluteAt gives the positions
// at a cell: then row1/col1 is the top-left corner. The $ flags say which parts stay put
// when the formula is copied.
struct Reference {
    int book = 0;            // 0: the formula's own book; k > 0: external book k (see SheetNames)
    int sheet = 0;           // 0: the formula's own sheet (no sheet named); else a sheet index;
                             // -1: a sheet name the book does not have (sheetText; #REF!).
                             // For an external book sheet is 0 and sheetText names the sheet.
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool absRow1 = false, absCol1 = false, absRow2 = false, absCol2 = false;
    bool isArea = false;     // written as a range (A1:B2, $G:$G, 3:5) rather than one cell
    bool wholeColumns = false;  // written as A:C
    bool wholeRows = false;     // written as 3:5
    bool invalid = false;       // #REF!: the cells it pointed to were deleted or pushed out
    RareText sheetText;         // for an external book: the sheet name as written

    bool operator==(const Reference&) const = default;
};

// A node's reference, held out of line: most nodes hold none, and a book's formulas read the
// same few areas over and over, so a reader shares one copy among equal ones (RefPool).
// Copies share it; the count is atomic since formulas pass between threads. Immutable: a
// change assigns a new one.
class SharedRef {
public:
    SharedRef() = default;
    SharedRef(const Reference& r) : p_(r) {}
    SharedRef& operator=(const Reference& r) { return *this = SharedRef(r); }

    const Reference& get() const { return p_.get() ? *p_.get() : None(); }
    operator const Reference&() const { return get(); }
    const Reference* operator->() const { return &get(); }
    bool operator==(const SharedRef& o) const { return p_.SameAs(o.p_) || get() == o.get(); }

private:
    static const Reference& None();
    SharedConst<Reference> p_;
};

// Equal references read into one book, shared: the pool hands out one SharedRef for each.
class RefPool {
public:
    RefPool();
    ~RefPool();
    RefPool(const RefPool&) = delete;
    RefPool& operator=(const RefPool&) = delete;
    SharedRef Share(const Reference& r);
    // Equal texts (literals, external sheet names) share one copy too.
    RareText ShareText(std::string_view text);
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The reference of a formula standing at `at`, in positions of its sheet, top-left first.
// A part that would lie off the sheet makes it invalid (#REF!).
Reference AbsoluteAt(const Reference& stored, const CellPos& at);
// The corners AbsoluteAt gives, without a copy of the reference (whose sheet text is shared
// between threads, so each copy is an atomic count): false when it reads as #REF!.
bool AbsoluteCorners(const Reference& stored, const CellPos& at, int& row1, int& col1, int& row2, int& col2);
// The stored form of an absolute reference for a formula standing at `at`.
Reference RelativeAt(const Reference& absolute, const CellPos& at);

enum class NodeKind : unsigned char {
    Number, Text, Bool, Error, Ref, Missing,  // leaves (Missing: an empty argument "IF(A1,,2)")
    Negate, Plus, Percent,                    // unary
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge,  // binary
    Function, Paren                           // Paren only keeps explicit brackets for printing
};

// A node's operands: exactly as many as it has, in one block that starts with its counts,
// so that a node spends one pointer on them (a vector took 24 bytes of every node, leaves
// included) and a parsed tree keeps no spare room (see ShrinkToFit). N is the node type,
// complete by the time a member is used.
template <class N>
class ArgList {
public:
    ArgList() = default;
    ArgList(const ArgList& o) {
        const std::uint32_t n = o.Size();
        if (n == 0) return;
        h_ = Allocate(n);
        const N* from = o.Items();
        for (N* to = Items(); h_->size < n; ++h_->size) new (to + h_->size) N(from[h_->size]);
    }
    ArgList(ArgList&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    ArgList& operator=(const ArgList& o) {
        if (this != &o) {
            ArgList copy(o);
            std::swap(h_, copy.h_);
        }
        return *this;
    }
    ArgList& operator=(ArgList&& o) noexcept {
        ArgList taken(std::move(o));
        std::swap(h_, taken.h_);
        return *this;
    }
    ~ArgList() { Release(h_); }

    N* begin() { return Items(); }
    N* end() { return Items() + Size(); }
    const N* begin() const { return Items(); }
    const N* end() const { return Items() + Size(); }
    const N* data() const { return Items(); }
    std::size_t size() const { return Size(); }
    bool empty() const { return Size() == 0; }
    N& operator[](std::size_t i) { return Items()[i]; }
    const N& operator[](std::size_t i) const { return Items()[i]; }
    operator std::span<const N>() const { return {Items(), Size()}; }

    void reserve(std::size_t n) {
        if (n > Capacity()) Reallocate(n);
    }
    void resize(std::size_t n) {
        reserve(n);
        if (!h_) return;
        N* items = Items();
        for (; h_->size < n; ++h_->size) new (items + h_->size) N();
        while (h_->size > n) items[--h_->size].~N();
    }
    template <class... A>
    N& emplace_back(A&&... a) {
        if (Size() == Capacity()) Reallocate(Capacity() ? std::size_t(Capacity()) * 2 : 1);
        N* at = Items() + h_->size;
        new (at) N(std::forward<A>(a)...);
        ++h_->size;
        return *at;
    }
    void push_back(N&& n) { emplace_back(std::move(n)); }
    void push_back(const N& n) { emplace_back(n); }
    void ShrinkToFit() {
        if (Capacity() != Size()) Reallocate(Size());
    }
    // The room MoveInto takes for a list of n items.
    static constexpr std::size_t Bytes(std::size_t n) { return n ? sizeof(Head) + n * sizeof(N) : 0; }
    // Moves the list (its items, not their own lists) into `at`, which has Bytes(size()) of
    // room aligned for N, and returns the room's end. The room is the caller's: the list
    // never frees it, and one that grows later moves out to a block of its own.
    std::byte* MoveInto(std::byte* at) {
        const std::uint32_t n = Size();
        if (n == 0) return at;
        Head* h = new (at) Head;
        h->cap = n | kBorrowed;
        N *from = Items(), *to = std::launder(reinterpret_cast<N*>(h + 1));
        for (; h->size < n; ++h->size) new (to + h->size) N(std::move(from[h->size]));
        Release(h_);
        h_ = h;
        return at + Bytes(n);
    }

    bool operator==(const ArgList& o) const {
        const std::uint32_t n = Size();
        if (n != o.Size()) return false;
        const N *a = Items(), *b = o.Items();
        for (std::uint32_t i = 0; i < n; ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    struct alignas(N) Head {
        std::uint32_t size = 0, cap = 0;  // cap has kBorrowed set when the room is not the list's
    };
    static constexpr std::uint32_t kBorrowed = 0x80000000u;
    std::uint32_t Size() const { return h_ ? h_->size : 0; }
    std::uint32_t Capacity() const { return h_ ? h_->cap & ~kBorrowed : 0; }
    N* Items() const { return h_ ? std::launder(reinterpret_cast<N*>(h_ + 1)) : nullptr; }
    static Head* Allocate(std::size_t n) {
        Head* h = new (::operator new(sizeof(Head) + n * sizeof(N))) Head;
        h->cap = std::uint32_t(n);
        return h;
    }
    static void Release(Head* h) {
        if (!h) return;
        N* items = std::launder(reinterpret_cast<N*>(h + 1));
        for (std::uint32_t i = 0; i < h->size; ++i) items[i].~N();
        if (!(h->cap & kBorrowed)) ::operator delete(h);
    }
    void Reallocate(std::size_t n) {
        Head* h = n ? Allocate(n) : nullptr;
        if (h_) {
            N *from = Items(), *to = h ? std::launder(reinterpret_cast<N*>(h + 1)) : nullptr;
            for (; h && h->size < h_->size; ++h->size) new (to + h->size) N(std::move(from[h->size]));
        }
        Release(h_);
        h_ = h;
    }
    Head* h_ = nullptr;
};

// The small fields first, packed together: formulas are trees of many nodes. A node holds
// at most one of a number (Number), a text (Text; for Function, only an unknown name) or a
// reference (Ref), so the three share one slot, and a node takes 24 bytes.
struct Node {
    NodeKind kind = NodeKind::Missing;
    bool boolean = false;
    ErrorCode error = ErrorCode::None;

private:
    enum class Slot : unsigned char { Number, Text, Ref };
    Slot slot_ = Slot::Number;

public:
    int function = -1;       // index into the function table; -1 unknown name (#NAME?)

private:
    union {
        double number_;
        RareText text_;
        SharedRef ref_;
    };

public:
    ArgList<Node> args;      // operands or arguments

    Node() : number_(0.0) {}
    Node(const Node& o) : kind(o.kind), boolean(o.boolean), error(o.error), function(o.function), args(o.args) {
        CopySlot(o);
    }
    Node(Node&& o) noexcept
        : kind(o.kind), boolean(o.boolean), error(o.error), function(o.function), args(std::move(o.args)) {
        TakeSlot(std::move(o));
    }
    Node& operator=(const Node& o) {
        if (this != &o) {
            Node copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Node& operator=(Node&& o) noexcept {
        if (this == &o) return *this;
        kind = o.kind, boolean = o.boolean, error = o.error, function = o.function;
        args = std::move(o.args);
        ClearSlot();
        TakeSlot(std::move(o));
        return *this;
    }
    ~Node() { ClearSlot(); }

    // What the slot holds; a node that holds another kind reads as 0, "" or no reference.
    double Number() const { return slot_ == Slot::Number ? number_ : 0.0; }
    const RareText& Text() const { return slot_ == Slot::Text ? text_ : NoText(); }
    const SharedRef& Ref() const { return slot_ == Slot::Ref ? ref_ : NoRef(); }
    void SetNumber(double v) {
        ClearSlot();
        number_ = v;
    }
    void SetText(RareText t) {
        ClearSlot();
        if (t.empty()) return;
        new (&text_) RareText(std::move(t));
        slot_ = Slot::Text;
    }
    void SetRef(SharedRef r) {
        ClearSlot();
        new (&ref_) SharedRef(std::move(r));
        slot_ = Slot::Ref;
    }

    bool operator==(const Node& o) const {
        if (kind != o.kind || boolean != o.boolean || error != o.error || function != o.function ||
            slot_ != o.slot_)
            return false;
        switch (slot_) {
            case Slot::Number:
                if (!(number_ == o.number_)) return false;
                break;
            case Slot::Text:
                if (!(text_ == o.text_)) return false;
                break;
            case Slot::Ref:
                if (!(ref_ == o.ref_)) return false;
                break;
        }
        return args == o.args;
    }

private:
    static const RareText& NoText();
    static const SharedRef& NoRef();
    // Back to the number 0.
    void ClearSlot() noexcept {
        if (slot_ == Slot::Text) text_.~RareText();
        else if (slot_ == Slot::Ref) ref_.~SharedRef();
        slot_ = Slot::Number;
        number_ = 0.0;
    }
    // The slot is the number 0 before these.
    void CopySlot(const Node& o) {
        if (o.slot_ == Slot::Number) number_ = o.number_;
        else if (o.slot_ == Slot::Text) new (&text_) RareText(o.text_);
        else new (&ref_) SharedRef(o.ref_);
        slot_ = o.slot_;
    }
    void TakeSlot(Node&& o) noexcept {
        if (o.slot_ == Slot::Number) number_ = o.number_;
        else if (o.slot_ == Slot::Text) new (&text_) RareText(std::move(o.text_));
        else new (&ref_) SharedRef(std::move(o.ref_));
        slot_ = o.slot_;
        o.ClearSlot();
    }
};
static_assert(sizeof(Node) <= 24, "formulas are trees of many nodes: keep a node small");

class FormulaPtr;

struct Formula {
private:
    // The argument lists of a shared tree, packed into one block (see Pack); before root,
    // so that the lists go before their room does.
    std::unique_ptr<std::byte[]> lists_;

public:
    Node root;
    bool isVolatile = false;  // uses TODAY() and the like: recalculated by every Recalc

    // The function calls written more than once in the tree (a parser formula spells one
    // SUBSTITUTE chain out five times), outermost ones only: an evaluation computes each
    // once. Found when the tree is shared, and by address, as a shared tree never changes.
    struct Repeats {
        std::vector<const Node*> nodes;
        std::vector<std::uint8_t> group;  // [i]: which of the repeated calls nodes[i] is
        int groups = 0;
    };
    static constexpr int kMostRepeatGroups = 16;
    inline const Repeats* RepeatedCalls() const;

    Formula() = default;
    // A copy's lists are its own.
    Formula(const Formula& o) : root(o.root), isVolatile(o.isVolatile) {}
    Formula(Formula&& o) noexcept : lists_(std::move(o.lists_)), root(std::move(o.root)), isVolatile(o.isVolatile) {}
    Formula& operator=(const Formula& o) {
        root = o.root;
        lists_.reset();
        isVolatile = o.isVolatile;
        return *this;
    }
    Formula& operator=(Formula&& o) noexcept {
        root = std::move(o.root);
        lists_ = std::move(o.lists_);
        isVolatile = o.isVolatile;
        return *this;
    }
    bool operator==(const Formula& o) const { return isVolatile == o.isVolatile && root == o.root; }

private:
    friend class FormulaPtr;
    // Moves every argument list of the tree into one block: a tree that will not change
    // again (a shared one) then costs one allocation rather than one per list.
    void Pack() {
        std::size_t bytes = 0;
        Count(root, bytes);
        if (bytes == 0) return;
        std::unique_ptr<std::byte[]> room(new std::byte[bytes]);
        std::byte* at = room.get();
        Pack(root, at);
        lists_ = std::move(room);
    }
    static void Count(const Node& n, std::size_t& bytes) {
        bytes += ArgList<Node>::Bytes(n.args.size());
        for (const Node& a : n.args) Count(a, bytes);
    }
    static void Pack(Node& n, std::byte*& at) {
        at = n.args.MoveInto(at);
        for (Node& a : n.args) Pack(a, at);
    }
    friend struct FormulaWithRepeats;
    // Set on a FormulaWithRepeats only, which FormulaPtr makes and deletes as such; in room
    // a formula has spare anyway, as a book holds thousands of trees.
    bool hasRepeats_ = false;
    // Held by FormulaPtr: the count lives in the tree, so that a cell spends one pointer on
    // its formula. Atomic, as formulas pass between books on different threads.
    mutable std::atomic<std::uint32_t> refs_{0};
};

// A shared tree whose repeated calls were found (Formula::Repeats).
struct FormulaWithRepeats final : Formula {
    FormulaWithRepeats(Formula&& f, Repeats r) : Formula(std::move(f)), repeats(std::move(r)) {
        hasRepeats_ = true;
    }
    const Repeats repeats;
};

static_assert(sizeof(Formula) <= 40, "a book's cells hold thousands of trees: keep the plain one small");

inline const Formula::Repeats* Formula::RepeatedCalls() const {
    return hasRepeats_ ? &static_cast<const FormulaWithRepeats*>(this)->repeats : nullptr;
}

// A shared, immutable formula tree: the cells of a filled column hold one.
class FormulaPtr {
public:
    FormulaPtr() = default;
    FormulaPtr(std::nullptr_t) {}
    FormulaPtr(const FormulaPtr& o) noexcept : p_(o.p_) { Retain(); }
    FormulaPtr(FormulaPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    FormulaPtr& operator=(FormulaPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~FormulaPtr() { Release(); }

    // A new shared tree made from f.
    static FormulaPtr Make(Formula f) {
        FormulaPtr p;
        Formula* made = new Formula(std::move(f));
        made->Pack();
        p.p_ = WithRepeatsFound(made);
        p.Retain();
        return p;
    }

    // For a reader that hands one tree to thousands of cells while other threads hand out the
    // same tree: each copy would count on a line every one of them writes. Hold(n) counts n
    // holders ahead in one add; Handed() makes one of them without counting; Unhold(n) gives
    // back those never made (never the last count: the caller's own stays).
    void Hold(std::uint32_t n) const { p_->refs_.fetch_add(n, std::memory_order_relaxed); }
    FormulaPtr Handed() const {
        FormulaPtr q;
        q.p_ = p_;
        return q;
    }
    void Unhold(std::uint32_t n) const { p_->refs_.fetch_sub(n, std::memory_order_relaxed); }

    const Formula* get() const { return p_; }
    const Formula& operator*() const { return *p_; }
    const Formula* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = FormulaPtr(); }
    friend bool operator==(const FormulaPtr& a, const FormulaPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const FormulaPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    void Retain() const {
        if (p_) p_->refs_.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() {
        if (p_ && p_->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) Delete(p_);
    }
    // The tree made, or in its place one that also keeps its repeated calls (the nodes
    // below the root stay where they are: they live in the packed lists).
    static Formula* WithRepeatsFound(Formula* made);
    static void Delete(const Formula* f);
    const Formula* p_ = nullptr;
};

// How sheet and book names in formula text map to indices. The book owning the formula
// implements it. External books are named by file name: '[madata.vts]Sheet1'!A1.
class SheetNames {
public:
    virtual ~SheetNames() = default;
    virtual int FindSheet(std::string_view name) const = 0;   // 0 when there is no such sheet
    virtual std::string SheetNameOf(int sheet) const = 0;
    virtual int ExternalIndex(std::string_view bookName) = 0;  // registers the name when new; > 0
    virtual std::string ExternalName(int book) const = 0;
};

struct ParseOutcome {
    FormulaPtr formula;  // null on a syntax error
    std::string error;   // what was wrong, for a clear message
};

// text is the formula without its leading "=" (a leading "=" is tolerated and skipped).
ParseOutcome Parse(std::string_view text, const CellPos& at, SheetNames& names);

// The formula's text without the leading "=": function names in upper case, references as
// A1 text relative to `at` (a copied formula prints its moved references).
std::string ToText(const Formula& f, const CellPos& at, const SheetNames& names);

class ExactIndex;

// What evaluation needs of the book.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // The current value of a cell (book 0 = own book; sheet already resolved, never 0).
    // An unbound external book gives #REF!.
    virtual Value CellValue(int book, int sheet, int row, int col) = 0;
    // Visits the non-empty cells of an area, row by row, left to right; stop by returning false.
    virtual void ForEachCell(int book, int sheet, int row1, int col1, int row2, int col2,
                             const std::function<bool(int row, int col, const Value& v)>& fn) = 0;
    virtual bool BookBound(int book) = 0;
    // A cell's value where the context keeps it, read without a copy and valid until the
    // next write: false when the context lends none (ask CellValue instead). v is nullptr
    // for a sheet or book that is not there (#REF! to a reader; nothing to a walk), and an
    // empty value for an empty cell.
    virtual bool PeekCell(int book, int sheet, int row, int col, const Value*& v) {
        (void)book, (void)sheet, (void)row, (void)col;
        v = nullptr;
        return false;
    }
    virtual double Today() = 0;  // serial date number of today (1899-12-30 based)
    // The index of a sheet of bound external book `book` by its name, 0 when there is none
    // (#REF!). A book that binds external books overrides this.
    virtual int ExternalSheet(int book, std::string_view sheetName) {
        (void)book;
        (void)sheetName;
        return 0;
    }
    // An exact-match index of an area's non-empty cells (see lookup_index.h), or nullptr:
    // the caller then reads the cells. It stays valid until the next write.
    virtual const ExactIndex* LookupIndex(int book, int sheet, int row1, int col1, int row2, int col2) {
        (void)book, (void)sheet, (void)row1, (void)col1, (void)row2, (void)col2;
        return nullptr;
    }
};

// Evaluates a formula standing at `at`. A reference whose sheet is 0 means at.sheet.
// Ranges used as a single value follow spreadsheet implicit intersection.
Value Evaluate(const Formula& f, const CellPos& at, EvalContext& ctx);

// Calls fn for each reference of the formula standing at `at`, in absolute positions
// (AbsoluteAt), for the dependency graph and other readers outside the engine.
void VisitReferences(const Formula& f, const CellPos& at, const std::function<void(const Reference&)>& fn);

// Whether every valid reference of the formula lies on the sheet when it stands at `at`
// (a formula read from a file may be damaged).
bool FitsAt(const Formula& f, const CellPos& at);

// Copy / fill from cell `from` to cell `to`: relative parts move with the cell; a part pushed
// off the sheet becomes #REF!. Returns f itself whenever it reads at `to` as the copy should,
// so a filled column shares one formula.
FormulaPtr Offset(const FormulaPtr& f, const CellPos& from, const CellPos& to);

// Cells of a sheet shifted by an insert or delete. Every reference into `sheet` of `book`
// (book 0 = the formula's own book) follows its cells, whether relative or absolute.
struct Shift {
    int book = 0;
    int sheet = 1;
    bool rows = true;     // true: rows move (up/down); false: columns move (left/right)
    int start = 1;        // first row (column) inserted or deleted
    int count = 0;        // > 0 inserted, < 0 deleted
    int otherFrom = 1;    // the band of columns (rows) that moves; whole sheet: 1..max
    int otherTo = kMaxCols;
};
// The formula stood at `from` and stands at `to` after the shift (its own cell may move).
// References into deleted cells become #REF!; areas that lose some rows or columns shrink.
// Returns f itself when nothing changed.
FormulaPtr ApplyShift(const FormulaPtr& f, const CellPos& from, const CellPos& to, const Shift& s);

// A block of cells moved by (dRow, dCol): references that lie wholly inside the block
// follow it. Returns f itself when nothing changed.
struct Move {
    int book = 0;
    int sheet = 1;
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    int dRow = 0, dCol = 0;
};
// The formula stood at `from` and stands at `to` (a moved cell itself, or where it was).
FormulaPtr ApplyMove(const FormulaPtr& f, const CellPos& from, const CellPos& to, const Move& m);

// Sheets renumbered: newIndex[old] gives the new index, 0 for a deleted sheet (#REF!).
FormulaPtr RenumberSheets(const FormulaPtr& f, int formulaSheet, const std::vector<int>& newIndex);

// A compact binary form of a compiled formula, for fast loading of saved books. It holds the
// stored (relative) form, so formulas that share a tree encode to the same bytes. Decode
// also reads the older form of absolute positions, made relative to `at`.
// Decode throws std::runtime_error on malformed input (never reads past `size`).
void Encode(const Formula& f, std::string& out);
// A pool given shares equal references among the formulas decoded with it.
FormulaPtr Decode(const char* data, std::size_t size, std::size_t& used, const CellPos& at,
                  RefPool* pool = nullptr);
// One whole encoded formula (throws std::runtime_error when bytes hold anything else). The
// books of a run come from the same templates and read the same formulas over and over: the
// trees decoded lately are kept for the process, and equal bytes (of the relative form, which
// reads the same wherever it stands) give the tree kept for them. Books that read the same
// formulas so share their trees: less to build and to free, and equal at a glance.
FormulaPtr DecodeShared(std::string_view bytes, const CellPos& at, RefPool* pool = nullptr);
// How many trees DecodeShared has decoded and kept since the program started: a read whose
// formulas were all kept already adds none.
std::size_t TreesKeptSoFar();

// Column letters, "A1" text helpers:
std::string ColumnLetters(int col);          // 1 -> "A", 27 -> "AA"
int ColumnNumber(std::string_view letters);  // "A" -> 1; 0 when not letters
// "A1" or "$B$7" or "A1:C9" -> range (row1, col1, row2, col2); false when not a reference.
bool ParseA1Range(std::string_view text, int& row1, int& col1, int& row2, int& col2);
std::string A1(int row, int col);            // 1,1 -> "A1"

// The name a Function node prints with: the table's for a known function, else as written.
std::string_view FunctionName(const Node& n);

// The function table, one row per function.
struct FunctionInfo {
    std::string_view name;
    int minArgs;
    int maxArgs;  // -1 any
    bool isVolatile;
};
const std::vector<FunctionInfo>& Functions();
int FindFunction(std::string_view upperName);  // -1 when unknown

}  // namespace corvanel::formula
