// The index sheet: a first sheet that lists the workbook's other sheets with
// hyperlinks to them, small pictures of their kind, visibility and
// protection, and the metadata columns the user ticked.
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/error.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/sheet_reference.h"
#include "platform/excel/variant.h"
#include "platform/excel/workbook.h"
#include "platform/sys/date_format.h"
#include "platform/sys/desktop.h"
#include "platform/sys/paths.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_view.h"
#include "reports/report_writing.h"
#include "reports/reports.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr int kIndexDialog = 31691;
constexpr int kWorkbookList = 29780;
constexpr int kDetection = 29776;
constexpr int kTip = 29781;
constexpr int kCreateButton = 29777;
constexpr int kCancelButton = 29778;
constexpr std::string_view kIndexSheetName = "_Interactive Index Sheet";
constexpr std::string_view kColumnLetters = "ABCDEFGHIJKL";
constexpr std::string_view kNone = "<none>";

// One metadata column: its header, its label in the screen tip and its width
// (0 keeps the standard width).
enum class Field { codeName, usedRange, cells, visibility, protection, scrollArea, printArea };
struct FieldLook {
    std::string_view header;
    std::string_view tipLabel;
    double width;
};
constexpr std::array<FieldLook, 7> kFields{{
    {"Code Name", "Code Name: ", 30},
    {"Used Range", "Used Range: ", 33},
    {"Cells", "# of Cells: ", 0},
    {"Visibility", "Visibility: ", 0},
    {"Protection", "Protection: ", 0},
    {"Scroll Area", "Scroll Area: ", 0},
    {"Print Area", "Print Area: ", 0},
}};

// The check boxes in header order, each stored under its own id; the one
// for visibility and protection gives two columns.
struct MetadataOption {
    OptionKey key;
    std::array<std::optional<Field>, 2> fields;
};
constexpr std::array<MetadataOption, 6> kOptions{{
    {OptionKey::indexCodeName, {Field::codeName, std::nullopt}},
    {OptionKey::indexUsedRange, {Field::usedRange, std::nullopt}},
    {OptionKey::indexCellCount, {Field::cells, std::nullopt}},
    {OptionKey::indexVisibility, {Field::visibility, Field::protection}},
    {OptionKey::indexScrollArea, {Field::scrollArea, std::nullopt}},
    {OptionKey::indexPrintArea, {Field::printArea, std::nullopt}},
}};

const FieldLook& look(Field field) { return kFields[static_cast<std::size_t>(field)]; }

// A metadata value: a text, or a number written as one.
struct Value {
    std::string text;
    std::optional<double> number;
};

std::vector<Field> tickedFields(Addin& addin) {
    std::vector<Field> fields;
    for (const auto& option : kOptions)
        if (addin.options().option(option.key) == 1)
            for (auto field : option.fields)
                if (field) fields.push_back(*field);
    return fields;
}

std::string visibilityText(int visible) {
    if (visible == excel::visibility::visible) return "Visible";
    if (visible == excel::visibility::veryHidden) return "Very Hidden";
    return "Hidden";
}

// The value of a field for a worksheet, or a chart sheet when `worksheet` is null.
Value valueOf(Field field, excel::Sheet& sheet, excel::Worksheet* worksheet) {
    switch (field) {
        case Field::codeName:
            return {worksheet ? worksheet->codeName() : std::string(), std::nullopt};
        case Field::usedRange: {
            if (!worksheet) return {};
            auto used = worksheet->usedRange();
            return {used->address() + ", " + std::to_string(used->rows()->count()) + " Rows x " +
                        std::to_string(used->columns()->count()) + " Columns",
                    std::nullopt};
        }
        case Field::cells: {
            if (!worksheet) return {};
            auto used = worksheet->usedRange();
            auto count = used->rows()->count() * used->columns()->count();
            return {std::to_string(count), double(count)};
        }
        case Field::visibility:
            return {visibilityText(sheet.visible()), std::nullopt};
        case Field::protection:
            return {sheet.protectContents() ? "Protected" : "No", std::nullopt};
        case Field::scrollArea:
            return {worksheet ? worksheet->scrollArea() : std::string(), std::nullopt};
        case Field::printArea: {
            auto setup = sheet.pageSetup();
            return {setup ? setup->printArea() : std::string(), std::nullopt};
        }
    }
    return {};
}

std::string cellName(std::size_t column, int row) {
    return std::string(1, kColumnLetters[column]) + std::to_string(row);
}

// The workbook chosen in the dialog; null when it cannot be had.
excel::WorkbookPtr chosenWorkbook(Addin& addin, const ui::Dialog& dialog) {
    int index = dialog.selection(kWorkbookList);
    if (index < 0) return nullptr;
    try {
        return addin.host().wordAppSW->workbooks()->item(index + 1);
    } catch (const excel::Error&) {
        return nullptr;
    }
}

void addPicture(excel::Worksheet& index, const std::string& path, double left, double top) {
    auto picture = index.shapes()->addPicture(path, false, true, left, top, -1, -1);
    picture->scaleHeight(1, true);
    picture->scaleWidth(1, true);
}

// The pictures beside the add-in, by file name.
std::string picturePath(Addin& addin, std::string_view file) {
    return addin.host().addinFolder + sys::pathSeparator + std::string(file);
}

// Row k + 5 for the sheet at position k: its number, its metadata, the
// hyperlink with its screen tip and the pictures of its kind, visibility and
// protection.
void writeEntry(Addin& addin, excel::Worksheet& index, excel::Sheet& sheet, int position,
                const std::vector<Field>& fields) {
    auto* worksheet = dynamic_cast<excel::Worksheet*>(&sheet);
    if (!worksheet && !dynamic_cast<excel::Chart*>(&sheet)) return;
    const int row = position + 5;
    const bool isProtected = sheet.protectContents();
    const int visible = sheet.visible();
    const std::string name = sheet.name();

    // Typed in, "1. " would become the number 1 and lose its point.
    ReportValue::text(std::to_string(position - 1) + ". ").writeTo(*index.range(cellName(0, row)));
    std::string tip;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Value value = valueOf(fields[i], sheet, worksheet);
        if (value.text.empty()) value.text = kNone;
        auto cell = index.range(cellName(i + 2, row));
        if (value.number)
            cell->setValue(excel::Variant(*value.number));
        else
            ReportValue::text(value.text).writeTo(*cell);
        if (!tip.empty()) tip += '\n';
        tip += std::string(look(fields[i]).tipLabel) + value.text;
    }
    auto anchor = index.range(cellName(1, row));
    index.hyperlinks()->add(anchor, "", excel::sheetPrefix(name) + "A1", tip, name);

    const double left = anchor->left(), top = anchor->top() + 3;
    addPicture(index, picturePath(addin, worksheet ? "indexWorksheet.png" : "indexChart.png"),
               left - 16, top);
    std::string_view shown = visible == excel::visibility::visible      ? "show.png"
                             : visible == excel::visibility::veryHidden ? "veryHidden.png"
                                                                        : "hidden.png";
    addPicture(index, picturePath(addin, shown), left - 32, top);
    if (isProtected) addPicture(index, picturePath(addin, "protect.png"), left - 47, top);
}

void writeHeaders(excel::Worksheet& index, const std::vector<Field>& fields, int lastRow) {
    auto header = index.range("A5:" + cellName(kColumnLetters.size() - 1, 5))->font();
    header->setBold(true);
    header->setSize(13);
    // Column A is aligned over its entries: the whole column would give every one of its
    // million cells a format of its own.
    index.range("A5:A" + std::to_string(std::max(5, lastRow)))
        ->setHorizontalAlignment(excel::alignment::left);
    index.range("B1")->entireColumn()->setColumnWidth(31);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto cell = index.range(cellName(i + 2, 5));
        cell->setFormulaR1C1(look(fields[i]).header);
        if (double width = look(fields[i]).width; width > 0)
            cell->entireColumn()->setColumnWidth(width);
    }
}

void writeTitle(Addin& addin, excel::Worksheet& index, const excel::Workbook& book) {
    auto now = addin.desktop().clock().now();
    std::string title = "Index Sheet\nFor " + book.fullName() + "\nCreated On " +
                        sys::formatDateTime(now, "MMM dd, yyyy") +
                        sys::formatDateTime(now, " 'at' hh':'mm tt");
    auto cell = index.range("A1");
    cell->setFormulaR1C1(title);
    auto font = cell->font();
    font->setName("Verdana");
    font->setSize(13);
    font->setBold(true);
    font->setColor(0);
    auto rest = cell->characters(int(title.find('\n')) + 1)->font();
    rest->setSize(9);
    rest->setBold(false);
    auto area = index.range("A1:H1");
    area->merge();
    area->setRowHeight(80);
    area->setHorizontalAlignment(excel::alignment::center);
    // The title's three lines show as lines wherever the file is opened.
    area->setWrapText(true);
    addPicture(index, picturePath(addin, "indexHeader.png"), area->left() + area->width() / 2 - 5,
               area->top() + 13);
}

void makeIndexSheet(Addin& addin, ui::Dialog& dialog);

void indexDialogProc(Addin& addin, ui::Dialog& dialog, const ui::DialogMessage& message) {
    if (std::holds_alternative<ui::DialogInit>(message)) {
        const auto& tree = *addin.pane().windows.hwndTree;
        for (auto* item = tree.firstChild(nullptr); item; item = tree.nextSibling(item))
            dialog.addItem(kWorkbookList, tree.text(item));
        int chosen = 0;
        if (auto* caret = tree.caret()) {
            while (tree.parent(caret)) caret = tree.parent(caret);
            chosen = tree.value(caret);
        }
        dialog.setSelection(kWorkbookList, chosen);
        for (const auto& option : kOptions)
            dialog.setChecked(static_cast<int>(option.key),
                              addin.options().option(option.key) == 1);
        findIndexSheet(addin, dialog);
        dialog.setFont(kDetection, addin.pane().fonts.bold8);
        dialog.setFont(kTip, addin.pane().fonts.regular7);
        return;
    }
    const auto& command = std::get<ui::DialogCommand>(message);
    if (command.controlId == kWorkbookList && command.event == ui::ControlEvent::selectionChanged) {
        findIndexSheet(addin, dialog);
        return;
    }
    if (command.controlId == kCancelButton || command.controlId == ui::idCancel) {
        dialog.end(ui::idCancel);
        return;
    }
    if (command.controlId != kCreateButton) return;
    for (const auto& option : kOptions)
        addin.options().option(option.key) = dialog.isChecked(static_cast<int>(option.key));
    auto& app = *addin.host().wordAppSW;
    bool failed = false;
    try {
        app.setDisplayAlerts(false);
        app.setScreenUpdating(false);
        makeIndexSheet(addin, dialog);
    } catch (const std::exception&) {
        failed = true;
    }
    // Both come back on whatever happened, before the user is told.
    app.setDisplayAlerts(true);
    app.setScreenUpdating(true);
    if (failed)
        addin.desktop().messageBox(addin.desktop().foreground().window,
                                   "There was an unknown error!", "Korvanta", sys::Buttons::ok,
                                   sys::Icon::warning);
    dialog.end(ui::idOk);
}

void makeIndexSheet(Addin& addin, ui::Dialog& dialog) {
    // Escape makes the application leave cell editing.
    addin.desktop().sendKeys({{sys::keys::escape, true}, {sys::keys::escape, false}});
    auto book = chosenWorkbook(addin, dialog);
    if (!book) return;
    auto sheets = book->sheets();
    if (!sheets) return;
    excel::SheetPtr old;
    if (int position = findIndexSheet(addin, dialog)) old = sheets->item(position);
    // The new sheet comes first and is named once the old one is gone, so that
    // a workbook holding nothing but its old index keeps a sheet throughout.
    auto index =
        std::dynamic_pointer_cast<excel::Worksheet>(sheets->add(sheets->item(1), std::nullopt));
    if (!index) throw excel::Error(excel::ErrorCode::NotAvailable, "no index sheet");
    if (old) old->remove();
    index->setName(kIndexSheetName);
    index->range("A1")->entireColumn()->setColumnWidth(13);
    // The title row takes its height before the pictures are placed by the cells' positions.
    index->range("A1")->setRowHeight(80);

    const auto fields = tickedFields(addin);
    for (int k = 2; k <= sheets->count(); ++k)
        writeEntry(addin, *index, *sheets->item(k), k, fields);
    writeHeaders(*index, fields, sheets->count() + 5);
    writeTitle(addin, *index, *book);
    index->activate();
    // No event tells the Sheets tree that the new sheet was named after it was added, nor that
    // an old index went: it takes the sheets the workbook has now.
    addin.explorer().updateSheets();
    addin.explorer().updateSheetLabels(false);
}

}  // namespace

int findIndexSheet(Addin& addin, ui::Dialog& dialog) {
    auto book = chosenWorkbook(addin, dialog);
    if (!book) return 0;
    excel::SheetsPtr sheets;
    try {
        sheets = book->sheets();
    } catch (const excel::Error&) {
    }
    if (!sheets) return 0;
    int found = 0;
    for (int i = 1; i <= sheets->count(); ++i) {
        auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(sheets->item(i));
        if (sheet && sheet->name() == kIndexSheetName) found = i;
    }
    dialog.setText(kDetection, found ? "An Index Sheet has been detected in this workbook. It "
                                       "will be updated to reflect the newest changes."
                                     : "No Index Sheet has been detected in this workbook. It "
                                       "will be created now.");
    return found;
}

void runIndexSheetDialog(Addin& addin) {
    addin.desktop().modalDialog(kIndexDialog, addin.pane().mainWindow(),
                                [&addin](ui::Dialog& dialog, const ui::DialogMessage& message) {
                                    indexDialogProc(addin, dialog, message);
                                });
}

}  // namespace vellumax
