// Taking the application to what is selected with the mouse in the Home and Sheets trees.
#include "explorer/categories.h"
#include "explorer/explorer.h"
#include "explorer/object_labels.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace vellumax {
namespace {

// An object's value packs two numbers: 196610 is 3 * 65536 + 2, so high gives 3 and low gives 2.
int low(std::int32_t v) { return v % 65536; }
int high(std::int32_t v) { return v / 65536; }

// Scrolls so that the object's rectangle, in whole points, is in view.
void scrollIntoView(excel::Application& app, double left, double top, double width, double height) {
    if (auto window = app.activeWindow())
        window->scrollIntoView(static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(width), static_cast<int>(height));
}

void navigateToChart(Addin& addin, excel::Workbook& wb, excel::WorksheetPtr sheet, std::int32_t v) {
    auto& app = *addin.host().wordAppSW;
    auto& desktop = addin.desktop();
    // A low part of 0 marks a chart sheet, with the high part as its index among the workbook's
    // charts: 131072 is chart sheet 2. Otherwise the high part is the index among the worksheet's
    // embedded charts.
    if (low(v) == 0) {
        auto chart = wb.charts()->item(high(v));
        chart->select();
        if (auto area = chart->chartArea()) area->select();
        return;
    }
    if (!sheet) return;
    bool isProtected = sheet->protectContents();
    sheet->activate();
    auto objects = sheet->chartObjects();
    // The value dates from when the category was listed, so charts deleted since then can leave
    // the index past the end.
    if (objects->count() < high(v)) {
        desktop.messageBox(addin.pane().mainWindow(),
                           "Changes have been made to the charts. Please refresh this node.",
                           "Vellumax", sys::Buttons::ok, sys::Icon::none);
        return;
    }
    auto object = objects->item(high(v));
    // On a protected sheet the chart is not selected, but it is still scrolled into view below.
    if (isProtected) {
        desktop.messageBox(nullptr, "Please un-protect the sheet and try again.", "Vellumax",
                           sys::Buttons::ok, sys::Icon::none);
    } else {
        object->select();
    }
    scrollIntoView(app, object->left(), object->top(), object->width(), object->height());
}

}  // namespace

// How far this goes depends on the item's depth. A workbook or category item only activates the
// workbook; for an object item the target is then selected as well, found through its category's
// position, its packed value and its label.
void Explorer::navigateHome(ui::TreeItem* item) {
    auto& host = addin_.host();
    auto& tree = addin_.pane().homeTree();
    if (!item || !tree.contains(item) || !host.workbooks) return;
    ui::TreeItem* workbookItem = item;
    while (tree.parent(workbookItem)) workbookItem = tree.parent(workbookItem);
    auto wb = absentOnError([&] { return host.workbooks->item(tree.value(workbookItem) + 1); });
    if (!wb) return;
    wb->activate();
    auto* categoryItem = tree.parent(item);
    if (!categoryItem || !tree.parent(categoryItem)) return;

    int code = positionAmongSiblings(tree, categoryItem);
    std::int32_t v = tree.value(item);
    const std::string& label = tree.text(item);
    excel::WorksheetPtr sheet;
    bool chartSheet = code == LBLCHARTS && low(v) == 0;
    // Names and chart sheets need no worksheet here: a name's range knows its own, and a chart
    // sheet is fetched from the workbook.
    if (code != LBLNAMES && !chartSheet) {
        sheet =
            absentOnError([&] { return wb->worksheets()->item(sheetNameOf(atMost(label, 360))); });
        // Charts may go on without a sheet, because navigateToChart tests for that itself.
        if (!sheet && code != LBLCHARTS) return;
    }
    int row = 0;
    int column = 0;
    // The key is the label's last 12 characters, so a label has to fit into 819 for the position
    // to be right.
    bool hasPosition = positionOf(atMost(label, 819), row, column);
    auto cellAtKey = [&] { return sheet->cells()->item(row, column); };

    switch (code) {
        case LBLCOMMENTS:
            // The sheet is activated before the selection, here and in the cases below, because
            // Excel cannot select cells on a sheet that is not active.
            sheet->activate();
            sheet->comments()->item(high(v))->parent()->select();
            break;
        case LBLHYPERLINKS:
            sheet->activate();
            sheet->hyperlinks()->item(high(v))->range()->select();
            break;
        case LBLLISTS:
            sheet->activate();
            sheet->listObjects()->item(high(v))->range()->select();
            break;
        case LBLSHAPES: {
            sheet->activate();
            auto shape = sheet->shapes()->item(high(v));
            double left = shape->left(), top = shape->top(), width = shape->width(),
                   height = shape->height();
            shape->select();
            scrollIntoView(*host.wordAppSW, left, top, width, height);
            break;
        }
        case LBLNAMES: {
            auto range = wb->names()->item(high(v))->refersToRange();
            // A name can stand for a constant or a formula and then has no range; the workbook is
            // already activated but nothing is selected.
            if (!range) return;
            range->worksheet()->activate();
            range->select();
            break;
        }
        case LBLFORMULAE:
        case LBLSMARTTAGS:
        case LBLAUTOFILTERS:
            if (!hasPosition) return;
            sheet->activate();
            cellAtKey()->select();
            break;
        case LBLVALIDATIONS:
        case LBLCONDFORMATS:
            if (!hasPosition) return;
            sheet->activate();
            // The key names one cell of the group; specialCells widens the selection to the cells
            // with the same rule.
            cellAtKey()
                ->specialCells(code == LBLVALIDATIONS ? excel::cellType::sameValidation
                                                      : excel::cellType::sameFormatConditions)
                ->select();
            break;
        case LBLPIVOTTABLES:
            if (auto pivot = absentOnError([&] { return sheet->pivotTables()->item(high(v)); })) {
                sheet->activate();
                pivot->tableRange1()->select();
            }
            break;
        case LBLCHARTS:
            navigateToChart(addin_, *wb, sheet, v);
            break;
        case LBLSHEETS:
            sheet->activate();
            break;
        default:
            break;
    }
}

void Explorer::navigateSheets(ui::TreeItem* item, bool byMouse) {
    auto& host = addin_.host();
    auto& pane = addin_.pane();
    auto& tree = pane.sheetsTree();
    std::string info;
    if (byMouse && !pane.excelIsEditing() && item && tree.contains(item) && host.workbooks) {
        atHandlerEdge([&] {
            auto* parent = tree.parent(item);
            // A workbook item is finished before activatedByClicking is raised, since the tree
            // routines do nothing while that flag is set.
            if (!parent) {
                if (auto wb =
                        absentOnError([&] { return host.workbooks->item(tree.value(item) + 1); }))
                    wb->activate();
                updateSheetLabels(false);
                return;
            }
            ui::Rect hostRect = host.ctpHostWindow ? host.ctpHostWindow->screenRect() : ui::Rect{};
            auto wb = absentOnError([&] { return host.workbooks->item(tree.value(parent) + 1); });
            auto sheets = wb ? absentOnError([&] { return wb->sheets(); }) : nullptr;
            if (!sheets) return;
            // The sheet change is the pane's own; the event handlers leave the trees alone.
            activatedByClicking = true;
            // The destructor lowers the flag on every way out, exceptions included; left raised,
            // it would keep updateDocs and updateDocLabels from working.
            struct Lower {
                bool& flag;
                ~Lower() { flag = false; }
            } lower{activatedByClicking};
            // Sheet values are used unchanged as indices, unlike workbook values, which need 1
            // added.
            auto sheet = sheets->item(tree.value(item));
            sheet->activate();
            // A sheet that is not a worksheet, such as a chart sheet, fails the cast and leaves
            // info empty.
            if (auto ws = std::dynamic_pointer_cast<excel::Worksheet>(sheet)) {
                if (auto used = absentOnError([&] { return ws->usedRange(); })) {
                    // The two false arguments give a relative address: A1:C20 instead of
                    // $A$1:$C$20, followed by "20 Rows x 3 Columns" on the next line.
                    info = "Used range: " + used->address(false, false) + "\r\n" +
                           std::to_string(used->rows()->count()) + " Rows x " +
                           std::to_string(used->columns()->count()) + " Columns " + " ";
                }
            }
            // Moving the pane would leave a click that began a drag captured.
            if (host.ctpHostWindow && host.ctpHostWindow->screenRect() != hostRect)
                addin_.windows().releaseCapture();
        });
    }
    // This also runs when the block above was skipped, so a selection without a used range passes
    // an empty text.
    pane.showInfo(info);
}

}  // namespace vellumax
