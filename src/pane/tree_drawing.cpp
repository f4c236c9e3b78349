// Custom drawing of the pane's trees and strips: every custom-draw
// notification arrives here and goes to the drawing of its tree.
#include "pane/tree_drawing.h"

#include <string>
#include <utility>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/paths.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

// Drawing runs in stages: the answer to prePaint asks for a notification per item, and for
// postPaint when a drag marker is due. Each itemPrePaint then goes to the drawer of the window
// that sent it. Without the first answer the item drawers would not be called.
ui::Result Pane::onCustomDraw(const ui::Notify& notify) {
    if (!notify.draw) return ui::customDrawDefault;
    const ui::CustomDraw& draw = *notify.draw;
    auto* from = treeOf(notify.from);
    const bool marker = from && drag.showsMarkerIn(*from);
    if (draw.stage == ui::CustomDraw::prePaint)
        return ui::customDrawNotifyItemDraw | (marker ? ui::customDrawNotifyPostPaint : 0);
    // The drag's insertion marker lies over the items.
    if (draw.stage == ui::CustomDraw::postPaint && marker && draw.canvas) {
        drag.drawMarker(*draw.canvas);
        return ui::customDrawDefault;
    }
    // The drawers use the item and the canvas unchecked, so notifications lacking either stop
    // here.
    if (draw.stage != ui::CustomDraw::itemPrePaint || !draw.item || !draw.canvas)
        return ui::customDrawDefault;

    using Drawer = ui::Result (*)(const drawing::ItemDraw&);
    // Built on each call from the current window pointers. The title strip and the information
    // area are tree views too, and both history trees share one drawer.
    const std::pair<ui::TreeView*, Drawer> drawers[] = {
        {windows.hwndTreeSheets, drawing::drawSheetsItem},
        {windows.titleStrip, drawing::drawTitleStrip},
        {windows.infoArea, drawing::drawInfoArea},
        {windows.hwndTreeHistory, drawing::drawHistoryItem},
        {windows.hwndTreeHistoryComplete, drawing::drawHistoryItem},
        {windows.hwndTree, drawing::drawHomeItem},
        {windows.hwndTreeFavs, drawing::drawFavoritesItem},
    };
    for (auto [tree, drawer] : drawers) {
        // The null check keeps a window that does not exist from matching a notification with a
        // null sender.
        if (tree && notify.from == tree)
            return drawer({*this, addin_.options(), *tree, draw, *draw.canvas});
    }
    return ui::customDrawDefault;
}

namespace drawing {

void drawBitmap(ui::Canvas& canvas, const Bitmap& bitmap, int x, int y) {
    canvas.drawBitmap(bitmap.id, x, y, bitmap.width, bitmap.height);
}

void setColors(ui::Canvas& canvas, ui::Color text, ui::Color background) {
    canvas.setTextColor(text);
    canvas.setBackgroundColor(background);
}

// selected is the caller's decision and can differ from draw.selected, which alone rules out the
// hot text. With selected true, the mouse over the item and draw.selected false, colors.hotText is
// drawn on the selection background.
void setItemColors(const ItemDraw& d, bool selected, const ItemColors& colors) {
    ui::Color text = selected ? selectionText : colors.text;
    const ui::Color background = selected ? selectionBackground : colors.background;
    if (d.draw.hot && !d.draw.selected) text = colors.hotText;
    setColors(d.canvas, text, background);
}

// The text goes through the search object, so matches are marked in the shown form: with fullPath
// false, just the file name is searched and drawn.
void drawEntryPath(const ItemDraw& d, std::string_view path, bool fullPath) {
    d.pane.search.drawHighlightedText(d.canvas, d.draw.textRect.left, d.draw.textRect.top,
                                      fullPath ? path : sys::fileNamePart(path));
}

// Leaves its own font and colours on the canvas, so text drawn afterwards has to set its own
// again.
void drawCount(const ItemDraw& d, std::string_view count, int x, int y) {
    d.canvas.selectFont(d.pane.fonts.regular8);
    setColors(d.canvas, countText, lightBackground);
    std::string text = "(";
    text += count;
    text += ')';
    d.canvas.textOut(x, y, text);
}

// Empty text has no separator and gives false.
bool hasSeparator(std::string_view text) {
    return text.find(sys::pathSeparator) != std::string_view::npos;
}

}  // namespace drawing
}  // namespace vellumax
