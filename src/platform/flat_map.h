#pragma once
// A hash table from 64-bit keys to 32-bit values: linear probing, deletion by backward
// shift, no allocation per entry. The key ~0 is reserved (it marks a free slot).
#include <cstdint>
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

}  // namespace corvanel
