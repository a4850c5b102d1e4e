#pragma once
// A hash table from 64-bit keys to 32-bit values: linear probing, deletion by backward
// shift, no allocation per entry. The key ~0 is reserved (it marks a free slot).
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvanel {

class FlatMap64 {
public:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);

    const std::uint32_t* Find(std::uint64_t key) const;
    std::uint32_t* Find(std::uint64_t key) {
        return const_cast<std::uint32_t*>(static_cast<const FlatMap64*>(this)->Find(key));
    }
    // The value of key, inserted as `fresh` when absent. The reference lasts until the
    // next insertion.
    std::uint32_t& Get(std::uint64_t key, std::uint32_t fresh);
    void Erase(std::uint64_t key);
    // Room for `count` keys without growing.
    void Reserve(std::size_t count);
    void Clear();
    std::size_t Size() const { return size_; }

    static std::uint64_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return k;
    }

private:
    void Grow();
    void Grow(std::size_t slots);
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t size_ = 0;
};

// A sorted map from int to int in one array, for a sheet's column widths and row heights:
// a few dozen entries at 8 bytes each, where a tree spends 48 on every one. Writes in
// ascending order append; an insertion before the end moves the entries after it.
class IntMap {
public:
    using value_type = std::pair<int, int>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

private:
    static bool Before(const value_type& e, int k) { return e.first < k; }
    iterator Lower(int key) { return std::lower_bound(items_.begin(), items_.end(), key, Before); }
    const_iterator Lower(int key) const { return std::lower_bound(items_.begin(), items_.end(), key, Before); }

public:

    IntMap() = default;
    IntMap(std::initializer_list<value_type> items) {
        for (const value_type& v : items) (*this)[v.first] = v.second;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    iterator find(int key) {
        auto it = Lower(key);
        return it != items_.end() && it->first == key ? it : items_.end();
    }
    const_iterator find(int key) const {
        auto it = Lower(key);
        return it != items_.end() && it->first == key ? it : items_.end();
    }
    std::size_t count(int key) const { return find(key) != end() ? 1 : 0; }
    const int& at(int key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("no entry " + std::to_string(key));
        return it->second;
    }
    int& operator[](int key) { return emplace(key, 0).first->second; }
    std::pair<iterator, bool> emplace(int key, int value) {
        if (items_.empty() || items_.back().first < key) {
            items_.emplace_back(key, value);
            return {items_.end() - 1, true};
        }
        auto it = Lower(key);
        if (it != items_.end() && it->first == key) return {it, false};
        return {items_.emplace(it, key, value), true};
    }
    std::size_t erase(int key) {
        auto it = find(key);
        if (it == end()) return 0;
        items_.erase(it);
        return 1;
    }
    void clear() { items_.clear(); }
    void shrink_to_fit() { items_.shrink_to_fit(); }
    bool operator==(const IntMap&) const = default;

private:
    std::vector<value_type> items_;
};

}  // namespace corvanel
