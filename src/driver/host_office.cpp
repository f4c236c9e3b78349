#include "driver/host_office.h"

#include <iostream>

#include "host/addin.h"
#include "platform/excel/error.h"
#include "platform/sys/text.h"
#include "spreadsheet/application.h"

namespace driver {

void loadAddinRibbon(spreadsheet::Application& application, vellumax::Addin& addin) {
    if (sys::parseLeadingInt(application.version()) != 12) return;
    std::string xml;
    if (addin.getCustomUI("Vellumax.Spreadsheet.Workbook", &xml) != vellumax::HResult::ok) return;
    // The add-in's dual interface knows its callbacks by name; BtnClick is its only one.
    application.loadCustomUI(
        xml, [&addin](std::string_view callback, const office::RibbonControlPtr& control) {
            if (callback != "BtnClick") return false;
            addin.btnClick(control);
            return true;
        });
}

void readHostToolbars(spreadsheet::Application& application, const std::string& dataHome) {
    application.readToolbarFile(spreadsheet::Application::toolbarFilePath(dataHome));
}

void writeHostToolbars(const spreadsheet::Application& application, const std::string& dataHome) {
    application.writeToolbarFile(spreadsheet::Application::toolbarFilePath(dataHome));
}

void warnOnFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (const excel::Error& error) {
        std::cerr << "warning: " << error.what() << '\n';
    }
}

}  // namespace driver
