#pragma once

#include <cstdint>

#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

// What reading one package may cost, so that a small hostile file is refused
// in bounded time and memory, however many sheets it spreads its cost over.
struct ReadLimits {
    ZipLimits zip;
    // Formula text of the workbook, shared formulas expanded to each
    // follower; a million real formulas stay well below it.
    std::uint64_t maxFormulaText = 128u << 20;
    // Cells of the workbook's array-formula and data-table ranges; real ones
    // are small, a hostile "A1:XFD1048576" is not.
    std::int64_t maxRangeFormulaCells = 4'000'000;
    // Runs of the rich texts in the workbook's cells, a shared text counted
    // for every cell that shows it: each cell holds its own runs.
    std::uint64_t maxRichTextRuns = 2'000'000;
};

// The budgets of ReadLimits that a workbook's cells spend.
struct ReadBudgets {
    explicit ReadBudgets(const ReadLimits& limits)
        : formulaText(limits.maxFormulaText),
          rangeFormulaCells(std::uint64_t(limits.maxRangeFormulaCells)),
          richTextRuns(limits.maxRichTextRuns) {}
    ReadBudget formulaText;  // bytes, shared formulas expanded to each follower
    ReadBudget rangeFormulaCells;
    ReadBudget richTextRuns;
};

}  // namespace spreadsheet::xlsx
