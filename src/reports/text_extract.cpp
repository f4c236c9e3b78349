// The extract of the text a tree shows: one row per visible item, indented
// and coloured by level, under a title naming the tree and the time.
#include <array>
#include <string>
#include <string_view>

#include "explorer/category_enumeration.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"
#include "reports/combo_choice.h"
#include "reports/report_writing.h"
#include "reports/reports.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr int kExtractDialog = 31690;
constexpr int kTreeLabel = 28756;
constexpr int kTreeCombo = 28754;
constexpr int kOkButton = 18670;
constexpr int kCancelButton = 28672;
// The order must match the tabs of the pane: the index of an entry is passed to the tab control as
// the tab to focus, and the saved current tab preselects an entry by the same index.
constexpr std::array<std::string_view, 4> kTreeEntries{"Home", "Sheets", "Favorites", "History"};
// An item's text is read into a buffer of 150 characters with its terminator.
constexpr std::size_t kItemChars = 149;
// Favorites keep a 12-character stamp before the path, history entries 15 characters.
constexpr std::size_t kFavoritePrefix = 12;
constexpr std::size_t kHistoryPrefix = 15;
// Colours are stored as blue, green, red from the high byte down: 0xD64E00 is blue D6, green 4E,
// red 00.
constexpr int kGreen = 0x005016;
constexpr int kBlue = 0xD64E00;
constexpr double kTitleHeight = 70;

struct CellLook {
    double size;
    bool bold;
    int color;
};

// Drops the first characters of an entry. A text no longer than the prefix gives an empty string,
// which also keeps substr from throwing on a start beyond the end.
std::string after(std::string_view text, std::size_t prefix) {
    return prefix < text.size() ? std::string(text.substr(prefix)) : std::string();
}

// History is the fallback, reached when the current tree is none of the other three;
// extractDisplayedText tells history by the same elimination.
std::string_view treeName(const PaneWindows& w) {
    if (w.curTree == w.hwndTree) return "Home";
    if (w.curTree == w.hwndTreeSheets) return "Sheets Organizer";
    if (w.curTree == w.hwndTreeFavs) return "Favorites";
    return "History Organizer";
}

void setLook(excel::Font& font, const CellLook& look) {
    font.setName("Verdana");
    font.setSize(look.size);
    font.setBold(look.bold);
    font.setColor(look.color);
}

void extractDialogProc(Addin& addin, ui::Dialog& dialog, const ui::DialogMessage& message) {
    if (std::holds_alternative<ui::DialogInit>(message)) {
        dialog.setFont(kTreeLabel, addin.pane().fonts.bold8);
        for (auto entry : kTreeEntries) dialog.addItem(kTreeCombo, std::string(entry));
        dialog.setSelection(kTreeCombo, addin.options().option(OptionKey::currentTab));
        return;
    }
    const auto& command = std::get<ui::DialogCommand>(message);
    if (command.controlId == kCancelButton || command.controlId == ui::idCancel) {
        dialog.end(ui::idCancel);
        return;
    }
    if (command.controlId != kOkButton) return;
    int tree = chosenEntry(dialog, kTreeCombo);
    // Typed text that names no tree is refused: the dialog stays open.
    if (tree < 0) return;
    // The tab is switched first because extractDisplayedText takes no tree argument: it reads
    // whichever tree is current in the pane.
    addin.pane().windows.hwndTab->setCurFocus(tree);
    extractDisplayedText(addin);
    dialog.end(ui::idOk);
}

}  // namespace

void runExtractTextDialog(Addin& addin) {
    auto& desktop = addin.desktop();
    desktop.modalDialog(kExtractDialog, desktop.foreground().window,
                        [&addin](ui::Dialog& dialog, const ui::DialogMessage& message) {
                            extractDialogProc(addin, dialog, message);
                        });
}

// Works on the pane's current tree and needs no dialog. A failed call and a null result are
// handled alike at both steps: without a workbook the user gets a message, without a first sheet
// the function just returns.
void extractDisplayedText(Addin& addin) {
    auto& app = *addin.host().wordAppSW;
    excel::WorkbookPtr book;
    try {
        book = app.workbooks()->add();
    } catch (const excel::Error&) {
    }
    if (!book) {
        addin.desktop().messageBox(nullptr, "Could not create new book", "Vellumax",
                                   sys::Buttons::ok, sys::Icon::none);
        return;
    }
    excel::WorksheetPtr sheet;
    try {
        sheet = book->worksheets()->item(1);
    } catch (const excel::Error&) {
    }
    if (!sheet) return;
    // Held until the function returns, so it covers the rows and the title.
    ScreenUpdatingOff screen(app);

    const auto& w = addin.pane().windows;
    const auto& items = addin.pane().items;
    const auto& tree = *w.curTree;
    const bool favorites = w.curTree == w.hwndTreeFavs;
    const bool history = !favorites && w.curTree != w.hwndTree && w.curTree != w.hwndTreeSheets;
    // Items start in row 5, which leaves the rows above them free.
    int row = 5;
    // Follows the items in display order, so children of a collapsed item are passed over. The row
    // advances for an item without text too, which keeps one row per item.
    for (auto* item = tree.firstChild(nullptr); item; item = tree.nextVisible(item), ++row) {
        // The cut comes before any prefix is removed, so a long history entry keeps at most 149 -
        // 15 = 134 characters and a favorite 149 - 12 = 137.
        std::string text = sys::truncateChars(tree.text(item), kItemChars);
        auto* parent = tree.parent(item);
        // The look of third-level and deeper items, and of second-level entries; headings replace
        // it below.
        CellLook look{8, false, kGreen};
        if (!parent) {
            // These two root items get fixed captions in place of the text the tree holds for
            // them.
            if (item == items.itemFavs) text = "Favorites";
            if (item == items.itemGroups) text = "Groups";
            look = {11, true, 0};
        } else if (!tree.parent(parent)) {
            // On the second level, history items and children of the favorites root are entries
            // and keep the small green look. Other second-level items are headings in bold blue.
            bool entry = history || parent == items.itemFavs;
            if (history) text = after(text, kHistoryPrefix);
            if (parent == items.itemFavs) text = after(text, kFavoritePrefix);
            // The indent is added only to a text that is left after the prefix is gone; otherwise
            // the spaces alone would count as text and be written to the cell.
            if (!text.empty()) text = "   " + text;
            if (!entry) look = {9, true, kBlue};
        } else {
            // Below the second level only the favorites tree has a stamp to remove.
            if (favorites) text = after(text, kFavoritePrefix);
            if (!text.empty()) text = "      " + text;
        }
        auto cell = sheet->range("A" + std::to_string(row));
        // A tree's text stays text: "=..." or "00123" would otherwise be read as a formula or a
        // number. An empty text leaves the cell empty, in its level's font like the others.
        if (!text.empty()) ReportValue::text(text).writeTo(*cell);
        setLook(*cell->font(), look);
    }

    writeReportTitle(*sheet,
                     "Extracted All Displayed Text From: " + std::string(treeName(w)) + "\n" +
                         reportTimeLine(addin.desktop()),
                     kTitleHeight);
}

}  // namespace vellumax
