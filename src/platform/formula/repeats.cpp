// The function calls a shared tree spells out more than once (Formula::Repeats). Each is then
// evaluated once per evaluation (see RepeatMemo): a trial-balance parser formula computes
// one SUBSTITUTE chain of a field five times over, for each of thousands of lines.
#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/formula/formula.h"

namespace corvanel::formula {

namespace {

// Trees smaller than this hold no repeat worth the lookups.
constexpr std::size_t kFewestNodes = 24;
// A call of fewer nodes is cheaper to evaluate again than to look up.
constexpr std::size_t kSmallestCall = 4;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

struct Sub {
    const Node* node;
    std::uint64_t hash;
};

// A hash of the subtree: equal trees hash equal (operator== tells the rest apart).
std::uint64_t Walk(const Node& n, std::vector<Sub>& calls, std::size_t& size) {
    std::uint64_t h = Mix(std::uint64_t(n.kind), std::uint64_t(unsigned(n.function)));
    h = Mix(h, std::uint64_t(n.boolean) | std::uint64_t(n.error) << 8);
    const double number = n.Number();
    h = Mix(h, std::bit_cast<std::uint64_t>(number));
    h = Mix(h, std::hash<std::string_view>()(std::string_view(n.Text())));
    const Reference& r = n.Ref().get();
    for (int v : {r.book, r.sheet, r.row1, r.col1, r.row2, r.col2}) h = Mix(h, std::uint64_t(unsigned(v)));
    std::size_t nodes = 1;
    for (const Node& a : n.args) {
        std::size_t below = 0;
        h = Mix(h, Walk(a, calls, below));
        nodes += below;
    }
    size = nodes;
    if (n.kind == NodeKind::Function && nodes >= kSmallestCall) calls.push_back({&n, h});
    return h;
}

// Whether the tree has at least `fewest` nodes, counting no further.
bool AtLeast(const Node& n, std::size_t fewest, std::size_t& counted) {
    if (++counted >= fewest) return true;
    for (const Node& a : n.args)
        if (AtLeast(a, fewest, counted)) return true;
    return false;
}

// The repeated calls of f, in Formula::Repeats; false when there are none.
bool FindRepeats(const Formula& f, Formula::Repeats& out) {
    const Node& root = f.root;
    std::size_t counted = 0;
    // Most formulas are a few nodes: those are passed over without taking any memory.
    if (f.isVolatile || !AtLeast(root, kFewestNodes, counted)) return false;
    std::vector<Sub> calls;
    std::size_t nodes = 0;
    Walk(root, calls, nodes);
    if (calls.size() < 2) return false;

    // Equal calls get one group; a call met once is none.
    std::sort(calls.begin(), calls.end(), [](const Sub& a, const Sub& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.node < b.node;
    });
    std::vector<std::pair<const Node*, int>> groupOf;  // by node address
    int groups = 0;
    for (std::size_t i = 0; i < calls.size();) {
        std::size_t end = i + 1;
        while (end < calls.size() && calls[end].hash == calls[i].hash) ++end;
        // Within one hash, the trees that are truly equal.
        std::vector<bool> taken(end - i, false);
        for (std::size_t a = i; a < end; ++a) {
            if (taken[a - i]) continue;
            std::vector<const Node*> same = {calls[a].node};
            for (std::size_t b = a + 1; b < end; ++b)
                if (!taken[b - i] && *calls[b].node == *calls[a].node) {
                    taken[b - i] = true;
                    same.push_back(calls[b].node);
                }
            if (same.size() < 2) continue;
            for (const Node* n : same) groupOf.emplace_back(n, groups);
            ++groups;
        }
        i = end;
    }
    if (groupOf.empty()) return false;
    std::sort(groupOf.begin(), groupOf.end());

    // The outermost repeated calls only: one inside another is computed once with it.
    std::vector<const Node*> outermost;
    std::vector<int> renumbered(static_cast<std::size_t>(groups), -1), members;
    std::function<void(const Node&)> visit = [&](const Node& n) {
        for (const Node& a : n.args) {
            auto it = std::lower_bound(groupOf.begin(), groupOf.end(), std::make_pair(&a, -1));
            if (it != groupOf.end() && it->first == &a) {
                outermost.push_back(&a);
                members.push_back(it->second);
                continue;
            }
            visit(a);
        }
    };
    visit(root);
    // A group met once at the outermost level (its other copies inside another) gains nothing.
    std::vector<int> count(static_cast<std::size_t>(groups), 0);
    for (int g : members) ++count[static_cast<std::size_t>(g)];
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int g = members[i];
        if (count[static_cast<std::size_t>(g)] < 2) continue;
        int& id = renumbered[static_cast<std::size_t>(g)];
        if (id < 0) {
            if (out.groups == Formula::kMostRepeatGroups) continue;
            id = out.groups++;
        }
        out.nodes.push_back(outermost[i]);
        out.group.push_back(static_cast<std::uint8_t>(id));
    }
    return out.groups > 0;
}

}  // namespace

Formula* FormulaPtr::WithRepeatsFound(Formula* made) {
    Formula::Repeats repeats;
    if (!FindRepeats(*made, repeats)) return made;
    std::unique_ptr<Formula> plain(made);
    return new FormulaWithRepeats(std::move(*plain), std::move(repeats));
}

void FormulaPtr::Delete(const Formula* f) {
    if (f->hasRepeats_) delete static_cast<const FormulaWithRepeats*>(f);
    else delete f;
}

}  // namespace corvanel::formula
