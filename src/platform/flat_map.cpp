/*
 * Lookup, insertion and removal all start at the key's hash masked to the table size and step
 * forward until they meet the key or a free slot. That walk ends because Get grows the table
 * before it passes half full. The mask needs a power of two, which holds as slot counts start at
 * 16 and double. Erase closes the gap it makes, so a later walk never stops short of its key.
 */
#include "platform/flat_map.h"

#include <algorithm>

namespace corvanel {

const std::uint32_t* FlatMap64::Find(std::uint64_t key) const {
    if (size_ == 0) return nullptr;
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return &values_[i];
        if (keys_[i] == kEmpty) return nullptr;
    }
}

std::uint32_t& FlatMap64::Get(std::uint64_t key, std::uint32_t fresh) {
    // With 16 slots the eighth key still fits (8 * 2 = 16); at size 8 the table doubles to 32.
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (keys_[i] == key) return values_[i];
        if (keys_[i] == kEmpty) {
            keys_[i] = key;
            values_[i] = fresh;
            ++size_;
            return values_[i];
        }
    }
}

void FlatMap64::Erase(std::uint64_t key) {
    if (size_ == 0) return;
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (keys_[i] != key) {
        if (keys_[i] == kEmpty) return;
        i = (i + 1) & mask;
    }
    // Shift later members of the probe run back over the hole.
    for (std::size_t j = (i + 1) & mask; keys_[j] != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = Hash(keys_[j]) & mask;
        // True when home lies after the hole and up to j, going round the end: that entry must
        // stay. With the hole at 14 and j at 1 of 16 slots, home 15 stays, home 14 moves.
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            keys_[i] = keys_[j];
            values_[i] = values_[j];
            i = j;
        }
    }
    keys_[i] = kEmpty;
    --size_;
}

void FlatMap64::Clear() {
    if (size_ == 0) return;
    std::fill(keys_.begin(), keys_.end(), kEmpty);
    size_ = 0;
}

void FlatMap64::Reserve(std::size_t count) {
    std::size_t slots = keys_.empty() ? 16 : keys_.size();
    while ((count + 1) * 2 > slots) slots *= 2;
    if (slots > keys_.size()) Grow(slots);
}

void FlatMap64::Grow() { Grow(keys_.empty() ? 16 : keys_.size() * 2); }

void FlatMap64::Grow(std::size_t slots) {
    std::vector<std::uint64_t> oldKeys(slots, kEmpty);
    std::vector<std::uint32_t> oldValues(oldKeys.size());
    // After the swaps the members hold the new empty table, so the old keys can be rehashed into
    // it; size_ stays as it was.
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldKeys[k] == kEmpty) continue;
        std::size_t i = Hash(oldKeys[k]) & mask;
        while (keys_[i] != kEmpty) i = (i + 1) & mask;
        keys_[i] = oldKeys[k];
        values_[i] = oldValues[k];
    }
}

}  // namespace corvanel
