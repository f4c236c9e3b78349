#pragma once

#include <string>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/sheet_writer.h"

// A sheet copied or moved from a loaded package (its own workbook's or
// another's), written from the part it was loaded from.
namespace spreadsheet::xlsx {

class ZipReader;
class PackageTypes;
struct SourcePackage;

// Where the copy's original is.
struct OriginPackage {
    const SourcePackage& package;
    ZipReader& zip;
    const PackageTypes& types;
    bool samePackage;  // the package being written is the one it was loaded from
};

// Writes `sheet` from its original part: with the cells, styles
// (renumbered through ctx.styles) and what the engine changed written as for a
// loaded sheet, and every part it needs copied under a new name (drawings with
// their charts and pictures, tables named and numbered as the model has them,
// comments, controls, printer settings). Refuses, naming it, what cannot come
// along from another package (pivot tables, slicers, threaded comments, smart tags).
WrittenSheet transplantSheet(const model::Sheet& sheet, const OriginPackage& origin,
                             SheetWriteContext& ctx);

}  // namespace spreadsheet::xlsx
