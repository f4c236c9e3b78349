/*
 * Fills thirteen totals for a workbook by walking its object model. Names, chart sheets and the
 * number of worksheets are read once from the workbook, while the other totals grow sheet by
 * sheet. The slot numbers are fixed, and callers compare the array by position, so a slot must not
 * be moved.
 */
#pragma once

#include <array>
#include <string>

#include "platform/excel/excel.h"

// The thirteen category counts of one workbook, counted through the object
// model the way the Home tree counts them.
inline std::array<long long, 13> countCategories(excel::Application& app, excel::Workbook& wb) {
    std::array<long long, 13> c{};
    const int version = std::stoi(app.version());
    c[4] = wb.names()->count();
    c[11] = wb.charts()->count();
    auto sheets = wb.worksheets();
    for (int w = 1; w <= sheets->count(); ++w) {
        auto ws = sheets->item(w);
        c[0] += ws->comments()->count();
        c[1] += ws->hyperlinks()->count();
        c[11] += ws->chartObjects()->count();
        auto shapes = ws->shapes();
        for (int i = 1; i <= shapes->count(); ++i) {
            auto s = shapes->item(i);
            int type = s->type();
            // Charts are counted in slot 11 and comments in slot 0, so their shapes must not count
            // again here.
            if (type == excel::shapeType::chart || type == excel::shapeType::comment) continue;
            if (type == excel::shapeType::formControl &&
                s->formControlType() == excel::formControlType::dropDown)
                continue;
            ++c[3];
        }
        c[10] += ws->pivotTables()->count();
        if (version >= 11) c[2] += ws->listObjects()->count();
        if (version >= 10) c[6] += ws->smartTags()->count();
        auto a1 = ws->range("A1");
        try {
            // An Error from specialCells adds nothing for this sheet, and the count goes on with
            // the next kind.
            c[5] += a1->specialCells(excel::cellType::formulas, 23)->count();
        } catch (const excel::Error&) {
        }
        try {
            c[8] += a1->specialCells(excel::cellType::allValidation)->count();
        } catch (const excel::Error&) {
        }
        try {
            // This slot counts sheets that have conditional formats, not the cells or the
            // conditions.
            if (a1->specialCells(excel::cellType::allFormatConditions)->areas()) ++c[9];
        } catch (const excel::Error&) {
        }
        if (auto filter = ws->autoFilter()) c[7] += filter->filters()->count();
    }
    c[12] = sheets->count();
    return c;
}
