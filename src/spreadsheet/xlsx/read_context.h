#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/zip_archive.h"

// What the readers of the parts share while one package is read.
namespace spreadsheet::xlsx {

struct ReadContext {
    ZipReader& zip;
    model::Workbook& book;
    std::vector<std::string> sharedStrings;
    std::vector<std::string> smartTagTypes;  // "namespace#name", by index

    const std::string& file() const { return zip.file(); }
};

// Reads a part as text; throws when it is missing or beyond the limits.
inline std::string readPart(ReadContext& ctx, std::string_view part) { return ctx.zip.read(part); }

}  // namespace spreadsheet::xlsx
