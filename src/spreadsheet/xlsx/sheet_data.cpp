#include "spreadsheet/xlsx/sheet_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/formula_shift.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/shared_strings.h"

namespace spreadsheet::xlsx {

namespace {

struct SharedMaster {
    CellRef cell;
    std::string formula;  // without "="
};

struct RangeFormula {
    Rect range;
    std::string formula;  // with "="
};

class SheetDataReader {
public:
    SheetDataReader(ReadContext& ctx, std::string_view part, model::Sheet& sheet)
        : ctx_(ctx), part_(part), sheet_(sheet) {}

    void readChunk(const pugi::xml_document& doc) {
        forEach(doc, "row", [&](const pugi::xml_node& row) { readRow(row); });
    }

    void finish() {
        for (const auto& range : ranges_) applyRangeFormula(range);
    }

private:
    [[noreturn]] void fail(const std::string& problem) { failRead(ctx_.file(), part_, problem); }

    void readRow(const pugi::xml_node& row) {
        int number = lastRow_ + 1;
        if (auto r = attr(row, "r")) number = parseInt(r.value(), "row number");
        if (number < 1 || number > maxRows)
            fail("row " + std::to_string(number) + " is beyond the last row");
        lastRow_ = number;
        if (attrBool(row, "customHeight", false))
            if (auto ht = attr(row, "ht"))
                sheet_.rowHeights[number] = parseNumber(ht.value(), "row height");
        if (attrBool(row, "hidden", false)) sheet_.hiddenRows.insert(number);
        if (attrBool(row, "customFormat", false))
            if (auto s = attr(row, "s")) sheet_.styles.setRow(number, styleIndex(s.value()));
        lastColumn_ = 0;
        forEach(row, "c", [&](const pugi::xml_node& c) { readCell(number, c); });
    }

    void readCell(int row, const pugi::xml_node& c) {
        CellRef ref{row, lastColumn_ + 1};
        if (auto r = attr(c, "r")) {
            const char* problem = "";
            auto parsed = parseCellRef(r.value(), &problem);
            if (!parsed) fail(std::string("cell reference ") + r.value() + " " + problem);
            ref = *parsed;
        } else if (ref.column > maxColumns) {
            fail("a cell of row " + std::to_string(row) + " is beyond the last column");
        }
        lastColumn_ = ref.column;
        if (auto s = attr(c, "s")) sheet_.styles.setCell(ref.row, ref.column, styleIndex(s.value()));

        excel::Variant value = cellValue(ref, c);
        std::string formula;
        if (auto f = child(c, "f")) formula = cellFormula(ref, f);
        if (!value.isEmpty() || !formula.empty())
            sheet_.cells.set(ref.row, ref.column, value, formula);
    }

    // An index into the cell formats; a damaged one is the default format.
    static std::uint32_t styleIndex(const char* text) {
        return std::uint32_t(std::max(0, integer(text)));
    }

    excel::Variant cellValue(const CellRef& ref, const pugi::xml_node& c) {
        std::string_view type = attrText(c, "t");
        if (type == "inlineStr") {
            auto is = child(c, "is");
            return is ? excel::Variant(decodeEscapes(textOf(is))) : excel::Variant();
        }
        auto v = child(c, "v");
        if (!v) return {};
        const char* text = v.text().get();
        if (type.empty() || type == "n") {
            if (!*text) return {};
            return parseNumber(
                text, "number in cell " + columnLetters(ref.column) + std::to_string(ref.row));
        }
        if (type == "s") {
            int index = parseInt(text, "shared-string index");
            if (index < 0 || std::size_t(index) >= ctx_.sharedStrings.size())
                fail("cell " + columnLetters(ref.column) + std::to_string(ref.row) +
                     " refers to shared string " + std::to_string(index) +
                     ", which does not exist");
            return ctx_.sharedStrings[std::size_t(index)];
        }
        if (type == "b") return std::string_view(text) == "1" || std::string_view(text) == "true";
        if (type == "e") {
            excel::CellError error;
            if (excel::parseCellError(text, error)) return error;
            return std::string(text);  // newer error values the engine has no code for
        }
        return decodeEscapes(text);  // "str" and strict's ISO dates ("d")
    }

    std::string cellFormula(const CellRef& ref, const pugi::xml_node& f) {
        std::string_view type = attrText(f, "t");
        std::string_view text = f.text().get();
        if (type == "shared" && text.empty()) {
            auto master = shared_.find(parseInt(attrText(f, "si"), "shared-formula index"));
            if (master != shared_.end()) spendFormulaText(master->second.formula.size());
        } else {
            spendFormulaText(text.size());
        }
        if (type == "shared") {
            int index = parseInt(attrText(f, "si"), "shared-formula index");
            if (!text.empty()) {
                shared_[index] = {ref, std::string(text)};
                return "=" + std::string(text);
            }
            auto master = shared_.find(index);
            if (master == shared_.end())
                fail("cell " + columnLetters(ref.column) + std::to_string(ref.row) +
                     " follows shared formula " + std::to_string(index) + ", which is not defined");
            return "=" + shiftFormula(master->second.formula, ref.row - master->second.cell.row,
                                      ref.column - master->second.cell.column);
        }
        if (type == "array" || type == "dataTable") {
            std::string formula = type == "array" ? "=" + std::string(text) : tableFormula(f);
            addRange(ref, attrText(f, "ref"), formula, type == "dataTable");
            return formula;
        }
        if (text.empty()) return {};
        return "=" + std::string(text);
    }

    void spendFormulaText(std::size_t bytes) {
        ctx_.formulaText += bytes;
        if (ctx_.formulaText > ctx_.limits.maxFormulaText)
            fail("the workbook's formulas expand to more than " +
                 std::to_string(ctx_.limits.maxFormulaText) +
                 " bytes of text, the limit of this engine");
    }

    // A what-if data table's cells show TABLE(row input, column input).
    static std::string tableFormula(const pugi::xml_node& f) {
        std::string r1(attrText(f, "r1")), r2(attrText(f, "r2"));
        if (attrBool(f, "dt2D", false)) return "=TABLE(" + r1 + "," + r2 + ")";
        if (attrBool(f, "dtr", false)) return "=TABLE(" + r1 + ",)";
        return "=TABLE(," + r1 + ")";
    }

    void addRange(const CellRef& ref, std::string_view text, std::string formula, bool dataTable) {
        auto range = text.empty() ? std::optional<Rect>(Rect::cell(ref)) : parseArea(text);
        if (!range || !range->contains(ref))
            fail("the formula range " + std::string(text) + " of cell " +
                 columnLetters(ref.column) + std::to_string(ref.row) + " is not valid");
        ctx_.rangeFormulaCells += range->cellCount();
        if (ctx_.rangeFormulaCells > ctx_.limits.maxRangeFormulaCells)
            fail("the workbook's array-formula ranges cover more than " +
                 std::to_string(ctx_.limits.maxRangeFormulaCells) +
                 " cells, the limit of this engine");
        sheet_.formulaRanges.push_back({*range, dataTable});
        if (!range->isSingleCell()) ranges_.push_back({*range, std::move(formula)});
    }

    // Every cell of the range holds the range's formula, keeping its value.
    void applyRangeFormula(const RangeFormula& range) {
        auto& cells = sheet_.cells;
        for (int row = range.range.top; row <= range.range.bottom; ++row) {
            for (int column = range.range.left; column <= range.range.right; ++column) {
                const auto* cell = cells.find(row, column);
                if (cell && cell->hasFormula) continue;
                cells.set(row, column, cell ? cells.value(*cell) : excel::Variant(), range.formula);
            }
        }
    }

    int parseInt(std::string_view s, const char* what) {
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || end != s.data() + s.size())
            fail(std::string("malformed ") + what + " \"" + std::string(s.substr(0, 40)) + "\"");
        return value;
    }

    double parseNumber(std::string_view s, const std::string& what) {
        double value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
            fail("malformed " + what + " \"" + std::string(s.substr(0, 40)) + "\"");
        return value;
    }

    ReadContext& ctx_;
    std::string part_;
    model::Sheet& sheet_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
    std::map<int, SharedMaster> shared_;
    std::vector<RangeFormula> ranges_;
};

}  // namespace

void readSheetData(ReadContext& ctx, std::string_view part, std::string& text,
                   const ContainerSpan& span, model::Sheet& sheet) {
    SheetDataReader reader(ctx, part, sheet);
    forEachChunk(text, span, "row", ctx.file(), part,
                 [&](const pugi::xml_document& doc) { reader.readChunk(doc); });
    reader.finish();
}

}  // namespace spreadsheet::xlsx
