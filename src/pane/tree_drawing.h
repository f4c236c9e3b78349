#pragma once

// The item drawing of the pane's trees and strips, one function per tree,
// behind Pane::onCustomDraw. Each draws one item in its item pre-paint stage
// and returns the custom-draw result.

#include <cstddef>
#include <string_view>

#include "pane/bitmap_ids.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"

namespace ui {
class Canvas;
class TreeView;
}  // namespace ui

namespace vellumax {

class Pane;
class OptionsStore;

namespace drawing {

// What every per-tree drawing function works on.
struct ItemDraw {
    Pane& pane;
    OptionsStore& options;
    ui::TreeView& tree;
    const ui::CustomDraw& draw;
    ui::Canvas& canvas;
};

ui::Result drawSheetsItem(const ItemDraw& d);
ui::Result drawTitleStrip(const ItemDraw& d);
ui::Result drawInfoArea(const ItemDraw& d);
ui::Result drawHistoryItem(const ItemDraw& d);
ui::Result drawHomeItem(const ItemDraw& d);
ui::Result drawFavoritesItem(const ItemDraw& d);

inline constexpr ui::Color black = ui::rgb(0, 0, 0);
inline constexpr ui::Color white = ui::rgb(255, 255, 255);
inline constexpr ui::Color selectionBackground = ui::rgb(69, 91, 239);
inline constexpr ui::Color selectionText = ui::rgb(255, 255, 255);
inline constexpr ui::Color itemText = ui::rgb(197, 102, 16);
inline constexpr ui::Color hotItemText = ui::rgb(42, 23, 220);
inline constexpr ui::Color hotObjectText = ui::rgb(42, 63, 220);
inline constexpr ui::Color objectText = ui::rgb(75, 75, 75);
inline constexpr ui::Color workbookHotText = ui::rgb(99, 99, 99);
inline constexpr ui::Color bucketHotText = ui::rgb(110, 110, 180);
inline constexpr ui::Color countText = ui::rgb(15, 45, 234);
inline constexpr ui::Color lightBackground = ui::rgb(255, 255, 253);
inline constexpr ui::Color historyBackground = ui::rgb(253, 253, 253);
inline constexpr ui::Color bandBackground = ui::rgb(250, 250, 250);

// A bitmap resource with the size it is copied at.
struct Bitmap {
    int id;
    int width;
    int height;
};

inline constexpr Bitmap homeTitleBitmap{bitmapId::homeTitle, 24, 23};
inline constexpr Bitmap sheetsTitleBitmap{bitmapId::sheetsTitle, 32, 32};
inline constexpr Bitmap favoritesTitleBitmap{bitmapId::favoritesTitle, 32, 32};
inline constexpr Bitmap historyTitleBitmap{bitmapId::historyTitle, 32, 32};
inline constexpr Bitmap favoritesBandBitmap{bitmapId::favoritesBand, 24, 24};
inline constexpr Bitmap groupsBandBitmap{bitmapId::groupsBand, 29, 22};
inline constexpr Bitmap favoriteBitmap{bitmapId::favorite, 13, 14};
inline constexpr Bitmap hotFavoriteBitmap{bitmapId::hotFavorite, 13, 14};
inline constexpr Bitmap historyEntryBitmap{bitmapId::workbook, 15, 16};
inline constexpr Bitmap selectedHistoryEntryBitmap{bitmapId::selectedHistoryEntry, 15, 16};
inline constexpr Bitmap objectBitmap{bitmapId::object, 15, 15};
inline constexpr Bitmap activeObjectBitmap{bitmapId::activeObject, 15, 15};
inline constexpr Bitmap worksheetBitmap{bitmapId::worksheet, 16, 15};
inline constexpr Bitmap chartSheetBitmap{bitmapId::chartSheet, 16, 15};
inline constexpr Bitmap hiddenSheetMark{bitmapId::hiddenSheet, 15, 16};
inline constexpr Bitmap veryHiddenSheetMark{bitmapId::veryHiddenSheet, 15, 16};
inline constexpr Bitmap protectedSheetMark{bitmapId::protectedSheet, 15, 16};

void drawBitmap(ui::Canvas& canvas, const Bitmap& bitmap, int x, int y);
void setColors(ui::Canvas& canvas, ui::Color text, ui::Color background);
// An item's own colours, with the selection's when selected, and the hot text under the mouse
// while the item is not selected.
struct ItemColors {
    ui::Color text;
    ui::Color background;
    ui::Color hotText;
};
void setItemColors(const ItemDraw& d, bool selected, const ItemColors& colors);
// A favorite's or history entry's path at the item's text position, whole or
// as its file name, with the search text picked out.
void drawEntryPath(const ItemDraw& d, std::string_view path, bool fullPath);
// A count after a label in the count colours: "(" + count + ")".
void drawCount(const ItemDraw& d, std::string_view count, int x, int y);
bool hasSeparator(std::string_view text);

}  // namespace drawing
}  // namespace vellumax
