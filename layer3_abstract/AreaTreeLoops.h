// Rows of the area tree (child -> parent) that close a loop: an area that holds itself, or areas
// that hold each other. Header only, so that the export-file check stays a source of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layer3_abstract/ConfigPackStruct.h"

namespace AreaTree {

// Indices of the rows that close a loop, ascending. The rows are walked in their order, each
// walk following parents until it meets a node already walked; a row that leads back into the
// walk in progress is one such index. Without those rows the tree has no loop, and every other
// row stays as it was. Runs in time linear in the rows.
inline std::vector<size_t> LoopRows(const std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>& rows)
{
    std::unordered_multimap<uint64_t, size_t> byChild;
    byChild.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        byChild.emplace(rows[i].childID, i);
    enum : char { Open = 1, Done = 2 };
    std::unordered_map<uint64_t, char> state;
    state.reserve(rows.size());
    std::vector<char> loop(rows.size(), 0);
    // One entry per node on the walk: the node and the rows that leave it.
    struct Step {
        uint64_t node;
        std::vector<size_t> edges;
        size_t next;
    };
    auto stepOf = [&](uint64_t node) {
        Step s{node, {}, 0};
        auto range = byChild.equal_range(node);
        for (auto it = range.first; it != range.second; ++it)
            s.edges.push_back(it->second);
        std::sort(s.edges.begin(), s.edges.end());
        return s;
    };
    for (size_t start = 0; start < rows.size(); ++start) {
        if (state[rows[start].childID] != 0)
            continue;
        std::vector<Step> walk;
        state[rows[start].childID] = Open;
        walk.push_back(stepOf(rows[start].childID));
        while (!walk.empty()) {
            Step& top = walk.back();
            if (top.next == top.edges.size()) {
                state[top.node] = Done;
                walk.pop_back();
                continue;
            }
            const size_t edge = top.edges[top.next++];
            const uint64_t parent = rows[edge].parentID;
            char& seen = state[parent];
            if (seen == Open) {
                loop[edge] = 1;
            } else if (seen == 0) {
                seen = Open;
                walk.push_back(stepOf(parent));
            }
        }
    }
    std::vector<size_t> out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (loop[i])
            out.push_back(i);
    return out;
}

} // namespace AreaTree
