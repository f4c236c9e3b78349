// Drawing of the Sheets tree: workbooks, and sheets with their state shown as
// icons instead of the label's status suffix.
#include "pane/pane.h"
#include "pane/tree_drawing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"

namespace vellumax::drawing {
namespace {

// The three status characters after the ":" of a sheet label.
struct SheetStatus {
    char visibility;  // '1' hidden, '2' very hidden, else visible
    bool isProtected;
    bool isChart;
};

SheetStatus parseStatus(std::string_view suffix) {
    const auto at = [&](std::size_t i) { return i < suffix.size() ? suffix[i] : '0'; };
    return {at(0), at(1) == '1', at(2) == '1'};
}

ui::Result drawWorkbookItem(const ItemDraw& d) {
    d.canvas.selectFont(d.pane.fonts.bold9);
    if (d.tree.isSelected(d.draw.item)) setColors(d.canvas, selectionText, selectionBackground);
    return ui::customDrawNewFont;
}

ui::Result drawSheetItem(const ItemDraw& d) {
    const std::string_view label = d.tree.text(d.draw.item);
    const auto colon = label.find(':');
    if (colon == std::string_view::npos) return ui::customDrawDefault;
    const std::string_view name = label.substr(0, colon);
    const SheetStatus status = parseStatus(label.substr(colon + 1));

    ui::Canvas& canvas = d.canvas;
    canvas.selectFont(d.pane.fonts.bold8);
    setItemColors(d, d.tree.isSelected(d.draw.item), {itemText, white, hotItemText});

    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    d.pane.search.drawHighlightedText(canvas, left + 7, top, name);
    drawBitmap(canvas, status.isChart ? chartSheetBitmap : worksheetBitmap, left - 10, top);

    const int markX = left + 10 + canvas.textExtent(name).cx;
    const bool hiddenMark = status.visibility == '1' || status.visibility == '2';
    if (hiddenMark)
        drawBitmap(canvas, status.visibility == '1' ? hiddenSheetMark : veryHiddenSheetMark, markX,
                   top + 1);
    // The protected mark moves right to stand beside a visibility mark.
    if (status.isProtected)
        drawBitmap(canvas, protectedSheetMark, hiddenMark ? markX + 17 : markX, top - 2);
    return ui::customDrawSkipDefault;
}

}  // namespace

ui::Result drawSheetsItem(const ItemDraw& d) {
    if (d.draw.level == 0) return drawWorkbookItem(d);
    if (d.draw.level == 1) return drawSheetItem(d);
    return ui::customDrawDefault;
}

}  // namespace vellumax::drawing
