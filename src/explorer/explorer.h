#pragma once

#include <cstdint>
#include <string>

#include "platform/excel/fwd.h"

namespace ui {
class TreeItem;
}

namespace vellumax {

class Addin;

// The Home and Sheets trees kept in step with the open workbooks, the counts
// of the thirteen categories, and the application event handlers.
class Explorer {
public:
    explicit Explorer(Addin& addin) : addin_(addin) {}

    // Brings the Home tree's workbook nodes to the number of open workbooks.
    void updateDocs();
    // Names every workbook node after its workbook, stores its index and makes
    // the active workbook's node the caret (collapsed when collapseCurrent).
    void updateDocLabels(bool collapseCurrent, bool forceRelabel);
    // Brings the Sheets tree's workbook nodes and sheet items to the right numbers.
    void updateSheets();
    // Writes the sheet items' texts and indices; only the active workbook's when activeOnly.
    void updateSheetLabels(bool activeOnly);
    // Recounts the categories of the workbook (1-based index) and rebuilds their placeholders.
    void update2ndLevelNodes(ui::TreeItem* workbookNode, int workbookIndex);
    // Re-expands the Home tree around the selection, rebuilding counts and open lists.
    void refreshAll();
    // Lists the objects of a Home tree category item in place of its children.
    void listCategory(ui::TreeItem* categoryItem);
    // Takes the application to what a by-mouse selection in the Home or Sheets tree names.
    void navigateHome(ui::TreeItem* item);
    void navigateSheets(ui::TreeItem* item, bool byMouse);

    void onWorkbookOpen(const excel::WorkbookPtr& wb);
    void onNewWorkbook(const excel::WorkbookPtr& wb);
    void onWindowActivate(const excel::WorkbookPtr& wb);
    void onWorkbookBeforeSave(const excel::WorkbookPtr& wb, bool saveAsUI);
    void onSheetActivate();

    // The pane timer's deferred work: the end of a Save As and the settle refresh after an open.
    void checkPendingSaveAs();
    void settleAfterOpen(int tickMs);

    // Set while the pane itself activates a workbook or sheet; the tree routines then do nothing.
    bool activatedByClicking = false;
    // Set while sheet operations rearrange sheets; it stops the Sheets tree routines.
    bool sheetOpInProgress = false;
    bool justOpened = false;
    bool justSaved = false;
    std::string pendingSaveName;
    bool taskbarSettingDone = false;

private:
    bool sheetsTreeBusy() const;

    Addin& addin_;
    // updateDocs added or removed nodes since the last full relabelling: the
    // stored indices are stale and must be rewritten even when the caret
    // already names the active workbook.
    bool docNodesChanged_ = false;
    int openElapsedMs_ = 0;
};

}  // namespace vellumax
