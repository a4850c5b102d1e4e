#pragma once
// Strongly connected components, for putting formulas in the order they must be evaluated.
#include <vector>

namespace corvanel {

// The graph is in compressed form: vertex v's edges are edges[first[v]] .. edges[first[v + 1] - 1]
// (first holds one entry more than there are vertices). The search starts from vertices
// 0 .. roots - 1; later vertices count only when reached. Fills `members` with the vertices
// component by component, each component after every component it has an edge into, and
// `ends` with where each component ends in `members`. No recursion: deep chains of
// formulas must not exhaust the stack.
void StrongComponents(int roots, const std::vector<int>& first, const std::vector<int>& edges,
                      std::vector<int>& members, std::vector<int>& ends);

}  // namespace corvanel
