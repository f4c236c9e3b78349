#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/shared_strings.h"

namespace spreadsheet::xlsx {

struct SourceSheet;
struct StyleIndexMap;

// A part that a sheet brings along (its comments and their drawing).
struct WrittenPart {
    std::string name, contentType, data;
};

struct WrittenSheet {
    std::string xml;
    Relationships rels;        // of the sheet part
    bool relsChanged = false;  // false: a loaded sheet's relationships stay as they were
    std::vector<WrittenPart> parts;
};

// What writing one sheet needs from the package being written.
struct SheetWriteContext {
    SharedStringTable& strings;
    std::string_view file;
    // A part name no other part has: stem + number + extension.
    std::function<std::string(std::string_view stem, std::string_view extension)> newPartName;
    int drawingIdBlock = 1;  // unique per sheet, numbers legacy drawing shapes
    int& nextTableId;        // unique in the package
    // The index of a smart tag type ("namespace#name") in the workbook's
    // list, added when new; null where the workbook's list cannot change.
    std::function<int(const std::string&)> smartTagType;
    // Reads a part of the loaded package, and the relationships of one;
    // null for a new workbook.
    std::function<std::string(std::string_view part)> readSourcePart;
    std::function<Relationships(std::string_view part)> readSourceRelationships;
    // For a sheet carried over from another package: its style indexes as
    // this package numbers them.
    const StyleIndexMap* styles = nullptr;
    // Rewrites the comments and their notes even when unchanged, so that a
    // copy's notes are numbered apart from its original's.
    bool renumberNotes = false;
    // The index of a cell format of the package being written that looks as
    // its format `base` does with the explicit formatting on top.
    std::function<int(int base, const model::CellFormat& format)> cellFormat;
};

// Refuses a save whose sheet holds `what` ("a chart of type 88"), which the
// writer cannot write from the model.
[[noreturn]] void refuseToWrite(const model::Sheet& sheet, std::string_view file,
                                const std::string& what);

// A worksheet part written from the model alone (a new or copied sheet).
// Throws when the sheet holds objects the writer cannot write from the model.
WrittenSheet writeNewWorksheet(const model::Sheet& sheet, SheetWriteContext& ctx);
// The part of a loaded worksheet: the cells, dimension and what the engine
// changed written from the model, everything else as it was read. Throws,
// writing nothing, where a change cannot be written.
WrittenSheet patchWorksheet(std::string original, Relationships rels, const model::Sheet& sheet,
                            const SourceSheet& source, SheetWriteContext& ctx);

}  // namespace spreadsheet::xlsx
