/*
 * Formula texts are edited by token, not by plain search, so a sheet name inside other text is
 * left alone. rewrite copies the stretches between matching tokens as they were written and asks a
 * callback for each replacement; renaming and removing differ only in that callback. The workbook
 * pass applies one of the two to cell formulas and to defined names.
 */
#include "spreadsheet/calc/sheet_references.h"

#include "spreadsheet/calc/formula_parser.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// Replaces what `replacement` gives for each token that names the sheet.
template <class F>
std::string rewrite(std::string_view formula, std::string_view sheet, F&& replacement) {
    auto tokens = tokenize(formula);
    // A formula that can't be tokenized comes back as it was.
    if (!tokens) return std::string(formula);
    // Token positions count from behind a leading "=", so it is copied first and body starts after
    // it.
    std::size_t offset = !formula.empty() && formula.front() == '=' ? 1 : 0;
    std::string out(formula.substr(0, offset));
    std::size_t copied = 0;
    std::string_view body = formula.substr(offset);
    for (const Token& t : *tokens) {
        if (!t.hasSheet || !detail::equalsFolded(t.sheet, sheet)) continue;
        // For "=Old!A1+1" with Old removed, this adds nothing, the callback adds "#REF!", and the
        // tail "+1" follows after the loop.
        out += body.substr(copied, t.begin - copied);
        out += replacement(t, body);
        copied = t.end;
    }
    out += body.substr(copied);
    return out;
}

}  // namespace

std::string renameSheetReferences(std::string_view formula, std::string_view from,
                                  std::string_view to) {
    return rewrite(formula, from, [&](const Token& t, std::string_view body) {
        // Only the sheet part is built anew; the rest of the token keeps its spelling, "$" signs
        // included.
        return sheetPrefix(to) + std::string(body.substr(t.sheetEnd, t.end - t.sheetEnd));
    });
}

std::string removeSheetReferences(std::string_view formula, std::string_view sheet) {
    return rewrite(formula, sheet, [](const Token&, std::string_view) { return "#REF!"; });
}

void rewriteSheetReferences(model::Workbook& book, std::string_view from, std::string_view to) {
    auto apply = [&](std::string_view formula) {
        return to.empty() ? removeSheetReferences(formula, from)
                          : renameSheetReferences(formula, from, to);
    };
    for (const auto& sheet : book.sheets) {
        auto& cells = sheet->cells;
        // A copy of the keys, because set() may change the store's own key set during the loop.
        std::vector<std::uint64_t> keys(cells.formulaKeys().begin(), cells.formulaKeys().end());
        for (std::uint64_t key : keys) {
            int row = CellStore::keyRow(key), column = CellStore::keyColumn(key);
            const auto* cell = cells.find(row, column);
            std::string_view formula = cells.formula(*cell);
            if (detail::folded(formula).find(detail::folded(from)) == std::string::npos) continue;
            std::string changed = apply(formula);
            // The stored value is passed back in, so the cell keeps its last result while its
            // formula text changes.
            if (changed != formula) cells.set(row, column, cells.value(*cell), changed);
        }
    }
    for (const auto& name : book.names) name->refersTo = apply(name->refersTo);
}

}  // namespace spreadsheet::calc
