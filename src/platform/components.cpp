/*
 * Runs Tarjan's algorithm in one pass, with `calls` standing in for the recursion. A vertex is
 * numbered when first met and stays on `stack` until its component closes. A component closes only
 * after those it leads to, which gives the output its order.
 */
#include "platform/components.h"

#include <algorithm>
#include <utility>

namespace corvanel {

void StrongComponents(int roots, const std::vector<int>& first, const std::vector<int>& edges,
                      std::vector<int>& members, std::vector<int>& ends) {
    const int total = int(first.size()) - 1;
    std::vector<int> num(total, -1), low(total, 0), stack;
    std::vector<char> onStack(total, 0);
    std::vector<std::pair<int, int>> calls;  // vertex, next edge
    members.clear();
    ends.clear();
    members.reserve(total);
    int counter = 0;
    for (int root = 0; root < roots; ++root) {
        if (num[root] != -1) continue;
        num[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        calls.emplace_back(root, first[root]);
        while (!calls.empty()) {
            const int v = calls.back().first;
            const int e = calls.back().second;
            if (e < first[v + 1]) {
                // Stored before the child is pushed, so that the vertex resumes after this edge.
                calls.back().second = e + 1;
                const int w = edges[e];
                if (num[w] == -1) {
                    num[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    calls.emplace_back(w, first[w]);
                } else if (onStack[w]) {
                    // A vertex off the stack is in a closed component and must not lower `low`.
                    low[v] = std::min(low[v], num[w]);
                }
                continue;
            }
            // With edges 0->1 and 1->0, low[1] drops to 0, so 1 stays open; back at 0 both numbers
            // are 0, and `members` gets 1, 0.
            if (low[v] == num[v]) {
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    members.push_back(w);
                } while (w != v);
                ends.push_back(int(members.size()));
            }
            calls.pop_back();
            if (!calls.empty()) {
                const int p = calls.back().first;
                low[p] = std::min(low[p], low[v]);
            }
        }
    }
}

}  // namespace corvanel
