#pragma once
// A sorted map from row to cell, stored as fixed blocks of 64 rows: each block keeps its
// cells in one array, in row order, with a bit mask of the rows it holds. A find is a mask
// test and a bit count, a walk reads arrays, and a cell costs no allocation of its own.
// The rows themselves are not stored: the mask gives them, so a cell costs only itself. An
// iterator therefore yields a pair of the row and a reference to the cell, by value.
// Inserting or erasing a row moves the cells after it in its block only, so references and
// iterators into that block are invalidated; those into other blocks stay good.
// The column itself is one pointer, null while it holds nothing: a sheet has 256 of them.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvanel {

template <class T, int MaxRow>
class BlockColumn {
    static constexpr int kShift = 6;
    static constexpr int kRows = 1 << kShift;
    static constexpr std::size_t kEnd = ~std::size_t(0);

public:
    using key_type = int;
    using mapped_type = T;
    using value_type = std::pair<int, T>;
    using size_type = std::size_t;

    // What an iterator yields: the row, and the cell in place.
    template <bool Const>
    struct Entry {
        using Ref = std::conditional_t<Const, const T&, T&>;
        int first;
        Ref second;
        operator std::pair<int, T>() const { return {first, second}; }
        bool operator==(const Entry& o) const { return first == o.first && second == o.second; }
    };

private:
    struct Block {
        std::uint64_t mask = 0;               // bit r: the block's row r is held
        std::vector<T> entries;               // in row order
    };
    // The blocks, in one allocation after this header.
    struct Rep {
        std::size_t size = 0;                 // cells
        std::uint32_t count = 0;              // blocks (the last used one's index + 1, or more)
        std::uint32_t capacity = 0;
        Block* Blocks() { return std::launder(reinterpret_cast<Block*>(this + 1)); }
    };
    static_assert(sizeof(Rep) % alignof(Block) == 0);

public:
    BlockColumn() = default;
    BlockColumn(const BlockColumn& o) {
        if (!o.rep_) return;
        Reserve(o.rep_->count);
        for (std::uint32_t b = 0; b < o.rep_->count; ++b) new (rep_->Blocks() + b) Block(o.BlockAt(b));
        rep_->count = o.rep_->count;
        rep_->size = o.rep_->size;
    }
    BlockColumn(BlockColumn&& o) noexcept : rep_(std::exchange(o.rep_, nullptr)) {}
    BlockColumn& operator=(const BlockColumn& o) {
        if (this != &o) {
            BlockColumn copy(o);
            std::swap(rep_, copy.rep_);
        }
        return *this;
    }
    BlockColumn& operator=(BlockColumn&& o) noexcept {
        BlockColumn taken(std::move(o));
        std::swap(rep_, taken.rep_);
        return *this;
    }
    ~BlockColumn() { Free(rep_); }

    template <bool Const>
    class Iter {
    public:
        using Owner = std::conditional_t<Const, const BlockColumn, BlockColumn>;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = BlockColumn::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = Entry<Const>;
        struct pointer {
            Entry<Const> e;
            const Entry<Const>* operator->() const { return &e; }
        };

        Iter() = default;
        operator Iter<true>() const
            requires(!Const)
        {
            return Iter<true>(c_, b_, i_, bits_);
        }
        int Row() const { return int(b_ << kShift) + std::countr_zero(bits_); }
        reference operator*() const { return {Row(), c_->BlockAt(b_).entries[i_]}; }
        pointer operator->() const { return {**this}; }
        Iter& operator++() {
            bits_ &= bits_ - 1;
            if (++i_ == c_->BlockAt(b_).entries.size()) {
                i_ = 0;
                b_ = c_->NextUsed(b_ + 1);
                bits_ = b_ == kEnd ? 0 : c_->BlockAt(b_).mask;
            }
            return *this;
        }
        Iter operator++(int) {
            Iter t = *this;
            ++*this;
            return t;
        }
        Iter& operator--() {
            if (b_ != kEnd && i_ > 0) {
                --i_;
                const std::uint64_t mask = c_->BlockAt(b_).mask;
                const std::uint64_t below = mask & ~bits_;  // the rows before this one
                bits_ = mask & (~std::uint64_t(0) << (63 - std::countl_zero(below)));
            } else {
                b_ = c_->PrevUsed(b_ == kEnd ? c_->BlockCount() : b_);
                i_ = c_->BlockAt(b_).entries.size() - 1;
                const std::uint64_t mask = c_->BlockAt(b_).mask;
                bits_ = std::uint64_t(1) << (63 - std::countl_zero(mask));
            }
            return *this;
        }
        Iter operator--(int) {
            Iter t = *this;
            --*this;
            return t;
        }
        template <bool C>
        bool operator==(const Iter<C>& o) const {
            return b_ == o.b_ && i_ == o.i_;
        }

    private:
        friend class BlockColumn;
        friend class Iter<!Const>;
        // bits: the block's mask without the rows before this one (0 at the end).
        Iter(Owner* c, std::size_t b, std::size_t i, std::uint64_t bits) : c_(c), b_(b), i_(i), bits_(bits) {}
        Owner* c_ = nullptr;
        std::size_t b_ = kEnd, i_ = 0;
        std::uint64_t bits_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    iterator begin() { return Make<iterator>(this, NextUsed(0), 0); }
    const_iterator begin() const { return Make<const_iterator>(this, NextUsed(0), 0); }
    iterator end() { return {this, kEnd, 0, 0}; }
    const_iterator end() const { return {this, kEnd, 0, 0}; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    std::size_t size() const { return rep_ ? rep_->size : 0; }
    bool empty() const { return size() == 0; }

    iterator find(int row) { return At<iterator>(this, Find(row)); }
    const_iterator find(int row) const { return At<const_iterator>(this, Find(row)); }
    std::size_t count(int row) const { return Find(row).b != kEnd ? 1 : 0; }
    bool contains(int row) const { return count(row) != 0; }
    iterator lower_bound(int row) { return At<iterator>(this, Lower(row)); }
    const_iterator lower_bound(int row) const { return At<const_iterator>(this, Lower(row)); }
    iterator upper_bound(int row) { return row >= MaxRow ? end() : lower_bound(row + 1); }
    const_iterator upper_bound(int row) const { return row >= MaxRow ? end() : lower_bound(row + 1); }

    // The cell at row, made (value-initialised) when absent.
    T& operator[](int row) { return try_emplace(row).first->second; }
    T& at(int row) {
        auto it = find(row);
        if (it == end()) throw std::out_of_range("no cell at row " + std::to_string(row));
        return it->second;
    }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(int row, Args&&... args) {
        Check(row);
        const std::size_t b = std::size_t(row) >> kShift;
        if (b >= BlockCount()) Grow(b + 1);
        Block& block = BlockAt(b);
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        const std::size_t i = std::size_t(std::popcount(block.mask & (bit - 1)));
        if (block.mask & bit) return {iterator(this, b, i, block.mask & ~(bit - 1)), false};
        if (block.entries.capacity() == block.entries.size())
            block.entries.reserve(block.entries.empty() ? 2 : std::min<std::size_t>(kRows, block.entries.size() * 2));
        block.entries.emplace(block.entries.begin() + std::ptrdiff_t(i), std::forward<Args>(args)...);
        block.mask |= bit;
        ++rep_->size;
        return {iterator(this, b, i, block.mask & ~(bit - 1)), true};
    }
    template <class... Args>
    iterator try_emplace(const_iterator, int row, Args&&... args) {
        return try_emplace(row, std::forward<Args>(args)...).first;
    }
    template <class V>
    std::pair<iterator, bool> emplace(int row, V&& v) {
        return try_emplace(row, std::forward<V>(v));
    }
    template <class V>
    iterator emplace_hint(const_iterator, int row, V&& v) {
        return try_emplace(row, std::forward<V>(v)).first;
    }
    std::pair<iterator, bool> insert(value_type&& v) { return try_emplace(v.first, std::move(v.second)); }
    std::pair<iterator, bool> insert(const value_type& v) { return try_emplace(v.first, v.second); }
    template <class V>
    std::pair<iterator, bool> insert_or_assign(int row, V&& v) {
        auto r = try_emplace(row, std::forward<V>(v));
        if (!r.second) r.first->second = std::forward<V>(v);
        return r;
    }

    // Erasing returns the cell after the erased one.
    iterator erase(const_iterator pos) {
        Block& block = BlockAt(pos.b_);
        const std::uint64_t bit = pos.bits_ & -pos.bits_;
        block.entries.erase(block.entries.begin() + std::ptrdiff_t(pos.i_));
        block.mask &= ~bit;
        --rep_->size;
        if (block.entries.empty()) std::vector<T>().swap(block.entries);
        if (pos.i_ < block.entries.size()) return iterator(this, pos.b_, pos.i_, pos.bits_ & ~bit);
        return Make<iterator>(this, NextUsed(pos.b_ + 1), 0);
    }
    iterator erase(iterator pos) { return erase(const_iterator(pos)); }
    std::size_t erase(int row) {
        auto it = find(row);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator first, const_iterator last) {
        iterator it(this, first.b_, first.i_, first.bits_);
        if (first == last) return it;
        const bool toEnd = last == end();
        const int stop = toEnd ? 0 : last.Row();
        while (it != end() && (toEnd || it.Row() < stop)) it = erase(it);
        return it;
    }
    // Walks the cells of rows row1..row2 in order and erases those for which fn(row, T&)
    // says so; fn may change the cells it keeps, but not the column. Each block is compacted
    // once, so clearing a run of rows costs one pass rather than a shift per cell.
    template <class Fn>
    std::size_t erase_if(int row1, int row2, Fn&& fn) {
        row1 = std::max(row1, 0);
        row2 = std::min(row2, MaxRow);
        if (row1 > row2 || BlockCount() == 0) return 0;
        const std::size_t last = std::min(std::size_t(row2) >> kShift, BlockCount() - 1);
        std::size_t erased = 0;
        for (std::size_t b = std::size_t(row1) >> kShift; b <= last; ++b) {
            Block& block = BlockAt(b);
            if (!block.mask) continue;
            std::vector<T>& e = block.entries;
            const int first = int(b << kShift);
            const std::uint64_t from = row1 > first ? std::uint64_t(1) << (row1 - first) : 1;
            std::size_t i = std::size_t(std::popcount(block.mask & (from - 1)));
            std::size_t out = i;
            for (std::uint64_t bits = block.mask & ~(from - 1); bits && i < e.size(); bits &= bits - 1, ++i) {
                const int row = first + std::countr_zero(bits);
                if (row > row2) break;
                if (fn(row, e[i])) {
                    block.mask &= ~(bits & -bits);
                    ++erased;
                    continue;
                }
                if (out != i) e[out] = std::move(e[i]);
                ++out;
            }
            if (out == i) continue;  // nothing erased in this block
            std::move(e.begin() + std::ptrdiff_t(i), e.end(), e.begin() + std::ptrdiff_t(out));
            e.erase(e.end() - std::ptrdiff_t(i - out), e.end());
            if (e.empty()) std::vector<T>().swap(e);
        }
        if (rep_) rep_->size -= erased;
        return erased;
    }
    void clear() { Free(std::exchange(rep_, nullptr)); }
    // Gives back the spare room of every block (after a load, say).
    void shrink_to_fit() {
        if (!rep_) return;
        std::uint32_t count = rep_->count;
        for (std::uint32_t b = 0; b < count; ++b) rep_->Blocks()[b].entries.shrink_to_fit();
        while (count > 0 && rep_->Blocks()[count - 1].entries.empty()) rep_->Blocks()[--count].~Block();
        rep_->count = count;
        if (count == 0) clear();
        else if (count < rep_->capacity) Reallocate(count);
    }

    // Fills empty columns in ascending row order, as a file is read: each block's array is
    // made once at its final size from a scratch array kept across columns, where adding
    // cells one by one would grow it step by step.
    class Appender {
    public:
        Appender() { pending_.reserve(kRows); }
        // Starts on `c`, which must be empty.
        void Start(BlockColumn& c) {
            Finish();
            if (!c.empty()) throw std::logic_error("an appender fills empty columns only");
            c_ = &c;
        }
        // Rows must ascend, and stay above those added before.
        void Add(int row, T&& v) {
            Check(row);
            const std::size_t b = std::size_t(row) >> kShift;
            if (b != block_) Flush();
            block_ = b;
            mask_ |= std::uint64_t(1) << (row & (kRows - 1));
            pending_.push_back(std::move(v));
        }
        // Puts the last block in place; the column is then the caller's again.
        void Finish() {
            Flush();
            c_ = nullptr;
        }
        ~Appender() = default;  // a file found damaged midway: what is pending goes

    private:
        void Flush() {
            if (pending_.empty()) return;
            if (block_ >= c_->BlockCount()) c_->Grow(block_ + 1);
            Block& block = c_->BlockAt(block_);
            block.entries.reserve(pending_.size());
            for (T& v : pending_) block.entries.push_back(std::move(v));
            block.mask = mask_;
            c_->rep_->size += pending_.size();
            pending_.clear();
            mask_ = 0;
        }
        BlockColumn* c_ = nullptr;
        std::vector<T> pending_;
        std::size_t block_ = 0;
        std::uint64_t mask_ = 0;
    };

    bool operator==(const BlockColumn& o) const {
        if (size() != o.size()) return false;
        auto a = begin();
        for (auto b = o.begin(); b != o.end(); ++a, ++b)
            if (!(*a == *b)) return false;
        return true;
    }

private:
    struct Spot {
        std::size_t b = kEnd, i = 0;
        std::uint64_t bits = 0;
    };
    template <class It, class Self>
    static It At(Self* self, Spot s) {
        return It(self, s.b, s.i, s.bits);
    }
    // The iterator to the i-th cell of block b (or the end).
    template <class It, class Self>
    static It Make(Self* self, std::size_t b, std::size_t i) {
        if (b == kEnd) return It(self, kEnd, 0, 0);
        std::uint64_t bits = self->BlockAt(b).mask;
        for (std::size_t k = 0; k < i; ++k) bits &= bits - 1;
        return It(self, b, i, bits);
    }
    static void Check(int row) {
        if (row < 0 || row > MaxRow)
            throw std::out_of_range("row " + std::to_string(row) + " is outside the sheet");
    }
    Spot Find(int row) const {
        if (row < 0 || row > MaxRow) return {};
        const std::size_t b = std::size_t(row) >> kShift;
        if (b >= BlockCount()) return {};
        const std::uint64_t mask = BlockAt(b).mask;
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        if (!(mask & bit)) return {};
        return {b, std::size_t(std::popcount(mask & (bit - 1))), mask & ~(bit - 1)};
    }
    Spot Lower(int row) const {
        if (row < 0) row = 0;
        if (row > MaxRow) return {};
        const std::size_t b = std::size_t(row) >> kShift;
        if (b >= BlockCount()) return {};
        const std::uint64_t mask = BlockAt(b).mask;
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        if (const std::uint64_t rest = mask & ~(bit - 1))
            return {b, std::size_t(std::popcount(mask & (bit - 1))), rest};
        const std::size_t next = NextUsed(b + 1);
        if (next == kEnd) return {};
        return {next, 0, BlockAt(next).mask};
    }
    std::size_t NextUsed(std::size_t b) const {
        const std::size_t count = BlockCount();
        for (; b < count; ++b)
            if (BlockAt(b).mask) return b;
        return kEnd;
    }
    // The last used block before b (there is one whenever a caller steps back into it).
    std::size_t PrevUsed(std::size_t b) const {
        while (b > 0 && !BlockAt(b - 1).mask) --b;
        return b - 1;
    }

    std::size_t BlockCount() const { return rep_ ? rep_->count : 0; }
    Block& BlockAt(std::size_t b) { return rep_->Blocks()[b]; }
    const Block& BlockAt(std::size_t b) const { return rep_->Blocks()[b]; }
    // Room for n blocks at least; the blocks in use move over.
    void Reserve(std::size_t n) {
        if (rep_ && n <= rep_->capacity) return;
        Reallocate(n);
    }
    void Reallocate(std::size_t n) {
        Rep* fresh = new (::operator new(sizeof(Rep) + n * sizeof(Block))) Rep;
        fresh->capacity = std::uint32_t(n);
        if (rep_) {
            Block* from = rep_->Blocks();
            Block* to = fresh->Blocks();
            for (std::uint32_t b = 0; b < rep_->count; ++b) new (to + b) Block(std::move(from[b]));
            fresh->count = rep_->count;
            fresh->size = rep_->size;
        }
        Free(std::exchange(rep_, fresh));
    }
    // Blocks up to n - 1 exist (empty where new).
    void Grow(std::size_t n) {
        if (!rep_ || n > rep_->capacity) Reallocate(std::max<std::size_t>(n, rep_ ? rep_->capacity * 2 : 0));
        for (std::uint32_t b = rep_->count; b < n; ++b) new (rep_->Blocks() + b) Block;
        rep_->count = std::uint32_t(n);
    }
    static void Free(Rep* rep) noexcept {
        if (!rep) return;
        for (std::uint32_t b = 0; b < rep->count; ++b) rep->Blocks()[b].~Block();
        rep->~Rep();
        ::operator delete(rep);
    }

    Rep* rep_ = nullptr;  // null: no cells
};

}  // namespace corvanel
