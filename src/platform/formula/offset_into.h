#pragma once
// Offset without a copy of the tree: for filling many cells from one formula.
#include "platform/formula/formula.h"

namespace corvanel::formula {

// Sets the references of `to`, a copy of `from`, to those of `from` moved by (dRow, dCol)
// as Offset would move them. `to` may hold an earlier offset of `from`.
void OffsetInto(const Formula& from, int dRow, int dCol, Formula& to);

}  // namespace corvanel::formula
