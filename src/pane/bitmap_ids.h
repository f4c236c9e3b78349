/*
 * Names the numbers of the pane's bitmaps as compile-time integers; there is no code to run and no
 * state. Each number also fixes a file name, so summaryReport, 24418, belongs to 24418.png, and a
 * constant and its file have to be renumbered together. The constants are inline, so the source
 * files that include this header share one definition.
 */
#pragma once

// The pane's bitmap resources by resource id (resources/bitmaps/ID.png).

namespace vellumax::bitmapId {

// Toolbar buttons.
inline constexpr int extractText = 24417;
inline constexpr int summaryReport = 24418;
inline constexpr int addToFavorites = 24413;
inline constexpr int refreshTree = 24406;
inline constexpr int indexSheet = 24419;
inline constexpr int sortSheets = 24412;
inline constexpr int moreActions = 24428;
inline constexpr int newGroup = 24420;
inline constexpr int addFavoritesDialog = 24408;
inline constexpr int removeEntries = 24409;
inline constexpr int historyCompleteOff = 24421;
inline constexpr int historyCompleteOn = 24422;

// Tree icons: the workbook, the thirteen categories in code order, objects.
inline constexpr int workbook = 24383;
// The numbers follow no fixed step: comments is 24293, hyperlinks 24296 and names 24393. A
// category code therefore can't be turned into an id by adding an offset; it needs a lookup that
// names the constants.
inline constexpr int comments = 24293;
inline constexpr int hyperlinks = 24296;
inline constexpr int lists = 24297;
inline constexpr int shapes = 24299;
inline constexpr int names = 24393;
inline constexpr int formulae = 24392;
inline constexpr int smartTags = 24387;
inline constexpr int autoFilters = 24391;
inline constexpr int validations = 24394;
inline constexpr int condFormats = 24388;
inline constexpr int pivotTables = 24381;
inline constexpr int chartSheet = 24389;
inline constexpr int worksheet = 24390;
inline constexpr int activeObject = 24305;
inline constexpr int object = 24316;
inline constexpr int favoritesItem = 24277;
inline constexpr int historyItem = 24318;

// Title strip, bands and entries.
inline constexpr int homeTitle = 24344;
inline constexpr int sheetsTitle = 24384;
inline constexpr int favoritesTitle = 24400;
inline constexpr int historyTitle = 24307;
inline constexpr int favoritesBand = 24306;
inline constexpr int groupsBand = 24310;
inline constexpr int favorite = 24308;
inline constexpr int hotFavorite = 24313;
inline constexpr int selectedHistoryEntry = 24382;

// Sheet state marks.
inline constexpr int hiddenSheet = 24416;
inline constexpr int veryHiddenSheet = 24415;
inline constexpr int protectedSheet = 24414;

inline constexpr int tooltipBackground = 24427;

}  // namespace vellumax::bitmapId
