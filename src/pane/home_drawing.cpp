// Drawing of the Home tree: workbooks, categories with their counts, and
// object items in three runs of text.
#include <algorithm>
#include <string>

#include "explorer/categories.h"
#include "explorer/tree_utilities.h"
#include "pane/pane.h"
#include "pane/tree_drawing.h"
#include "platform/sys/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax::drawing {
namespace {

constexpr std::size_t objectLabelLimit = 360;
// The row and column key at the end of the labels of the cell-based categories.
constexpr std::size_t hiddenKeyChars = 12;

bool hasHiddenKey(int code) { return code >= LBLFORMULAE && code <= LBLCONDFORMATS; }

ui::Result drawWorkbookItem(const ItemDraw& d, bool selectedOrFocused) {
    d.canvas.selectFont(d.pane.fonts.bold9);
    setItemColors(d, selectedOrFocused, {black, lightBackground, workbookHotText});
    return ui::customDrawNewFont;
}

ui::Result drawCategoryItem(const ItemDraw& d, bool selectedOrFocused) {
    ui::TreeItem* item = d.draw.item;
    if (d.options.option(OptionKey::homeCounts) == 1 && d.tree.hasChildren(item)) {
        const int code = positionAmongSiblings(d.tree, item);
        // These two are counted per sheet, not per object, so only their presence is shown.
        const std::string count = code == LBLVALIDATIONS || code == LBLCONDFORMATS
                                      ? std::string(">0")
                                      : std::to_string(d.tree.value(item));
        drawCount(d, count, d.draw.textRect.right + 1, d.draw.textRect.top);
    }
    d.canvas.selectFont(d.pane.fonts.bold8);
    setItemColors(d, selectedOrFocused, {hotItemText, lightBackground, itemText});
    return ui::customDrawNewFont;
}

void drawObjectLook(const ItemDraw& d, bool selectedOrFocused) {
    ui::Canvas& canvas = d.canvas;
    setItemColors(d, selectedOrFocused, {objectText, white, hotObjectText});

    if (d.options.option(OptionKey::homeIcons) != 1) return;
    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    if (selectedOrFocused) drawBitmap(canvas, activeObjectBitmap, left - 14, top);
    if (d.draw.hot) {
        // With animation on, the icon steps one pixel right under the mouse.
        drawBitmap(canvas, activeObjectBitmap,
                   d.options.option(OptionKey::homeAnimation) == 1 ? left - 14 : left - 15, top);
    } else if (!d.draw.selected) {
        drawBitmap(canvas, objectBitmap, left - 15, top);
    }
}

// A Names label: the name in bold, the formula after it in the small font.
ui::Result drawNameRuns(const ItemDraw& d, std::string_view label) {
    const auto equals = label.find('=');
    if (equals == std::string_view::npos) return ui::customDrawDefault;
    ui::Canvas& canvas = d.canvas;
    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    const std::string_view name = label.substr(0, equals);
    canvas.selectFont(d.pane.fonts.bold8);
    canvas.textOut(left, top, name);
    const int nameWidth = canvas.textExtent(name).cx;
    canvas.selectFont(d.pane.fonts.regular7);
    canvas.textOut(left + nameWidth, top + 2, label.substr(equals));
    return ui::customDrawSkipDefault;
}

// "N. (Sheet: rest": the number in bold, the sheet part small, the rest in bold.
ui::Result drawObjectRuns(const ItemDraw& d, std::string_view label, int code) {
    const auto colon = label.find(':');
    // Every listed object carries a sheet part; a label without one is left blank.
    if (colon == std::string_view::npos) return ui::customDrawSkipDefault;
    const auto dot = label.find('.');
    if (dot == std::string_view::npos) return ui::customDrawDefault;

    std::string shown(label);
    shown[colon] = ')';
    if (hasHiddenKey(code)) {
        const std::size_t chars = sys::charCount(shown);
        shown = sys::truncateChars(shown, chars - std::min(chars, hiddenKeyChars));
    }
    const std::size_t numberEnd = std::min(dot + 1, shown.size());
    const std::size_t sheetEnd = std::clamp(colon + 1, numberEnd, shown.size());
    const std::string_view text = shown;
    const std::string_view number = text.substr(0, numberEnd);
    const std::string_view sheet = text.substr(numberEnd, sheetEnd - numberEnd);

    ui::Canvas& canvas = d.canvas;
    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    canvas.selectFont(d.pane.fonts.bold8);
    canvas.textOut(left, top, number);
    const int numberWidth = canvas.textExtent(number).cx;
    canvas.selectFont(d.pane.fonts.regular7);
    canvas.textOut(left + numberWidth, top + 2, sheet);
    const int sheetWidth = canvas.textExtent(sheet).cx;
    canvas.selectFont(d.pane.fonts.bold8);
    canvas.textOut(left + numberWidth + sheetWidth, top, text.substr(sheetEnd));
    return ui::customDrawSkipDefault;
}

ui::Result drawObjectItem(const ItemDraw& d, bool selectedOrFocused) {
    drawObjectLook(d, selectedOrFocused);
    const std::string label = sys::truncateChars(d.tree.text(d.draw.item), objectLabelLimit);
    std::string_view text = label;
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const int code = positionAmongSiblings(d.tree, d.tree.parent(d.draw.item));
    return code == LBLNAMES ? drawNameRuns(d, text) : drawObjectRuns(d, text, code);
}

}  // namespace

ui::Result drawHomeItem(const ItemDraw& d) {
    const bool selectedOrFocused = d.draw.selected || d.draw.focused;
    switch (d.draw.level) {
        case 0:
            return drawWorkbookItem(d, selectedOrFocused);
        case 1:
            return drawCategoryItem(d, selectedOrFocused);
        case 2:
            return drawObjectItem(d, selectedOrFocused);
        default:
            return ui::customDrawDefault;
    }
}

}  // namespace vellumax::drawing
