/*
 * Turns custom-UI XML into plain tab, group and button structures and runs the callback behind a
 * pressed button. Parsing goes down the document level by level, and the first problem ends it
 * with an exception. The application stores the resulting tabs in the engine beside the callback
 * host, and a press looks the button up there by id.
 */
#include "spreadsheet/custom_ui.h"

#include <pugixml.hpp>

#include "platform/excel/error.h"
#include "platform/office/ribbon.h"
#include "spreadsheet/application.h"
#include "spreadsheet/detail/engine.h"

namespace spreadsheet {
namespace {

using excel::Error;
using excel::ErrorCode;

[[noreturn]] void fail(const std::string& reason) {
    throw Error(ErrorCode::InvalidArgument, "custom UI: " + reason);
}

// pugixml gives an empty string for an absent attribute, so a missing id and an empty one fail
// alike.
std::string requiredId(const pugi::xml_node& node) {
    std::string id = node.attribute("id").value();
    if (id.empty()) fail(std::string("a ") + node.name() + " has no id");
    return id;
}

// Only the id is demanded; the other attributes become empty strings when absent. The values
// follow the field order of RibbonButton.
RibbonButton readButton(const pugi::xml_node& node) {
    return {requiredId(node), node.attribute("label").value(), node.attribute("imageMso").value(),
            node.attribute("size").value(), node.attribute("onAction").value()};
}

// Only direct children named `button` are read; other controls in the group are skipped without an
// error.
RibbonGroup readGroup(const pugi::xml_node& node) {
    RibbonGroup group{requiredId(node), node.attribute("label").value(), {}};
    for (const auto& button : node.children("button")) group.buttons.push_back(readButton(button));
    return group;
}

RibbonTab readTab(const pugi::xml_node& node) {
    RibbonTab tab{requiredId(node), node.attribute("label").value(), {}};
    for (const auto& group : node.children("group")) tab.groups.push_back(readGroup(group));
    return tab;
}

// The control a callback is given: the pressed button.
class PressedControl final : public office::RibbonControl {
public:
    explicit PressedControl(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }

private:
    std::string id_;
};

}  // namespace

std::vector<RibbonTab> parseCustomUI(std::string_view xml) {
    pugi::xml_document document;
    auto parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed)
        fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    auto root = document.document_element();
    // pugixml does not resolve namespaces, so the root must be written without a prefix and carry
    // the namespace in its plain xmlns attribute.
    if (std::string_view(root.name()) != "customUI" ||
        root.attribute("xmlns").value() != office::customUINamespace)
        fail("the root element is not customUI of " + std::string(office::customUINamespace));
    std::vector<RibbonTab> tabs;
    // A missing `ribbon` or `tabs` element yields a null node without children, so such a document
    // gives an empty list.
    for (const auto& tab : root.child("ribbon").child("tabs").children("tab"))
        tabs.push_back(readTab(tab));
    return tabs;
}

// Parsing comes first: if it throws, the earlier tabs and callbacks both stay in place.
void Application::loadCustomUI(std::string_view xml, RibbonCallbackHost callbacks) {
    engine_->ribbonTabs = parseCustomUI(xml);
    engine_->ribbonCallbacks = std::move(callbacks);
}

const std::vector<RibbonTab>& Application::ribbonTabs() const { return engine_->ribbonTabs; }

// Where several buttons share an id, the first in document order is pressed. An unknown id throws
// ItemNotFound; a missing host, or a host that answers false, throws NotAvailable.
void Application::pressRibbonButton(std::string_view id) {
    const RibbonButton* found = nullptr;
    for (const auto& tab : engine_->ribbonTabs)
        for (const auto& group : tab.groups)
            for (const auto& button : group.buttons)
                if (!found && button.id == id) found = &button;
    if (!found)
        throw Error(ErrorCode::ItemNotFound, "no ribbon button \"" + std::string(id) + "\"");
    // A callback may build the ribbon again, so it gets nothing that points into it.
    const RibbonButton button = *found;
    // The host is copied too, so that a callback which loads another ribbon does not replace the
    // function while it runs.
    auto callbacks = engine_->ribbonCallbacks;
    if (!callbacks || !callbacks(button.onAction, std::make_shared<PressedControl>(button.id)))
        throw Error(ErrorCode::NotAvailable,
                    "the add-in has no callback \"" + button.onAction + "\"");
}

}  // namespace spreadsheet
