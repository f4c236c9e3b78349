#pragma once

#include "platform/excel/events.h"

namespace vellumax {

class Addin;

// Receives the application events and hands them to the explorer, each at
// the handler edge so that no failure reaches the application.
class AppEventsSink final : public excel::AppEvents {
public:
    explicit AppEventsSink(Addin& addin) : addin_(addin) {}

    void workbookOpen(excel::WorkbookPtr wb) override;
    void newWorkbook(excel::WorkbookPtr wb) override;
    void windowActivate(excel::WorkbookPtr wb, excel::WindowPtr wn) override;
    void workbookDeactivate(excel::WorkbookPtr wb) override;
    void workbookBeforeSave(excel::WorkbookPtr wb, bool saveAsUI, bool& cancel) override;
    void sheetActivate(excel::SheetPtr sh) override;

private:
    Addin& addin_;
};

}  // namespace vellumax
