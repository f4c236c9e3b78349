#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

class SheetDataReader;

// Reads the rows and cells of a worksheet's sheetData from pieces of its
// content, without a document of the whole: values, formulas with shared
// formulas expanded to each follower, every cell of array-formula and
// data-table ranges as a formula cell, custom row heights.
class SheetDataStream {
public:
    SheetDataStream(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
    ~SheetDataStream();
    // The next piece of the content, cut anywhere.
    void feed(std::string_view piece);
    // After the last piece.
    void finish();

private:
    std::unique_ptr<SheetDataReader> reader_;
};

}  // namespace spreadsheet::xlsx
