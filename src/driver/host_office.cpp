#include "driver/host_office.h"

#include <filesystem>
#include <iostream>

#include "host/addin_interfaces.h"
#include "platform/excel/error.h"
#include "platform/office/addin_interfaces.h"
#include "platform/sys/process_services.h"
#include "platform/sys/registry.h"
#include "platform/sys/text.h"
#include "spreadsheet/addins.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// Version 12 asks the add-in for its ribbon XML and builds the tab from it; the buttons'
// callbacks run the add-in's. Throws excel::Error when the XML is not valid.
void loadAddinRibbon(spreadsheet::Application& application, com::Unknown& addin) {
    auto ribbon = com::queryInterface<office::IRibbonExtensibility>(addin);
    if (!ribbon) return;
    std::string xml;
    if (ribbon->getCustomUI("Vellumax.Spreadsheet.Workbook", &xml) != com::result::ok) return;
    // The add-in's dual interface knows its callbacks by name; BtnClick is its only one. The
    // application does not keep the add-in alive through its ribbon.
    std::weak_ptr<vellumax::IApplication> callbacks =
        com::queryInterface<vellumax::IApplication>(addin);
    application.loadCustomUI(
        xml, [callbacks](std::string_view callback, const office::RibbonControlPtr& control) {
            auto target = callbacks.lock();
            if (callback != "BtnClick" || !target) return false;
            target->btnClick(control);
            return true;
        });
}

void loadRegisteredAddins(spreadsheet::Addins& addins,
                          const std::shared_ptr<spreadsheet::Application>& application) {
    const std::string path = sys::registryFilePath();
    try {
        addins.loadRegistered(sys::Registry::load(path), application);
    } catch (const sys::RegistryError& error) {
        addins.noteProblem(error.what());
    }
}

}  // namespace

std::shared_ptr<vellumax::IPaneInspection> startAddins(
    spreadsheet::Addins& addins, const std::shared_ptr<spreadsheet::Application>& application,
    ui::WindowSystem& windows, sys::Desktop& desktop, const CreateAddin& createAddin) {
    sys::setProcessServices({&windows, &desktop});
    const std::size_t problemsBefore = addins.problems().size();
    if (createAddin)
        addins.connect(std::string(vellumax::registration::programId),
                       createAddin(windows, desktop), application);
    else
        loadRegisteredAddins(addins, application);
    for (std::size_t i = problemsBefore; i < addins.problems().size(); ++i)
        std::cerr << "warning: add-in not loaded: " << addins.problems()[i] << '\n';
    if (addins.connected().empty())
        std::cerr << "warning: no add-in is loaded; the application runs without one (registry "
                  << sys::registryFilePath() << ")\n";

    std::shared_ptr<vellumax::IPaneInspection> pane;
    const bool version12 = sys::parseLeadingInt(application->version()) == 12;
    for (const auto& addin : addins.connected()) {
        if (!pane) pane = com::queryInterface<vellumax::IPaneInspection>(*addin.object);
        if (!version12) continue;
        warnOnFailure([&] { loadAddinRibbon(*application, *addin.object); });
        // Version 12 offers its task panes once the add-in has started.
        if (auto consumer = com::queryInterface<office::ICustomTaskPaneConsumer>(*addin.object))
            consumer->ctpFactoryAvailable(application->taskPaneFactory());
    }
    return pane;
}

void readHostToolbars(spreadsheet::Application& application, const std::string& dataHome) {
    application.readToolbarFile(spreadsheet::Application::toolbarFilePath(dataHome));
}

void writeHostToolbars(const spreadsheet::Application& application, const std::string& dataHome) {
    // The data folder may not exist yet when no add-in made its own folder in it.
    std::error_code ec;
    std::filesystem::create_directories(dataHome, ec);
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
