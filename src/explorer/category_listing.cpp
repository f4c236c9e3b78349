// Listing the objects of a Home tree category when it is expanded: the
// enumeration's objects become the category's children.
#include "explorer/categories.h"
#include "explorer/category_enumeration.h"
#include "explorer/explorer.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"

namespace vellumax {

void Explorer::listCategory(ui::TreeItem* categoryItem) {
    auto& host = addin_.host();
    auto& pane = addin_.pane();
    auto& tree = pane.homeTree();
    int code = positionAmongSiblings(tree, categoryItem);
    auto* workbookItem = tree.parent(categoryItem);
    // The workbook node's value counts from 0 and the collection from 1, so a value of 2 fetches
    // the third workbook. Returning here, ahead of the delete loop, leaves the old children in
    // place when the workbook cannot be fetched.
    auto wb = absentOnError([&] { return host.workbooks->item(tree.value(workbookItem) + 1); });
    if (!wb) return;

    while (auto* child = tree.firstChild(categoryItem)) tree.deleteItem(child);
    // The hint is drawn before the enumeration starts, because the enumeration runs to its end
    // inside this call.
    if (code == LBLVALIDATIONS || code == LBLCONDFORMATS) {
        if (auto* canvas = tree.canvas()) {
            auto cursor = addin_.desktop().cursorPos();
            ui::Point at = tree.screenToClient({cursor.x, cursor.y});
            canvas->setTextColor(ui::rgb(69, 91, 239));
            canvas->textOut(at.x + 30, at.y - 11, "Hold CTRL to cancel         ");
        }
    }
    Listing listing = enumerateCategory(addin_, wb, code);
    for (auto& object : listing.objects)
        tree.insertItem(categoryItem, ui::TreeView::InsertPos::last(), std::move(object.label),
                        object.value, 13, 13);
    // The stored count is the running number, not the number of children: with 10 objects of which
    // one could not be read, the category holds 10 over 9 children.
    tree.setValue(categoryItem, listing.number);
    pane.paneLayout();
}

}  // namespace vellumax
