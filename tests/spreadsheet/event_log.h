/*
 * Collects application events as text lines in the order they arrive, so that a test can compare a
 * whole sequence at once.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/excel/events.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"

// Records the application events as "Event Name" lines.
struct EventLog : excel::AppEvents {
    std::vector<std::string> lines;

    void workbookOpen(excel::WorkbookPtr wb) override { lines.push_back("Open " + wb->name()); }
    void newWorkbook(excel::WorkbookPtr wb) override { lines.push_back("New " + wb->name()); }
    void windowActivate(excel::WorkbookPtr wb, excel::WindowPtr) override {
        lines.push_back("WindowActivate " + wb->name());
    }
    void workbookDeactivate(excel::WorkbookPtr wb) override {
        lines.push_back("Deactivate " + wb->name());
    }
    // The bool reference is left as the caller set it, so logging does not change the outcome of
    // the event.
    void workbookBeforeSave(excel::WorkbookPtr wb, bool saveAsUI, bool&) override {
        lines.push_back("BeforeSave " + wb->name() + (saveAsUI ? " ui" : ""));
    }
    void sheetActivate(excel::SheetPtr sh) override {
        lines.push_back("SheetActivate " + sh->name());
    }

    // Hands over the lines and leaves the list empty, so the next call returns just the events
    // since this one.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};
