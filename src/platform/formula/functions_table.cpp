/*
 * Joins the function families into one list, built on first use, and looks functions up in it by
 * number and by name. A function's number is its position in that list: FindFunction hands it out
 * and FunctionName reads it back, so the order of the families and of their entries decides it.
 */
#include <algorithm>
#include <unordered_map>

#include "platform/formula/functions.h"

namespace corvanel::formula {

const std::vector<FunctionDef>& FunctionDefs() {
    static const std::vector<FunctionDef> defs = [] {
        std::vector<FunctionDef> all;
        for (auto family : {MathFunctions(), StatFunctions(), TextFunctions(), LogicFunctions(),
                            LookupFunctions(), DateFunctions()})
            all.insert(all.end(), family.begin(), family.end());
        return all;
    }();
    return defs;
}

const std::vector<FunctionInfo>& Functions() {
    static const std::vector<FunctionInfo> infos = [] {
        std::vector<FunctionInfo> v;
        for (const auto& d : FunctionDefs()) v.push_back({d.name, d.minArgs, d.maxArgs, d.isVolatile});
        return v;
    }();
    return infos;
}

std::string_view FunctionName(const Node& n) {
    const auto& defs = FunctionDefs();
    if (n.function >= 0 && std::size_t(n.function) < defs.size()) return defs[std::size_t(n.function)].name;
    return n.Text().str();
}

int FindFunction(std::string_view upperName) {
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m;
        const auto& defs = FunctionDefs();
        // emplace keeps the first entry if a name occurs twice. The keys are views, which is sound
        // because defs is static and never changes.
        for (std::size_t i = 0; i < defs.size(); ++i) m.emplace(defs[i].name, int(i));
        return m;
    }();
    auto it = index.find(upperName);
    return it == index.end() ? -1 : it->second;
}

}  // namespace corvanel::formula
