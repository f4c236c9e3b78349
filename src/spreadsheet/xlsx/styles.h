#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/xlsx/read_context.h"

// The styles part. A loaded workbook keeps its own; a new one gets the
// smallest style sheet the application accepts: one font, the two required
// fills, one border and the Normal style.
namespace spreadsheet::xlsx {

std::string writeMinimalStyles();

// The colour scheme of the theme part, in the order of ReadContext::themeColors.
std::vector<model::Rgb> readThemeColors(ReadContext& ctx, std::string_view part);
// Reads the cell formats of the styles part into the workbook's cellStyles,
// with the context's theme colours. What it does not understand costs that
// detail, never the workbook.
void readStyles(ReadContext& ctx, std::string_view part);
// Lightens (tint > 0) or darkens (tint < 0) a colour in its luminance.
model::Rgb tinted(model::Rgb color, double tint);

}  // namespace spreadsheet::xlsx
