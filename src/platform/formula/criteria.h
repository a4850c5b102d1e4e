#pragma once
// The criteria of COUNTIF and SUMIF: ">0", "<>x", "=x", "x", numbers, wildcards.
#include "platform/value.h"

namespace corvanel::formula {

class Criterion {
public:
    explicit Criterion(const Value& criterion);
    bool Matches(const Value& cell) const;
    bool MatchesEmpty() const { return matchesEmpty_; }
    // For a plain equality ("x", "=x", a number; no wildcards, not blank) the value it
    // matches, else nullptr. Such a criterion matches only cells that equal it (a number's
    // also text spelling it, filed under the number's key), so an exact-match index can find them.
    const Value* EqualityOperand() const {
        return op_ == Op::Eq && !wildcard_ && !matchesEmpty_ ? &operand_ : nullptr;
    }

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    bool Test(const Value& cell) const;
    Op op_ = Op::Eq;
    Value operand_;
    bool wildcard_ = false;
    bool matchesEmpty_ = false;
};

}  // namespace corvanel::formula
