/*
 * Produces a sheet's column, merge and row-height markup, either afresh from the model or by
 * patching what was read. The patching functions compare the model's sizes with those in the
 * markup and change the ones that differ, so other attributes survive. patchColumns() returns
 * nothing when no width differs and sameMergeCells() tells whether the merges still match, which
 * lets a caller keep the original elements.
 */
#include "spreadsheet/xlsx/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

namespace {

// Sizes pass through decimal text, so a tiny rounding difference must not count as a change.
bool same(double a, double b) { return std::fabs(a - b) < 1e-9; }

std::string numberText(double value) {
    std::string out;
    appendNumber(out, value);
    return out;
}

// A col element's range and its other attributes, in their order.
struct ColumnRange {
    // Both ends are included, counted from 1.
    int min, max;
    std::vector<std::pair<std::string, std::string>> attributes;

    const std::string* find(std::string_view name) const {
        for (const auto& [n, v] : attributes)
            if (n == name) return &v;
        return nullptr;
    }
    void set(const std::string& name, std::string value) {
        // An existing attribute is replaced where it stands, so the order is kept; a new one goes
        // to the end.
        for (auto& [n, v] : attributes)
            if (n == name) {
                v = std::move(value);
                return;
            }
        attributes.emplace_back(name, std::move(value));
    }
    void erase(std::string_view name) {
        std::erase_if(attributes, [&](const auto& a) { return a.first == name; });
    }
    // The width as the reader takes it: 0 for a hidden column.
    std::optional<double> width() const {
        if (const auto* hidden = find("hidden"); hidden && (*hidden == "1" || *hidden == "true"))
            return 0.0;
        const auto* w = find("width");
        return w ? std::optional(number(*w)) : std::nullopt;
    }
};

std::string printColumns(const std::vector<ColumnRange>& ranges, const std::string& prefix) {
    // A cols element without any col is not valid, so nothing is written.
    if (ranges.empty()) return {};
    std::string out = '<' + prefix + "cols>";
    for (const auto& range : ranges) {
        out += '<' + prefix + "col min=\"" + std::to_string(range.min) + "\" max=\"" +
               std::to_string(range.max) + '"';
        // The values came out of the parser decoded, so they are escaped again.
        for (const auto& [name, value] : range.attributes)
            out += ' ' + name + "=\"" + escaped(value, true) + '"';
        out += "/>";
    }
    return out + "</" + prefix + "cols>";
}

void setWidth(ColumnRange& range, double width) {
    // An existing width attribute stays, so showing the column again brings back its old width.
    if (width == 0) {
        range.set("hidden", "1");
        return;
    }
    // Has to go, or width() would go on reading the column as 0.
    range.erase("hidden");
    range.set("width", numberText(width));
    range.set("customWidth", "1");
}

}  // namespace

std::string writeColumns(const model::Sheet& sheet, const std::string& prefix) {
    std::vector<ColumnRange> ranges;
    for (const auto& [column, width] : sheet.columnWidths) {
        ColumnRange range{column, column, {}};
        setWidth(range, width);
        // A new range has no earlier width to keep, so 0 is written along with hidden.
        if (width == 0) range.set("width", "0");
        ranges.push_back(std::move(range));
    }
    return printColumns(ranges, prefix);
}

std::optional<std::string> patchColumns(const pugi::xml_node& root, const model::Sheet& sheet,
                                        const std::string& prefix) {
    std::vector<ColumnRange> ranges;
    forEach(child(root, "cols"), "col", [&](const pugi::xml_node& col) {
        ColumnRange range{integer(attrText(col, "min")), integer(attrText(col, "max")), {}};
        // min and max live in the struct's own fields because splitting changes them; everything
        // else is carried over.
        for (auto a = col.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()) != "min" && std::string_view(a.name()) != "max")
                range.attributes.emplace_back(a.name(), a.value());
        ranges.push_back(std::move(range));
    });
    // The insertions below rely on ascending ranges, whatever order the elements came in.
    std::sort(ranges.begin(), ranges.end(),
              [](const auto& a, const auto& b) { return a.min < b.min; });
    bool changed = false;
    for (const auto& [key, width] : sheet.columnWidths) {
        // A named copy: clang 14 cannot capture a structured binding in a lambda.
        const auto column = key;
        auto it = std::find_if(ranges.begin(), ranges.end(), [&](const ColumnRange& r) {
            return r.min <= column && column <= r.max;
        });
        if (it != ranges.end()) {
            // A range that gives neither a width nor hidden counts as different.
            if (auto read = it->width(); read && same(*read, width)) continue;
            // The column leaves its range: the parts before and after keep it.
            ColumnRange before = *it, after = *it;
            before.max = column - 1;
            after.min = column + 1;
            it->min = it->max = column;
            setWidth(*it, width);
            // Column 4 of the range 2-6 leaves 2-3, 4 and 5-6; column 2 leaves just 2 and 3-6, as
            // the part before it would be empty. The insertion can move the vector's storage, so
            // `it` is taken anew from the returned position.
            if (after.min <= after.max) it = ranges.insert(it + 1, std::move(after)) - 1;
            if (before.min <= before.max) ranges.insert(it, std::move(before));
        } else {
            ColumnRange range{column, column, {}};
            setWidth(range, width);
            if (width == 0) range.set("width", "0");
            ranges.insert(std::upper_bound(ranges.begin(), ranges.end(), column,
                                           [](int c, const ColumnRange& r) { return c < r.min; }),
                          std::move(range));
        }
        changed = true;
    }
    if (!changed) return std::nullopt;
    return printColumns(ranges, prefix);
}

std::string writeMergeCells(const model::Sheet& sheet, const std::string& prefix) {
    if (sheet.merged.empty()) return {};
    std::string out =
        '<' + prefix + "mergeCells count=\"" + std::to_string(sheet.merged.size()) + "\">";
    for (const auto& m : sheet.merged)
        out += '<' + prefix + "mergeCell ref=\"" + formatArea(m) + "\"/>";
    return out + "</" + prefix + "mergeCells>";
}

bool sameMergeCells(const pugi::xml_node& root, const model::Sheet& sheet) {
    // Sets of formatted areas, so neither the order nor a repeated area makes a difference. A ref
    // that cannot be parsed is left out.
    std::set<std::string> read, held;
    forEach(child(root, "mergeCells"), "mergeCell", [&](const pugi::xml_node& m) {
        if (auto area = parseArea(attrText(m, "ref"))) read.insert(formatArea(*area));
    });
    for (const auto& m : sheet.merged) held.insert(formatArea(m));
    return read == held;
}

// Starts with a space so that it can be appended to other attributes, and so that
// patchRowHeights() finds ht by its key.
std::string rowHeightAttributes(double points) {
    return " ht=\"" + numberText(points) + "\" customHeight=\"1\"";
}

void patchRowHeights(OriginalLayout& layout, const model::Sheet& sheet) {
    for (const auto& [row, height] : sheet.rowHeights) {
        // Creates an empty entry for a row that had no attributes.
        std::string& attributes = layout.rowAttributes[row];
        auto valueOf = [&](std::string_view name) -> std::optional<std::string> {
            // The leading space keeps the search for ht from matching the end of customHeight.
            std::string key = " " + std::string(name) + "=\"";
            auto at = attributes.find(key);
            if (at == std::string::npos) return std::nullopt;
            auto start = at + key.size(), end = attributes.find('"', start);
            if (end == std::string::npos) return std::nullopt;
            return attributes.substr(start, end - start);
        };
        auto custom = valueOf("customHeight");
        auto ht = valueOf("ht");
        // The height alone is not enough: without customHeight the reader would ignore it.
        if (ht && custom && (*custom == "1" || *custom == "true") && same(number(*ht), height))
            continue;
        // Both old attributes go before the new pair is appended, since a repeated attribute is
        // malformed XML. Each goes with its leading space, which leaves the others separated as
        // before.
        for (std::string_view name : {"ht", "customHeight"}) {
            std::string key = " " + std::string(name) + "=\"";
            auto at = attributes.find(key);
            if (at == std::string::npos) continue;
            auto end = attributes.find('"', at + key.size());
            attributes.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
        attributes += rowHeightAttributes(height);
    }
}

}  // namespace spreadsheet::xlsx
