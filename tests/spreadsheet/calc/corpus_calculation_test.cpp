// `calculate full` on every corpus workbook reproduces the value the file
// stores for each formula whose functions the engine knows, within 1e-9
// relative; the listed exceptions say why they differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/calc/compiler.h"
#include "spreadsheet/xlsx/corpus_folder.h"
#include "spreadsheet/xlsx/reader.h"

namespace spreadsheet::calc {
namespace {

bool sameValue(const excel::Variant& stored, const excel::Variant& computed) {
    if (stored.isNumber() && computed.isNumber()) {
        double a = stored.number(), b = computed.number();
        // The tolerance scales with the larger of the two: around 1000 a difference of 5e-7 passes
        // and 2e-6 does not. The 1e-300 floor keeps the bound above zero when both are 0. Near
        // zero the test stays strict: 8.9e-16 against -2.2e-16 differs by about 1.1e-15 and fails.
        return std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1e-300}) ||
               std::fabs(a - b) < 1e-300;
    }
    // A formula that yields empty text may have no stored value, so the two count as equal. The
    // reverse, stored text against an empty result, does not.
    if (stored.isEmpty() && computed.isText()) return computed.text().empty();
    return stored == computed;
}

// Cells whose stored values the engine does not reproduce, with the reason.
const std::map<std::string, std::string> exceptions = {
    {"sheetjs_formula_stress_test.xlsx Text!B20",
     "CHAR(240) gave the character of the code page of the computer that saved the file "
     "(the Mac's); the engine uses the Windows code page"},
    {"sheetjs_formula_stress_test.xlsx Text!B21", "CODE of U+F8FF, likewise in the Mac's page"},
    {"sheetjs_formula_stress_test.xlsx Statistical!B42",
     "NORM.INV(0.5,0,1) is 0; the file's 8.9E-16 and the engine's -2.2E-16 are both rounding "
     "noise, which no relative tolerance compares"},
    {"sheetjs_formula_stress_test.xlsx Statistical!B46", "NORMINV(0.5,0,1), likewise"},
    {"sheetjs_formula_stress_test.xlsx Finance!B11",
     "XIRR: the application stops iterating earlier; its rate is 4E-9 relative from the root "
     "the engine finds"},
    {"sheetjs_formula_stress_test.xlsx Finance!B12",
     "XNPV at that XIRR rate: near 0 either way, the file's -6.2E-6 from the application's "
     "rougher rate"},
    {"sheetjs_formula_stress_test.xlsx Engineering!B5",
     "BESSELY(2,3): the application's value is 1E-8 relative from the exact -1.12778377684043 "
     "that the engine gives"},
    {"sheetjs_metadata_2019.xlsx Sheet1!C13",
     "UNIQUE spilling into cells that hold text: the application's blocked spill is stored as "
     "#VALUE! with a rich-value error; the engine does not spill and fills the formula's "
     "one-cell range"},
};

TEST(CorpusCalculationTest, FullCalculationReproducesTheStoredValues) {
    auto folder = corpusFolder();
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is absent";
    int compared = 0;
    // Collects every cell that differs, listed or not, so that the end of the test can find
    // exceptions no longer needed.
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto ext = entry.path().extension().string();
        if (ext != ".xlsx" && ext != ".xlsm") continue;
        std::string file = entry.path().filename().string();
        auto book = xlsx::readWorkbook(entry.path().string());
        // The stored values are copied out first because calculateFull() writes its results into
        // the same cells. The sheet is part of the key since cell keys repeat from sheet to sheet.
        std::map<std::pair<model::Sheet*, std::uint64_t>, excel::Variant> stored;
        for (const auto& sheet : book->sheets) {
            for (std::uint64_t key : sheet->cells.formulaKeys()) {
                const auto* cell =
                    sheet->cells.find(CellStore::keyRow(key), CellStore::keyColumn(key));
                // Compiled only to learn whether the engine can calculate the formula and whether
                // it is volatile. A volatile result may change with each calculation, so a stored
                // one proves nothing.
                auto compiled = compileFormula(sheet->cells.formula(*cell), *book, *sheet,
                                               {CellStore::keyRow(key), CellStore::keyColumn(key)});
                // Data tables count too: the engine calculates them.
                bool dataTable = std::any_of(
                    sheet->formulaRanges.begin(), sheet->formulaRanges.end(), [&](const auto& r) {
                        return r.dataTable &&
                               r.range.contains(CellStore::keyRow(key), CellStore::keyColumn(key));
                    });
                if ((compiled.calculable && !compiled.isVolatile) || dataTable)
                    stored[{sheet.get(), key}] = sheet->cells.value(*cell);
            }
        }
        // The callback returns a constant, so results that depend on it are the same in each run.
        Calculation calculation(*book, [] { return 46000.5; });
        calculation.calculateFull();
        for (const auto& [where, value] : stored) {
            const auto& [sheet, key] = where;
            const auto* cell = sheet->cells.find(CellStore::keyRow(key), CellStore::keyColumn(key));
            auto computed = sheet->cells.value(*cell);
            // Must match the exception keys character for character: file, space, sheet, "!",
            // cell. Column 2 and row 20 of sheet Text end in "Text!B20".
            std::string id = file + " " + sheet->name + "!" +
                             columnLetters(CellStore::keyColumn(key)) +
                             std::to_string(CellStore::keyRow(key));
            ++compared;
            if (sameValue(value, computed)) continue;
            // Recorded before the exceptions are consulted; otherwise each listed cell would look
            // as if it matched now.
            seen.insert(id);
            if (exceptions.count(id)) continue;
            ADD_FAILURE() << id << " " << sheet->cells.formula(*cell) << ": stored "
                          << value.toText() << ", computed " << computed.toText();
        }
    }
    // An entry also fails here when its cell was not compared at all, for instance because its
    // file has left the folder.
    for (const auto& [id, reason] : exceptions)
        EXPECT_TRUE(seen.count(id)) << id << " now matches; drop it from the exceptions";
    // Keeps the test from passing on an empty folder or after most formulas have stopped
    // compiling, when there would be few differences to find.
    EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace spreadsheet::calc
