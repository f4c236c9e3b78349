// The application's own user interface as the add-in extends it: the ribbon
// tab of version 12, the command bars and the menu of older versions, and
// the restart that shows what the application keeps of them.
#include "driver/captions.h"
#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/json_text.h"
#include "driver/runner.h"
#include "platform/office/command_bars.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// The visible control of the list with this caption, as written or as shown without its "&".
office::CommandBarControlPtr controlWithCaption(const office::CommandBarControlsPtr& controls,
                                                const std::string& caption) {
    // A missing list counts as one without a match, so callers report it with their usual error.
    if (!controls) return nullptr;
    // The first pass compares captions as written, the second without their "&". An exact match
    // anywhere in the list therefore wins over an earlier stripped one: with the items "&Open" and
    // "Open", the caption "Open" picks the second item.
    for (bool shown : {false, true})
        for (int i = 1; i <= controls->count(); ++i) {
            auto control = controls->item(i);
            // Hidden controls are passed over because a user could not click them; one with the
            // same caption further on can still match.
            if (!control->visible()) continue;
            std::string text = control->caption();
            if ((shown ? withoutAmpersands(text) : text) == caption) return control;
        }
    return nullptr;
}

// The bars the add-in or the user made that show as toolbars, in creation order.
std::vector<office::CommandBarPtr> customToolbars(spreadsheet::Application& application) {
    std::vector<office::CommandBarPtr> bars;
    auto all = application.commandBars();
    if (!all) return bars;
    for (int i = 1; i <= all->count(); ++i) {
        auto bar = all->item(i);
        // Popup bars open as menus and are left out; the bars that come with the application are
        // left out too, whether shown or not.
        if (!bar->builtIn() && bar->position() != office::barPosition::popup) bars.push_back(bar);
    }
    return bars;
}

// Gives 0 for a control that is not a button, so the dumps can print a face for each control
// without asking its type first.
int faceOf(const office::CommandBarControlPtr& control) {
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
    return button ? button->faceId() : 0;
}

}  // namespace

// The restart replaces the application, its windows and the add-in. References taken from the
// runner to any of them before this call must not be used after it.
void commandRestart(Runner& runner, CommandArgs& args) {
    args.end();
    runner.restart();
}

// Takes the id that dumpRibbon prints first after "button", not the button's label.
void commandRibbon(Runner& runner, CommandArgs& args) {
    std::string id = args.word("button id");
    args.end();
    runner.application().pressRibbonButton(id);
}

void commandMenu(Runner& runner, CommandArgs& args) {
    std::string caption = args.word("caption");
    args.end();
    auto bars = runner.application().commandBars();
    auto menuBar = bars ? bars->activeMenuBar() : nullptr;
    // Missing command bars, a missing menu bar, no visible control of this caption and a control
    // that is not a popup all end as null here, so the one check below covers the four cases.
    auto menu = std::dynamic_pointer_cast<office::CommandBarPopup>(
        menuBar ? controlWithCaption(menuBar->controls(), "&Vellumax") : nullptr);
    if (!menu) throw ScriptError("menu: the menu bar has no \"&Vellumax\" menu");
    // The item may be given with or without its "&", as controlWithCaption tries both forms.
    auto item = controlWithCaption(menu->controls(), caption);
    if (!item)
        throw ScriptError("menu: no visible item " + jsonString(caption) + " in \"&Vellumax\"");
    item->execute();
}

void commandBar(Runner& runner, CommandArgs& args) {
    std::string caption = args.word("caption");
    args.end();
    // Bars are searched in creation order and the first visible one with a matching control is
    // used. A bar further on with the same caption is not reached.
    for (const auto& bar : customToolbars(runner.application())) {
        if (!bar->visible()) continue;
        if (auto control = controlWithCaption(bar->controls(), caption)) {
            control->execute();
            return;
        }
    }
    // Reached also when the caption exists only on a hidden bar or as a hidden control, since both
    // are skipped above.
    throw ScriptError("bar: no visible command bar has a button " + jsonString(caption));
}

// Prints tabs, groups and buttons in the application's order, each level indented two blanks more.
// Without tabs it prints nothing.
void dumpRibbon(Runner& runner) {
    auto& out = runner.out();
    for (const auto& tab : runner.application().ribbonTabs()) {
        out << "tab " << jsonString(tab.id) << ' ' << jsonString(tab.label) << '\n';
        for (const auto& group : tab.groups) {
            out << "  group " << jsonString(group.id) << ' ' << jsonString(group.label) << '\n';
            for (const auto& button : group.buttons)
                out << "    button " << jsonString(button.id) << ' ' << jsonString(button.label)
                    << " image=" << jsonString(button.imageMso) << " size=" << button.size
                    << " action=" << button.onAction << '\n';
        }
    }
}

void dumpBars(Runner& runner) {
    auto& out = runner.out();
    auto& application = runner.application();
    // Hidden bars and hidden controls are listed here, unlike in commandBar, which acts only on
    // what a user can see.
    for (const auto& bar : customToolbars(application)) {
        out << "bar " << jsonString(bar->name()) << " position=" << bar->position()
            << " visible=" << bar->visible() << " protection=" << bar->protection()
            << " rowindex=" << bar->rowIndex() << '\n';
        auto controls = bar->controls();
        for (int i = 1; i <= controls->count(); ++i) {
            auto control = controls->item(i);
            out << "  control " << jsonString(control->caption()) << " type=" << control->type()
                << " width=" << control->width() << " height=" << control->height()
                << (control->beginGroup() ? " group" : "") << " face=" << faceOf(control) << '\n';
        }
    }
    auto bars = application.commandBars();
    auto menuBar = bars ? bars->activeMenuBar() : nullptr;
    // The toolbars are already printed by now, so an application without a menu bar still gets the
    // first half of the dump.
    if (!menuBar) return;
    auto menus = menuBar->controls();
    for (int i = 1; i <= menus->count(); ++i) {
        auto menu = menus->item(i);
        // Only menus added to the menu bar are of interest; the application's own are skipped.
        if (menu->builtIn()) continue;
        out << "menu " << jsonString(menu->caption()) << '\n';
        auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(menu);
        // An added control that is no popup keeps its "menu" line but has no items to list.
        if (!popup) continue;
        auto items = popup->controls();
        for (int j = 1; j <= items->count(); ++j) {
            auto item = items->item(j);
            out << "  item " << jsonString(item->caption()) << " face=" << faceOf(item)
                << (item->beginGroup() ? " group" : "") << '\n';
        }
    }
}

}  // namespace driver
