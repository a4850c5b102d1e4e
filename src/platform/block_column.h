#pragma once
// A sorted map from row to cell, stored as fixed blocks of 64 rows: each block keeps its
// cells in one array, in row order, with a bit mask of the rows it holds. A find is a mask
// test and a bit count, a walk reads arrays, and a cell costs no allocation of its own.
// Inserting or erasing a row moves the cells after it in its block only, so references and
// iterators into that block are invalidated; those into other blocks stay good.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

private:
    struct Block {
        std::uint64_t mask = 0;               // bit r: the block's row r is held
        std::vector<value_type> entries;      // in row order
    };

public:
    template <bool Const>
    class Iter {
    public:
        using Owner = std::conditional_t<Const, const BlockColumn, BlockColumn>;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = BlockColumn::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Iter() = default;
        operator Iter<true>() const
            requires(!Const)
        {
            return Iter<true>(c_, b_, i_);
        }
        reference operator*() const { return c_->blocks_[b_].entries[i_]; }
        pointer operator->() const { return &c_->blocks_[b_].entries[i_]; }
        Iter& operator++() {
            if (++i_ == c_->blocks_[b_].entries.size()) {
                i_ = 0;
                b_ = c_->NextUsed(b_ + 1);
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
            } else {
                b_ = c_->PrevUsed(b_ == kEnd ? c_->blocks_.size() : b_);
                i_ = c_->blocks_[b_].entries.size() - 1;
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
        Iter(Owner* c, std::size_t b, std::size_t i) : c_(c), b_(b), i_(i) {}
        Owner* c_ = nullptr;
        std::size_t b_ = kEnd, i_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    iterator begin() { return {this, NextUsed(0), 0}; }
    const_iterator begin() const { return {this, NextUsed(0), 0}; }
    iterator end() { return {this, kEnd, 0}; }
    const_iterator end() const { return {this, kEnd, 0}; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    iterator find(int row) { return Make<iterator>(this, Find(row)); }
    const_iterator find(int row) const { return Make<const_iterator>(this, Find(row)); }
    std::size_t count(int row) const { return Find(row).first != kEnd ? 1 : 0; }
    bool contains(int row) const { return count(row) != 0; }
    iterator lower_bound(int row) { return Make<iterator>(this, Lower(row)); }
    const_iterator lower_bound(int row) const { return Make<const_iterator>(this, Lower(row)); }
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
        if (b >= blocks_.size()) blocks_.resize(b + 1);
        Block& block = blocks_[b];
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        const std::size_t i = std::size_t(std::popcount(block.mask & (bit - 1)));
        if (block.mask & bit) return {iterator(this, b, i), false};
        if (block.entries.capacity() == block.entries.size())
            block.entries.reserve(block.entries.empty() ? 2 : std::min<std::size_t>(kRows, block.entries.size() * 2));
        block.entries.emplace(block.entries.begin() + std::ptrdiff_t(i), std::piecewise_construct,
                              std::forward_as_tuple(row), std::forward_as_tuple(std::forward<Args>(args)...));
        block.mask |= bit;
        ++size_;
        return {iterator(this, b, i), true};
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
        Block& block = blocks_[pos.b_];
        const int row = block.entries[pos.i_].first;
        block.entries.erase(block.entries.begin() + std::ptrdiff_t(pos.i_));
        block.mask &= ~(std::uint64_t(1) << (row & (kRows - 1)));
        --size_;
        if (block.entries.empty()) std::vector<value_type>().swap(block.entries);
        if (pos.i_ < block.entries.size()) return iterator(this, pos.b_, pos.i_);
        return iterator(this, NextUsed(pos.b_ + 1), 0);
    }
    iterator erase(iterator pos) { return erase(const_iterator(pos)); }
    std::size_t erase(int row) {
        auto it = find(row);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator first, const_iterator last) {
        if (first == last) return Make<iterator>(this, {first.b_, first.i_});
        const bool toEnd = last == end();
        const int stop = toEnd ? 0 : last->first;
        iterator it = Make<iterator>(this, {first.b_, first.i_});
        while (it != end() && (toEnd || it->first < stop)) it = erase(it);
        return it;
    }
    // Walks the cells of rows row1..row2 in order and erases those for which fn(row, T&)
    // says so; fn may change the cells it keeps, but not the column. Each block is compacted
    // once, so clearing a run of rows costs one pass rather than a shift per cell.
    template <class Fn>
    std::size_t erase_if(int row1, int row2, Fn&& fn) {
        row1 = std::max(row1, 0);
        row2 = std::min(row2, MaxRow);
        if (row1 > row2 || blocks_.empty()) return 0;
        const std::size_t last = std::min(std::size_t(row2) >> kShift, blocks_.size() - 1);
        std::size_t erased = 0;
        for (std::size_t b = std::size_t(row1) >> kShift; b <= last; ++b) {
            Block& block = blocks_[b];
            if (!block.mask) continue;
            std::vector<value_type>& e = block.entries;
            const int first = int(b << kShift);
            const std::uint64_t from = row1 > first ? std::uint64_t(1) << (row1 - first) : 1;
            std::size_t i = std::size_t(std::popcount(block.mask & (from - 1)));
            std::size_t out = i;
            for (; i < e.size(); ++i) {
                const int row = e[i].first;
                if (row > row2) break;
                if (fn(row, e[i].second)) {
                    block.mask &= ~(std::uint64_t(1) << (row - first));
                    ++erased;
                    continue;
                }
                if (out != i) e[out] = std::move(e[i]);
                ++out;
            }
            if (out == i) continue;  // nothing erased in this block
            std::move(e.begin() + std::ptrdiff_t(i), e.end(), e.begin() + std::ptrdiff_t(out));
            e.erase(e.end() - std::ptrdiff_t(i - out), e.end());
            if (e.empty()) std::vector<value_type>().swap(e);
        }
        size_ -= erased;
        return erased;
    }
    void clear() {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }
    // Gives back the spare room of every block (after a load, say).
    void shrink_to_fit() {
        for (Block& block : blocks_) block.entries.shrink_to_fit();
        while (!blocks_.empty() && blocks_.back().entries.empty()) blocks_.pop_back();
        blocks_.shrink_to_fit();
    }

    bool operator==(const BlockColumn& o) const {
        if (size_ != o.size_) return false;
        auto a = begin();
        for (auto b = o.begin(); b != o.end(); ++a, ++b)
            if (!(*a == *b)) return false;
        return true;
    }

private:
    template <class It, class Self>
    static It Make(Self* self, std::pair<std::size_t, std::size_t> at) {
        return It(self, at.first, at.second);
    }
    static void Check(int row) {
        if (row < 0 || row > MaxRow)
            throw std::out_of_range("row " + std::to_string(row) + " is outside the sheet");
    }
    std::pair<std::size_t, std::size_t> Find(int row) const {
        if (row < 0 || row > MaxRow) return {kEnd, 0};
        const std::size_t b = std::size_t(row) >> kShift;
        if (b >= blocks_.size()) return {kEnd, 0};
        const std::uint64_t mask = blocks_[b].mask;
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        if (!(mask & bit)) return {kEnd, 0};
        return {b, std::size_t(std::popcount(mask & (bit - 1)))};
    }
    std::pair<std::size_t, std::size_t> Lower(int row) const {
        if (row < 0) row = 0;
        if (row > MaxRow) return {kEnd, 0};
        const std::size_t b = std::size_t(row) >> kShift;
        if (b >= blocks_.size()) return {kEnd, 0};
        const std::uint64_t bit = std::uint64_t(1) << (row & (kRows - 1));
        const std::size_t i = std::size_t(std::popcount(blocks_[b].mask & (bit - 1)));
        if (i < blocks_[b].entries.size()) return {b, i};
        return {NextUsed(b + 1), 0};
    }
    std::size_t NextUsed(std::size_t b) const {
        for (; b < blocks_.size(); ++b)
            if (blocks_[b].mask) return b;
        return kEnd;
    }
    // The last used block before b (there is one whenever a caller steps back into it).
    std::size_t PrevUsed(std::size_t b) const {
        while (b > 0 && !blocks_[b - 1].mask) --b;
        return b - 1;
    }

    std::vector<Block> blocks_;  // [row / 64]
    std::size_t size_ = 0;
};

}  // namespace corvanel
