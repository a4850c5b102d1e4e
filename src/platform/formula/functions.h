#pragma once
// The function table: one row per function (name, arity, handler), each row kept in the
// file of its family next to its handler.
#include <span>

#include "platform/formula/formula.h"

namespace corvanel::formula {

class Evaluator;
using Handler = Value (*)(Evaluator& ev, std::span<const Node> args);

struct FunctionDef {
    std::string_view name;
    int minArgs;
    int maxArgs;  // -1 any
    bool isVolatile;
    Handler handler;
};

std::span<const FunctionDef> MathFunctions();
std::span<const FunctionDef> StatFunctions();
std::span<const FunctionDef> TextFunctions();
std::span<const FunctionDef> LogicFunctions();
std::span<const FunctionDef> LookupFunctions();
std::span<const FunctionDef> DateFunctions();

// Every function, in the order of Functions().
const std::vector<FunctionDef>& FunctionDefs();

}  // namespace corvanel::formula
