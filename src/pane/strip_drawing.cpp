// Drawing of the title strip above the current tree and of the information
// area below it.
#include <string>

#include "pane/pane.h"
#include "pane/tree_drawing.h"
#include "platform/sys/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax::drawing {
namespace {

// Applied to the whole label before it is split, so both parts and the line break share this
// limit.
constexpr std::size_t infoLabelLimit = 500;

// textX depends on the bitmap's width: the 24-wide Home bitmap starts at 5 and ends at 29, so its
// text starts at 31, while the 32-wide ones end at 37.
void drawTitle(ui::Canvas& canvas, const Bitmap& bitmap, int textX, std::string_view title) {
    drawBitmap(canvas, bitmap, 5, 2);
    canvas.textOut(textX, 5, title);
}

}  // namespace

ui::Result drawTitleStrip(const ItemDraw& d) {
    Pane& pane = d.pane;
    ui::Canvas& canvas = d.canvas;
    canvas.selectFont(pane.fonts.bold14);
    canvas.setTransparentBackground(true);
    const ui::TreeView* current = pane.windows.curTree;
    // Even with nothing to draw, the default drawing is skipped, so the strip's own item text does
    // not appear.
    if (!current) return ui::customDrawSkipDefault;
    if (current == pane.windows.hwndTree) {
        if (d.options.option(OptionKey::homeHeader) == 1)
            drawTitle(canvas, homeTitleBitmap, 31, "Home");
    } else if (current == pane.windows.hwndTreeSheets) {
        drawTitle(canvas, sheetsTitleBitmap, 37, "Sheets Organizer");
    } else if (current == pane.windows.hwndTreeFavs) {
        drawTitle(canvas, favoritesTitleBitmap, 39, "Favorites");
    } else if (current == pane.windows.hwndTreeHistory ||
               current == pane.windows.hwndTreeHistoryComplete) {
        drawTitle(canvas, historyTitleBitmap, 39, "History");
        // Drawn at the same point as "History", with which the longer title begins.
        if (current == pane.windows.hwndTreeHistoryComplete)
            canvas.textOut(39, 5, "History Complete");
    }
    return ui::customDrawSkipDefault;
}

// Draws the label's first line in bold and whatever follows the first line break in the smaller
// font, then records the height used.
ui::Result drawInfoArea(const ItemDraw& d) {
    Pane& pane = d.pane;
    ui::Canvas& canvas = d.canvas;
    const std::string label = sys::truncateChars(d.tree.text(d.draw.item), infoLabelLimit);
    // A view into label, which therefore has to live until the last drawing call.
    const std::string_view text = label;
    const auto lineBreak = text.find("\r\n");

    ui::Rect area{5, 2, pane.layout.paneWidth - 1, 200};
    canvas.selectFont(pane.fonts.infoBold10);
    // Without a line break the length is npos, and substr then gives the whole text.
    const int firstHeight = canvas.drawTextWrapped(area, text.substr(0, lineBreak));
    int secondHeight = 0;
    if (lineBreak != std::string_view::npos) {
        // The first part starts at 2, so a height of 16 puts the second part at 18, directly below
        // it.
        area.top = firstHeight + 2;
        canvas.selectFont(pane.fonts.info8);
        // The 2 skips the "\r\n" itself.
        secondHeight = canvas.drawTextWrapped(area, text.substr(lineBreak + 2));
    }
    // The layout sizes the information area from what was drawn here.
    pane.layout.infoPanelHeight = firstHeight + secondHeight + 5;
    return ui::customDrawSkipDefault;
}

}  // namespace vellumax::drawing
