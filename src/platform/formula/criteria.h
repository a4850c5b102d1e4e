#pragma once
// The criteria of COUNTIF and SUMIF: ">0", "<>x", "=x", "x", numbers, wildcards.
#include "platform/value.h"

namespace corvanel::formula {

class Criterion {
public:
    explicit Criterion(const Value& criterion);
    bool Matches(const Value& cell) const;
    bool MatchesEmpty() const { return matchesEmpty_; }

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    bool Test(const Value& cell) const;
    Op op_ = Op::Eq;
    Value operand_;
    bool wildcard_ = false;
    bool matchesEmpty_ = false;
};

}  // namespace corvanel::formula
