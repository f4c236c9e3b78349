#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "spreadsheet/address.h"

namespace spreadsheet::detail {

// The cuts that removing areas makes in the ranges of validations or
// conditional formats. Each rule's ranges are rewritten once, when all cuts
// are made, so that a removal costs what the rules it cuts hold rather than
// that for every rectangle it cuts.
template <class Rule>
class RangeCuts {
public:
    // Puts pieces in the place of rect, one of rule's rectangles now; true
    // when the rule has no rectangle left.
    bool cut(Rule& rule, const Rect& rect, std::vector<Rect> pieces) {
        auto [at, added] = cuts_.try_emplace(&rule);
        Cuts& cuts = at->second;
        if (added) cuts.left = rule.ranges.size();
        cuts.left = cuts.left - 1 + pieces.size();
        cuts.pieces.emplace(rect, std::move(pieces));
        return cuts.left == 0;
    }

    // Writes the ranges of every rule that was cut, in their order, each cut
    // rectangle replaced by what is left of it.
    void apply() {
        for (auto& [rule, cuts] : cuts_) {
            std::vector<Rect> ranges;
            std::vector<Rect> pending;
            for (const Rect& original : rule->ranges) {
                pending.push_back(original);
                while (!pending.empty()) {
                    Rect r = pending.back();
                    pending.pop_back();
                    auto it = cuts.pieces.find(r);
                    if (it == cuts.pieces.end())
                        ranges.push_back(r);
                    else
                        pending.insert(pending.end(), it->second.rbegin(), it->second.rend());
                }
            }
            rule->ranges = std::move(ranges);
        }
        cuts_.clear();
    }

private:
    struct RowMajor {
        bool operator()(const Rect& a, const Rect& b) const {
            return std::tie(a.top, a.left, a.bottom, a.right) <
                   std::tie(b.top, b.left, b.bottom, b.right);
        }
    };
    struct Cuts {
        std::size_t left = 0;  // rectangles the rule has after the cuts so far
        // A rule's rectangles are disjoint, so no two cuts share a rectangle.
        std::map<Rect, std::vector<Rect>, RowMajor> pieces;
    };
    std::unordered_map<Rule*, Cuts> cuts_;
};

}  // namespace spreadsheet::detail
