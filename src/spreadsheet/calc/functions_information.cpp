// CELL and INFO: what a formula can learn about a cell and the application.
#include "spreadsheet/calc/displayed_text.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// "[Book.xlsx]Sheet" after the folder of a saved workbook; empty before
// the first save, as the application gives it.
std::string fileName(const model::Workbook& book, const model::Sheet& sheet) {
    if (book.fullName == book.name) return {};
    std::string folder = book.fullName.substr(0, book.fullName.size() - book.name.size());
    return folder + "[" + book.name + "]" + sheet.name;
}

// CELL(info_type, [reference]): of the reference's first cell, or of the
// formula's own cell when the reference is omitted.
Value cell(Evaluator& ev, const Args& args) {
    Scalar type = textArg(ev, args, 0);
    if (type.isError()) return type;
    const model::Sheet* sheet = &ev.sheet();
    CellRef at = ev.cell();
    if (given(args, 1)) {
        Value v = ev.evaluate(args[1]);
        if (v.isError()) return v;
        if (!v.isReference() || v.areas.empty()) return CellError::Value;
        sheet = v.areas.front().sheet;
        at = {v.areas.front().rect.top, v.areas.front().rect.left};
    }
    const model::Workbook& book = ev.source().workbook();
    std::string info = foldedText(type);
    if (info == "address") {
        std::string address = "$" + columnLetters(at.column) + "$" + std::to_string(at.row);
        if (sheet != &ev.sheet()) address = "[" + book.name + "]" + sheet->name + "!" + address;
        return Scalar(address);
    }
    if (info == "row") return double(at.row);
    if (info == "col") return double(at.column);
    if (info == "filename") return Scalar(fileName(book, *sheet));
    Scalar value = ev.source().value(*sheet, at.row, at.column);
    if (info == "contents") return value;
    if (info == "type") return Scalar(value.isEmpty() ? "b" : value.isText() ? "l" : "v");
    if (info == "width") {
        auto width = sheet->columnWidths.find(at.column);
        return std::round(columnWidthCharacters(
            width == sheet->columnWidths.end() ? sheet->defaultColumnWidth : width->second));
    }
    return CellError::Value;
}

// INFO(type_text) for the types that say something here: the release, the
// calculation mode, the worksheets of the open workbooks and the system.
Value info(Evaluator& ev, const Args& args) {
    Scalar type = textArg(ev, args, 0);
    if (type.isError()) return type;
    std::string what = foldedText(type);
    ApplicationState state = ev.source().applicationState();
    if (what == "release") return Scalar(state.release);
    if (what == "recalc") return Scalar(state.automatic ? "Automatic" : "Manual");
    if (what == "numfile") return double(state.worksheets);
    if (what == "system") return Scalar("pcdos");
    return CellError::Value;
}

const Function functions[] = {
    {"CELL", 1, 2, cell},
    {"INFO", 1, 1, info, true},
};

}  // namespace

std::span<const Function> informationFunctions() { return functions; }

}  // namespace spreadsheet::calc
