#pragma once
// An immutable value held out of line and shared by the copies of its handle. The count is
// atomic because holders (cells, formulas) pass between books on different threads.
#include <atomic>
#include <cstdint>
#include <utility>

namespace corvanel {

template <class T>
class SharedConst {
public:
    SharedConst() = default;
    explicit SharedConst(T v) : p_(new Rep{{1}, std::move(v)}) {}
    SharedConst(const SharedConst& o) noexcept : p_(o.p_) {
        if (p_) p_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedConst(SharedConst&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    SharedConst& operator=(SharedConst o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~SharedConst() {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_;
    }

    const T* get() const { return p_ ? &p_->value : nullptr; }
    bool SameAs(const SharedConst& o) const { return p_ == o.p_; }

private:
    struct Rep {
        std::atomic<std::uint32_t> refs;
        T value;
    };
    Rep* p_ = nullptr;
};

}  // namespace corvanel
