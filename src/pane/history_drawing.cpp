// Drawing of both History trees: the day buckets and the entries, whose
// label's time stamp and kind prefix are never shown.
#include "pane/pane.h"
#include "pane/tree_drawing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"
#include "store/options_store.h"

namespace vellumax::drawing {
namespace {

// Draws a History row by its depth: level 0 is a bucket, level 1 an entry, and deeper rows are
// left to the tree. Selected and focused rows look the same, so drawHistoryItem merges the two
// states once and passes the result down. A bucket's text is still drawn by the tree, whereas an
// entry is painted completely here and suppresses the default drawing.
ui::Result drawBucket(const ItemDraw& d, bool selectedOrFocused) {
    setItemColors(d, selectedOrFocused, {black, historyBackground, bucketHotText});
    d.canvas.selectFont(d.pane.fonts.bold9);
    return ui::customDrawDefault;
}

ui::Result drawEntry(const ItemDraw& d, bool selectedOrFocused) {
    const std::string_view label = d.tree.text(d.draw.item);
    // A label without the separator has no prefix to hide and is left to the tree.
    if (!hasSeparator(label)) return ui::customDrawDefault;

    ui::Canvas& canvas = d.canvas;
    canvas.selectFont(d.pane.fonts.bold8);
    setItemColors(d, selectedOrFocused, {itemText, historyBackground, hotItemText});

    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    drawBitmap(canvas, selectedOrFocused ? selectedHistoryEntryBitmap : historyEntryBitmap,
               left - 17, top);
    drawEntryPath(d, parseHistoryEntry(label).path,
                  d.options.option(OptionKey::historyFullPath) == 1);
    return ui::customDrawSkipDefault;
}

}  // namespace

ui::Result drawHistoryItem(const ItemDraw& d) {
    const bool selectedOrFocused = d.draw.selected || d.draw.focused;
    if (d.draw.level == 0) return drawBucket(d, selectedOrFocused);
    if (d.draw.level == 1) return drawEntry(d, selectedOrFocused);
    return ui::customDrawDefault;
}

}  // namespace vellumax::drawing
