#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "spreadsheet/address.h"
#include "spreadsheet/model.h"

// Operations on a worksheet's data that several adapters share.
namespace spreadsheet::detail {

// The rectangle from the first to the last used cell (content, formats,
// validations, format conditions, comments, merges); A1 for an empty sheet.
Rect usedRange(const model::Sheet& sheet);

// The validation of a cell; null when it has none.
std::shared_ptr<model::Validation> validationAt(const model::Sheet& sheet, int row, int column);
// Gives the areas `rule` (replacing what they had) and returns the stored rule.
std::shared_ptr<model::Validation> setValidation(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::Validation rule);
void removeValidation(model::Sheet& sheet, const std::vector<Rect>& areas);
// True when a cell of the areas has a validation.
bool hasValidation(const model::Sheet& sheet, const std::vector<Rect>& areas);

// The blocks whose ranges meet the areas.
std::vector<std::shared_ptr<model::ConditionalFormat>> blocksMeeting(
    const model::Sheet& sheet, const std::vector<Rect>& areas);
// Adds a rule on the areas, to the block with exactly these ranges if any.
std::shared_ptr<model::FormatRule> addFormatRule(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::FormatRule rule);
void removeFormatConditions(model::Sheet& sheet, const std::vector<Rect>& areas);
// Removes one rule from its block, and the block when it has no rule left.
void removeFormatRule(model::Sheet& sheet, const std::shared_ptr<model::ConditionalFormat>& block,
                      const std::shared_ptr<model::FormatRule>& rule);

// True for the kinds of special cells that one cell looks for within the
// used range only; the other kinds never lie outside it.
bool searchesUsedRangeOnly(int type);

// The cells of a kind (excel::cellType) within scope; first is the cell the
// "same" kinds compare with. Empty when there are none; throws
// excel::Error(InvalidArgument) for a kind the engine does not know.
std::vector<Rect> specialCells(const model::Sheet& sheet, const std::vector<Rect>& scope,
                               CellRef first, int type, std::optional<int> valueTypes);

// Drops the character runs of the areas' cells, whose text a new value
// replaces: it is then plain, in the cell's font.
void dropCharacterRuns(model::Sheet& sheet, const std::vector<Rect>& areas);

// Pastes part of `source` within sourceRect onto `target` with its top left
// at `to` (excel::pasteType).
void paste(const model::Sheet& source, const Rect& sourceRect, model::Sheet& target, CellRef to,
           int pasteType);

// "Rectangle 3", "Drop Down 4", "Picture 5": the next default shape name.
std::string defaultShapeName(model::Sheet& sheet, int type, int formControlType = -1);
// Removes a shape and what hangs on it (its comment, chart or hyperlinks).
void removeShape(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape);

// Selects a shape (or the frame or chart area of an embedded chart) in
// place of cells.
void selectObject(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape, bool chartArea);
// The cell under a point given in points from the sheet's top left, with the
// rows' and columns' own sizes.
CellRef cellAtPoint(const model::Sheet& sheet, double x, double y);

// Removes what the areas hold: contents, formats, validation, format
// conditions and comments.
void clearAreas(model::Sheet& sheet, const std::vector<Rect>& areas);

}  // namespace spreadsheet::detail
