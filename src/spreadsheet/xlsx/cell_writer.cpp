/*
 * Writes the model's rows and cells as worksheet XML, and collects from a loaded worksheet the
 * style indexes and row attributes that have to survive the rewrite. readLayout gathers those into
 * an OriginalLayout keyed by row and by cell, and appendRows later merges them with the model's
 * cells in one pass from top to bottom. Cells go through appendCell, which writes the type, then
 * the formula, then the value, and takes constant texts as indexes from the SharedStringTable
 * passed in. That table is shared state, so the indexes written here have meaning only together
 * with it. The merge relies on rows, cells and layout keys all being in ascending order.
 */
#include "spreadsheet/xlsx/cell_writer.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "spreadsheet/detail/text.h"
#include "spreadsheet/xlsx/cell_formats.h"
#include "spreadsheet/xlsx/cell_reference.h"

namespace spreadsheet::xlsx {

namespace {

// Each attribute is written with a space before it, so the result can be put straight after an
// element name or another attribute. Values are escaped again on the way out, quotes included,
// since they end up between double quotes.
void appendAttributes(std::string& out, const pugi::xml_node& node,
                      std::initializer_list<std::string_view> skip) {
    for (auto a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        bool skipped = false;
        for (auto s : skip) skipped = skipped || name == s;
        if (skipped) continue;
        out += ' ';
        out += name;
        out += "=\"";
        appendEscaped(out, a.value(), true);
        out += '"';
    }
}

// Array formulas and data tables: files hold the formula once, on the first
// cell of the range, and the other cells hold only their values.
class FormulaRanges {
public:
    // The map holds pointers into sheet.formulaRanges, so the sheet must outlive this object and
    // that list must not change meanwhile. If two ranges start at the same cell, emplace keeps the
    // one listed first.
    explicit FormulaRanges(const model::Sheet& sheet) : sheet_(sheet) {
        for (const auto& range : sheet.formulaRanges)
            anchors_.emplace(CellStore::key(range.range.top, range.range.left), &range);
    }

    // Keys are built from row and column exactly as in the constructor. The early return spares
    // sheets without ranges a lookup per formula cell.
    const model::FormulaRange* anchoredAt(int row, int column) const {
        if (anchors_.empty()) return nullptr;
        auto it = anchors_.find(CellStore::key(row, column));
        return it == anchors_.end() ? nullptr : it->second;
    }

    // True for a cell inside a range (not its first) that still holds the
    // range's formula.
    bool follows(int row, const CellStore::Cell& cell) const {
        // The first range that holds the cell other than as its first cell decides the answer.
        // Comparing the formula texts matters: a cell inside the range that has been given another
        // formula gets false here, so appendFormula writes that formula out instead of dropping
        // it.
        for (const auto& range : sheet_.formulaRanges) {
            const auto& r = range.range;
            if (!r.contains(CellRef{row, int(cell.column)}) ||
                (r.top == row && r.left == cell.column))
                continue;
            const auto* first = sheet_.cells.find(r.top, r.left);
            return first && first->hasFormula &&
                   sheet_.cells.formula(*first) == sheet_.cells.formula(cell);
        }
        return false;
    }

private:
    const model::Sheet& sheet_;
    std::map<std::uint64_t, const model::FormulaRange*> anchors_;
};

// "=TABLE(A1,B1)" as the attributes of a data table's formula element.
std::string dataTableAttributes(std::string_view formula) {
    // The caller has already removed the "=". Without an opening parenthesis or a comma no
    // attributes are returned, and the formula element then carries just its type and ref.
    auto open = formula.find('('), comma = formula.find(','), close = formula.rfind(')');
    if (open == std::string_view::npos || comma == std::string_view::npos || close < comma)
        return {};
    std::string rowInput(formula.substr(open + 1, comma - open - 1));
    std::string columnInput(formula.substr(comma + 1, close - comma - 1));
    // A deleted input (#REF!) is flagged; its reference is a placeholder.
    auto input = [](const std::string& number, const std::string& ref) {
        if (ref == "#REF!") return " del" + number + "=\"1\" r" + number + "=\"A1\"";
        return " r" + number + "=\"" + ref + '"';
    };
    // "TABLE(A1,B1)" has both inputs and becomes dt2D="1" dtr="1" r1="A1" r2="B1". With a single
    // input the reference goes into r1 whichever side it came from, and dtr tells which:
    // "TABLE(A1,)" gives dtr="1" r1="A1", "TABLE(,B1)" gives dtr="0" r1="B1".
    if (!rowInput.empty() && !columnInput.empty())
        return " dt2D=\"1\" dtr=\"1\"" + input("1", rowInput) + input("2", columnInput);
    if (!rowInput.empty()) return " dtr=\"1\"" + input("1", rowInput);
    return " dtr=\"0\"" + input("1", columnInput);
}

void appendFormula(std::string& out, const CellStore& cells, int row, const CellStore::Cell& cell,
                   const FormulaRanges& ranges, const std::string& prefix) {
    // The file format stores formulas without the leading "=", which the model's text may have.
    std::string_view formula = cells.formula(cell);
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    // The first cell of a range is tested before follows, as it is the one that must carry the
    // formula and the ref. A data table's element has no text and closes itself; a following cell
    // adds nothing here, so appendCell writes just its value.
    if (const auto* range = ranges.anchoredAt(row, cell.column)) {
        std::string ref = formatArea(range->range);
        if (range->dataTable) {
            out += '<' + prefix + "f t=\"dataTable\" ref=\"" + ref + '"' +
                   dataTableAttributes(formula) + "/>";
            return;
        }
        out += '<' + prefix + "f t=\"array\" ref=\"" + ref + "\">";
    } else if (ranges.follows(row, cell)) {
        return;
    } else {
        out += '<' + prefix + "f>";
    }
    appendEscaped(out, formula, false);
    out += "</" + prefix + "f>";
}

// A text whose characters carry fonts of their own, as the runs of a shared
// string: each run with its font, the characters between them with the cell's.
std::string richText(std::string_view text, std::vector<model::CharacterRun> runs,
                     const std::optional<model::Font>& cellFont) {
    // The walk below goes from left to right with one position, so the runs must be in order of
    // their start.
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    std::string out;
    auto piece = [&](std::size_t from, std::size_t to, const std::string& properties) {
        // Run positions count characters while substr needs bytes, so both ends are converted by
        // measuring the text before them. An empty or inverted piece is dropped, which lets the
        // callers below pass bounds without checking them.
        auto begin = detail::firstCharacters(text, from).size();
        auto end = detail::firstCharacters(text, to).size();
        if (end <= begin) return;
        out += "<r>";
        out += properties;
        out += "<t xml:space=\"preserve\">";
        appendEscapedString(out, text.substr(begin, end - begin));
        out += "</t></r>";
    };
    const std::size_t total = detail::characterCount(text);
    const std::string plain = cellFont ? runProperties(*cellFont) : std::string();
    std::size_t at = 0;
    for (const auto& run : runs) {
        // Run starts count from 1. For "abcdef" and a run with start 3 and length 2, start is 2
        // and end is 4: "ab" is written plain, "cd" with the run's font, and "ef" by the call
        // after the loop. A start below 1 or a negative length is raised to 0.
        std::size_t start = std::size_t(std::max(run.start - 1, 0));
        std::size_t end = std::min(total, start + std::size_t(std::max(run.length, 0)));
        if (start > at) piece(at, start, plain);
        // Where two runs overlap, the characters already written stay with the earlier run, and
        // the later one begins at `at`. No character is written twice.
        piece(std::max(at, start), end, runProperties(run));
        at = std::max(at, end);
    }
    piece(at, total, plain);
    return out;
}

void appendCell(std::string& out, const CellStore& cells, int row, const CellStore::Cell& cell,
                const std::string* style, const std::string& prefix, SharedStringTable& strings,
                const FormulaRanges& ranges, const model::CellFormat* format) {
    out += '<' + prefix + "c r=\"";
    out += columnLetters(cell.column);
    out += std::to_string(row);
    out += '"';
    if (style) {
        out += " s=\"";
        out += *style;
        out += '"';
    }
    using Kind = CellStore::Kind;
    // The type is an attribute and so has to be settled before the tag is closed, which is why the
    // kind is switched on twice. Text from a formula is "str", with the text itself as value,
    // while constant text is "s", with an index as value. Numbers and empty cells need no type.
    switch (cell.kind) {
        case Kind::Text:
            out += cell.hasFormula ? " t=\"str\"" : " t=\"s\"";
            break;
        case Kind::Boolean:
            out += " t=\"b\"";
            break;
        case Kind::Error:
            out += " t=\"e\"";
            break;
        default:
            break;
    }
    out += '>';
    // The worksheet schema wants the formula before the value inside a cell.
    if (cell.hasFormula) appendFormula(out, cells, row, cell, ranges, prefix);
    const std::string v = '<' + prefix + "v>", endV = "</" + prefix + "v>";
    switch (cell.kind) {
        case Kind::Number:
            out += v;
            appendNumber(out, cell.number);
            out += endV;
            break;
        case Kind::Text:
            // Must match the type chosen above: escaped text for a formula, otherwise the decimal
            // index of a shared string. Character runs in the cell's format select the rich form,
            // with the format's font for the characters outside the runs.
            out += v;
            if (cell.hasFormula)
                appendEscapedString(out, cells.text(cell.text));
            else if (format && !format->runs.empty())
                out += std::to_string(
                    strings.richIndex(richText(cells.text(cell.text), format->runs, format->font)));
            else
                out += std::to_string(strings.index(cells.text(cell.text)));
            out += endV;
            break;
        case Kind::Boolean:
            out += v + (cell.boolean ? "1" : "0") + endV;
            break;
        case Kind::Error:
            out += v;
            out += excel::cellErrorText(static_cast<excel::CellError>(cell.error));
            out += endV;
            break;
        // Nothing is written as value, but a formula without a result has still been written
        // above.
        case Kind::Empty:
            break;
    }
    out += "</" + prefix + "c>";
}

}  // namespace

// to_chars gives the shortest digits that read back as the same double, whatever the locale. The
// longest such form, as in -1.7976931348623157e+308, has 24 characters, so the buffer suffices and
// the error code needs no test.
void appendNumber(std::string& out, double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

OriginalLayout readLayout(std::string& text, const ContainerSpan& span, std::string_view file,
                          std::string_view part) {
    OriginalLayout layout;
    int row = 0;  // rows without a number follow the previous one, across chunks too
    forEachChunk(text, span, "row", file, part, [&](const pugi::xml_document& doc) {
        forEach(doc, "row", [&](const pugi::xml_node& r) {
            // A row without a number takes the next one: after r="5" it is row 6. Cells below work
            // alike, and their column starts again at 0 in each row.
            row = attr(r, "r") ? attr(r, "r").as_int() : row + 1;
            std::string attributes;
            appendAttributes(attributes, r, {"r", "spans"});
            // A row that has nothing besides r and spans gets no entry, so it does not force an
            // empty row into the output.
            if (!attributes.empty()) layout.rowAttributes[row] = std::move(attributes);
            int column = 0;
            forEach(r, "c", [&](const pugi::xml_node& c) {
                auto ref = parseCellRef(attrText(c, "r"));
                column = ref ? ref->column : column + 1;
                // Cells with values are recorded too, not just the empty ones, because appendRows
                // looks up the style of a model cell here.
                if (auto s = attr(c, "s"))
                    layout.cellStyles[CellStore::key(row, column)] = s.value();
            });
        });
    });
    return layout;
}

void appendRows(std::string& out, const model::Sheet& sheet, const OriginalLayout* layout,
                const std::string& prefix, SharedStringTable& strings) {
    const auto& cells = sheet.cells;
    const FormulaRanges ranges(sheet);
    auto openRow = [&](int row) {
        out += '<' + prefix + "row r=\"" + std::to_string(row) + '"';
        // With a layout the attributes go out as they were read, and the model's row heights are
        // not consulted.
        if (layout) {
            auto it = layout->rowAttributes.find(row);
            if (it != layout->rowAttributes.end()) out += it->second;
        } else if (auto h = sheet.rowHeights.find(row); h != sheet.rowHeights.end()) {
            out += " ht=\"";
            appendNumber(out, h->second);
            out += "\" customHeight=\"1\"";
        }
        out += '>';
    };
    // The set brings rows from several sources into ascending order without duplicates: rows with
    // cells, rows with attributes or heights, and rows that hold nothing but styled empty cells.
    std::set<int> rows;
    for (const auto& r : cells.rows()) rows.insert(int(r.row));
    if (layout)
        for (const auto& [row, attributes] : layout->rowAttributes) rows.insert(row);
    else
        for (const auto& [row, height] : sheet.rowHeights) rows.insert(row);
    if (layout)
        for (const auto& [key, style] : layout->cellStyles) rows.insert(CellStore::keyRow(key));
    // This iterator only moves forward over the whole loop, so cells.rows() must be in ascending
    // row order.
    auto rowIt = cells.rows().begin();
    for (int row : rows) {
        openRow(row);
        while (rowIt != cells.rows().end() && int(rowIt->row) < row) ++rowIt;
        const std::vector<CellStore::Cell>* rowCells =
            rowIt != cells.rows().end() && int(rowIt->row) == row ? &rowIt->cells : nullptr;
        // Cells of the model merged with the original's styled empty cells.
        auto styles = layout ? layout->cellStyles.lower_bound(CellStore::key(row, 0))
                             : std::map<std::uint64_t, std::string>::const_iterator();
        // Keys sort by row first, so the styles of one row lie between the keys of (row, 0) and
        // (row + 1, 0). Without a layout both iterators are equal, and the merge sees no styles.
        auto stylesEnd =
            layout ? layout->cellStyles.lower_bound(CellStore::key(row + 1, 0)) : styles;
        std::size_t i = 0;
        while ((rowCells && i < rowCells->size()) || styles != stylesEnd) {
            // A side that has run out reports maxColumns + 1, beyond any real column, so the other
            // side wins the comparison. With model cells in columns 2 and 5 and styles in 2 and 3,
            // the steps are: cell 2 with its style, an empty styled cell 3, then cell 5 without a
            // style.
            int column = rowCells && i < rowCells->size() ? (*rowCells)[i].column : maxColumns + 1;
            int styled = styles != stylesEnd ? CellStore::keyColumn(styles->first) : maxColumns + 1;
            const std::string* style = styled == std::min(column, styled) && styles != stylesEnd
                                           ? &styles->second
                                           : nullptr;
            if (column <= styled) {
                const model::CellFormat* format = nullptr;
                if (!sheet.formats.empty()) {
                    auto it = sheet.formats.find(CellStore::key(row, column));
                    if (it != sheet.formats.end()) format = &it->second;
                }
                appendCell(out, cells, row, (*rowCells)[i++], column == styled ? style : nullptr,
                           prefix, strings, ranges, format);
            } else {
                out += "<" + prefix + "c r=\"" + columnLetters(styled) + std::to_string(row) +
                       "\" s=\"" + *style + "\"/>";
            }
            // Compares the columns taken at the start of the step, since i may have moved on. A
            // style on the same column as a model cell is used up together with it; otherwise it
            // would be written again as an empty cell.
            if (styled <= column && styles != stylesEnd) ++styles;
        }
        out += "</" + prefix + "row>";
    }
}

}  // namespace spreadsheet::xlsx
