#pragma once

#include <string_view>

#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads a chart part: its type (from the first plot's kind, bar direction,
// grouping, shape, markers and 3D), title, legend, data table, pivot source.
model::Chart readChart(ReadContext& ctx, std::string_view part);
// A chart part for the model's chart; nullopt for the types the writer does
// not make (it writes column, bar, line, area and pie charts).
std::optional<std::string> writeChart(const model::Chart& chart);

}  // namespace spreadsheet::xlsx
