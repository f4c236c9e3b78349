/*
 * Turns a structured reference into one rectangle on the sheet that owns the table. The table is
 * found first, then its header, data and totals rows are worked out, and the bracketed part
 * narrows a selection that starts as the data rows across the full width. Row items widen one
 * another, while column items set the left and right edges. Any item that can't be met makes the
 * whole reference fail.
 */
#include "spreadsheet/calc/table_references.h"

#include <string>
#include <vector>

#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// The items of a bracketed part: "[#This Row],[A]:[B]" gives "#This Row" and
// "A]:[B" as written between the outer brackets of each; "'" escapes.
std::vector<std::string> items(std::string_view inner) {
    // The brackets stay on the items: "[#This Row],[A]:[B]" gives "[#This Row]" and "[A]:[B]".
    // Text without a comma gives one item.
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        // The quote and the character after it are copied together, so an escaped bracket or comma
        // neither nests nor splits. The quote stays for unescaped() to drop.
        if (c == '\'' && i + 1 < inner.size()) {
            current += c;
            current += inner[++i];
            continue;
        }
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    out.push_back(current);
    return out;
}

std::string unescaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A quote at the very end has nothing to escape and is kept.
        if (name[i] == '\'' && i + 1 < name.size()) ++i;
        out += name[i];
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Takes off one outer pair only, so "[A]:[B]" would become "A]:[B"; column ranges are therefore
// split before they come here.
std::string_view unbracketed(std::string_view s) {
    s = trimmed(s);
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::optional<TableCells> resolveTableReference(const model::Workbook& book,
                                                const model::Sheet& sheet, CellRef at,
                                                std::string_view table, std::string_view brackets) {
    const model::Sheet* owner = nullptr;
    const model::ListObject* list = nullptr;
    // The search doesn't stop at a match, so the last matching table wins. Without a name, only
    // tables on the formula's own sheet that contain its cell count.
    for (const auto& s : book.sheets)
        for (const auto& l : s->listObjects)
            if (table.empty() ? s.get() == &sheet && l->range.contains(at)
                              : detail::equalsFolded(l->name, table)) {
                owner = s.get();
                list = l.get();
            }
    if (!list) return std::nullopt;
    const Rect& r = list->range;
    // Row 0 means the table has no such row; addRows turns it down.
    int headerRow = list->hasHeaders ? r.top : 0;
    int totalsRow = list->showTotals ? r.bottom : 0;
    // A table in rows 1 to 10 with headers and totals has its data in rows 2 to 9.
    int dataTop = r.top + (list->hasHeaders ? 1 : 0);
    int dataBottom = r.bottom - (list->showTotals ? 1 : 0);

    // Gives the sheet column, or 0 when no header matches. Among equal headers the leftmost wins,
    // and a column without a header cell answers to "Column1", "Column2" and so on by position.
    auto columnOf = [&](std::string_view name) -> int {
        std::string wanted = unescaped(trimmed(name));
        for (int c = r.left; c <= r.right; ++c) {
            const auto* cell = headerRow ? owner->cells.find(headerRow, c) : nullptr;
            std::string header = cell ? owner->cells.value(*cell).toText()
                                      : "Column" + std::to_string(c - r.left + 1);
            if (detail::equalsFolded(header, wanted)) return c;
        }
        return 0;
    };

    // The text must come with its outer brackets, which are cut off here.
    std::string_view inner = brackets.substr(1, brackets.size() - 2);
    int top = dataTop, bottom = dataBottom, left = r.left, right = r.right;
    bool rowsGiven = false;
    // The first rows named replace the default data rows; later ones stretch the span. Headers in
    // row 1 and data in rows 2 to 9 together give rows 1 to 9. An empty span is refused.
    auto addRows = [&](int first, int last) {
        if (first == 0 || first > last) return false;
        top = rowsGiven ? std::min(top, first) : first;
        bottom = rowsGiven ? std::max(bottom, last) : last;
        rowsGiven = true;
        return true;
    };
    auto setColumns = [&](std::string_view text) {
        // In "[A]:[B]" the match is at 2, so the halves are "[A]" and "[B]", each with its own
        // brackets.
        auto colon = text.find("]:[");
        int first = columnOf(
            unbracketed(colon == std::string_view::npos ? text : text.substr(0, colon + 1)));
        int last =
            colon == std::string_view::npos ? first : columnOf(unbracketed(text.substr(colon + 2)));
        if (!first || !last) return false;
        // The columns may be named in either order.
        left = std::min(first, last);
        right = std::max(first, last);
        return true;
    };
    inner = trimmed(inner);
    if (!inner.empty() && inner.front() == '@') {
        // "[@Amount]", "[@[Amount]]", "[@]": this row.
        if (!addRows(at.row, at.row) || at.row < dataTop || at.row > dataBottom)
            return std::nullopt;
        std::string_view rest = inner.substr(1);
        if (!rest.empty() && !setColumns(rest)) return std::nullopt;
    } else if (!inner.empty()) {
        for (const std::string& item : items(inner)) {
            std::string_view text = trimmed(item);
            std::string_view name = unbracketed(text);
            // Compared before unescaping, so a column whose name starts with an escaped "#" isn't
            // taken for a keyword.
            std::string folded = detail::folded(name);
            bool ok = true;
            if (folded == "#all")
                ok = addRows(r.top, r.bottom);
            else if (folded == "#data")
                ok = addRows(dataTop, dataBottom);
            else if (folded == "#headers")
                ok = addRows(headerRow, headerRow);
            else if (folded == "#totals")
                ok = addRows(totalsRow, totalsRow);
            else if (folded == "#this row")
                ok = addRows(at.row, at.row) && at.row >= dataTop && at.row <= dataBottom;
            else
                ok = setColumns(text);
            if (!ok) return std::nullopt;
        }
    }
    // Reached with no rows named when the table has no data rows between its headers and totals.
    if (top > bottom) return std::nullopt;
    return TableCells{owner, {top, left, bottom, right}};
}

}  // namespace spreadsheet::calc
