// Drawing of the Favorites tree: the two header bands, the groups with their
// counts, and the favorites, whose label's date prefix is never shown.
#include <string>

#include "pane/pane.h"
#include "pane/tree_drawing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"
#include "store/options_store.h"

namespace vellumax::drawing {
namespace {

// Paints one row of the Favorites tree per call: drawFavoritesItem chooses the painter from the
// item's identity, its parent and its level. The result tells the tree what is left for it to do:
// bands and favorites are painted completely here and suppress the default drawing, while groups
// only get their count, colours and font and leave the text to the tree. Band holds what differs
// between the two headers, so drawBand serves both.
struct Band {
    Bitmap bitmap;
    ui::Point bitmapOffset;
    std::string_view title;
    ui::Point titleOffset;
};

// Offsets count from the top left corner of the spacer's rectangle, and a negative x reaches left
// of it: with that corner at (20, 0) the bitmap goes to (4, 5) and the title to (36, 9).
constexpr Band favoritesBand{favoritesBandBitmap, {-16, 5}, "Favorites", {16, 9}};
constexpr Band groupsBand{groupsBandBitmap, {-18, 2}, "Groups", {20, 6}};

// A band covers its spacer's row and its header's row; both rows draw the
// whole band from the spacer's rectangle, so either can be repainted alone.
ui::Result drawBand(const ItemDraw& d, ui::TreeItem* spacer, const Band& band, ui::Color text) {
    // If the tree has no rectangle for the spacer, the band is placed from the text rectangle of
    // the row being drawn.
    const ui::Rect area = d.tree.itemRect(spacer, true).value_or(d.draw.textRect);
    ui::Canvas& canvas = d.canvas;
    setColors(canvas, text, bandBackground);
    canvas.selectFont(d.pane.fonts.bold12);
    drawBitmap(canvas, band.bitmap, area.left + band.bitmapOffset.x,
               area.top + band.bitmapOffset.y);
    canvas.textOut(area.left + band.titleOffset.x, area.top + band.titleOffset.y, band.title);
    return ui::customDrawSkipDefault;
}

ui::Result drawGroup(const ItemDraw& d) {
    ui::TreeItem* item = d.draw.item;
    // The count comes before the colours and font below, because the tree draws the group's name
    // with whatever the canvas holds on return.
    if (d.tree.hasChildren(item))
        drawCount(d, std::to_string(d.tree.childCount(item)), d.draw.textRect.right + 1,
                  d.draw.textRect.top + 2);
    const bool selected = d.tree.isSelected(item);
    d.canvas.setTextColor(selected ? selectionText : black);
    if (selected) d.canvas.setBackgroundColor(selectionBackground);
    d.canvas.selectFont(d.pane.fonts.bold9);
    return ui::customDrawNewFont;
}

ui::Result drawFavorite(const ItemDraw& d) {
    const std::string_view label = d.tree.text(d.draw.item);
    // Without a separator there is no date prefix to strip, so the tree draws the label as it is.
    if (!hasSeparator(label)) return ui::customDrawDefault;

    ui::Canvas& canvas = d.canvas;
    canvas.selectFont(d.pane.fonts.bold8);
    setItemColors(d, d.tree.isSelected(d.draw.item), {itemText, white, hotItemText});

    const int left = d.draw.textRect.left;
    const int top = d.draw.textRect.top;
    drawBitmap(canvas, d.draw.hot ? hotFavoriteBitmap : favoriteBitmap, left - 15, top);
    drawEntryPath(d, parseFavorite(label).path,
                  d.options.option(OptionKey::favoritesFullPath) == 1);
    return ui::customDrawSkipDefault;
}

}  // namespace

ui::Result drawFavoritesItem(const ItemDraw& d) {
    Pane& pane = d.pane;
    ui::TreeItem* item = d.draw.item;
    // Band rows are recognised by identity first, so the parent and level tests below see only
    // ordinary rows.
    if (item == pane.items.favoritesSpacer || item == pane.items.itemFavs)
        return drawBand(d, pane.items.favoritesSpacer, favoritesBand,
                        pane.drag.favoritesBandHighlighted ? countText : black);
    if (item == pane.items.groupsSpacer || item == pane.items.itemGroups)
        return drawBand(d, pane.items.groupsSpacer, groupsBand, black);

    ui::TreeItem* parent = d.tree.parent(item);
    if (!parent) {
        d.canvas.selectFont(pane.fonts.bold8);
        return ui::customDrawNewFont;
    }
    // This has to precede the level test, or a group at level 2 or above would go to drawFavorite
    // and lose its count and bold font.
    if (parent == pane.items.itemGroups) return drawGroup(d);
    if (d.draw.level <= 2) return drawFavorite(d);
    return ui::customDrawDefault;
}

}  // namespace vellumax::drawing
