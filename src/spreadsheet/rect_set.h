#pragma once

#include <cstdint>
#include <vector>

#include "spreadsheet/address.h"

// Sets of cells held as lists of rectangles.
namespace spreadsheet {

// a without b: up to four rectangles.
std::vector<Rect> subtract(const Rect& a, const Rect& b);
// Removes b from every rectangle of rects.
void subtractFrom(std::vector<Rect>& rects, const Rect& b);
// Disjoint rectangles covering the union, ordered by top row, then left column.
std::vector<Rect> disjointUnion(const std::vector<Rect>& rects);
// The rectangles ordered by top row, then left column, with vertical
// neighbours of equal column span merged.
std::vector<Rect> mergeVertically(std::vector<Rect> rects);
// The parts of rects that lie within scope.
std::vector<Rect> clip(const std::vector<Rect>& rects, const Rect& scope);
// The number of cells of disjoint rectangles.
std::int64_t cellCount(const std::vector<Rect>& rects);
bool containsCell(const std::vector<Rect>& rects, int row, int column);
// The bounding rectangle; rects must not be empty.
Rect bounds(const std::vector<Rect>& rects);

// Builds areas from runs of cells given in row-major order: a run that spans
// the same columns as a run in the row above extends that area downwards.
class AreaBuilder {
public:
    void addRun(int row, int left, int right);
    void addCell(int row, int column);
    // The areas in order of their top row, then left column.
    std::vector<Rect> finish();

private:
    void closeRow();

    std::vector<Rect> done_;
    std::vector<Rect> open_;     // areas ending on the previous run row
    std::vector<Rect> current_;  // areas touched by the current row
    int currentRow_ = 0;
    int pendingRow_ = 0, pendingLeft_ = 0, pendingRight_ = -1;
    void flushPending();
};

}  // namespace spreadsheet
