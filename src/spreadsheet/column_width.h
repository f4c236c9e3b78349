#pragma once

// Column widths. A sheet keeps each width as a file stores it: in digits of
// the standard font (7 pixels each) with the column's 5 pixels of padding
// included, so that a saved file keeps the widths it was read with. Its pixels
// and the characters of Range.ColumnWidth follow from it here; where columns
// lie in points follows from the pixels (sheet_geometry.h).
namespace spreadsheet {

// The width of a column nobody sized: 64 pixels, shown as 8.43 characters.
inline constexpr double standardColumnWidth = 9.140625;

// The whole pixels a column of this width is shown in; 0 for a hidden one.
int columnWidthPixels(double width);
// What Range.ColumnWidth says: the digits that fit beside the padding, to
// two decimals; a column narrower than one character counts 12 pixels a
// character.
double columnWidthCharacters(double width);
// The width of a column given in characters as Range.ColumnWidth takes
// them: the column snaps to whole pixels first, as the application's does.
double columnWidthOfCharacters(double characters);

}  // namespace spreadsheet
