// Popup menus under the runner: `choose` queues the item to click in the next
// menu shown; each menu shown is noted for `dump messages` and kept for
// `dump menu`.
#include "driver/captions.h"
#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/json_text.h"
#include "driver/runner.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

std::string fileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::size_t> showPopupMenu(Runner& runner, const spreadsheet::PopupMenu& menu) {
    // A menu's own message loop delivers what was posted before it showed.
    runner.windows().pumpAll();
    runner.lastMenu = std::make_shared<const spreadsheet::PopupMenu>(menu);
    std::optional<std::string> wanted;
    if (!runner.menuChoices.empty()) {
        wanted = std::move(runner.menuChoices.front());
        runner.menuChoices.pop_front();
    }
    std::optional<std::size_t> chosen;
    if (wanted) {
        // The caption as written, or as shown without its access-key marks.
        for (std::size_t i = 0; i < menu.items.size() && !chosen; ++i)
            if (menu.items[i].visible && menu.items[i].caption == *wanted) chosen = i;
        for (std::size_t i = 0; i < menu.items.size() && !chosen; ++i)
            if (menu.items[i].visible && withoutAmpersands(menu.items[i].caption) == *wanted)
                chosen = i;
        if (!chosen && !runner.menuError)
            runner.menuError = "choose: no visible item " + jsonString(*wanted) + " in " +
                               jsonString(menu.barName);
    }
    runner.noteMessage("menu " + jsonString(menu.barName) + " -> " +
                       (chosen ? jsonString(menu.items[*chosen].caption) : std::string("none")));
    return chosen;
}

void commandChoose(Runner& runner, CommandArgs& args) {
    if (args.keyword("none")) {
        args.end();
        runner.menuChoices.emplace_back(std::nullopt);
        return;
    }
    std::string caption = args.word("caption");
    args.end();
    runner.menuChoices.emplace_back(std::move(caption));
}

void dumpMenu(Runner& runner) {
    if (!runner.lastMenu) throw ScriptError("dump menu: no popup menu has been shown");
    auto& out = runner.out();
    for (const auto& item : runner.lastMenu->items) {
        out << "item " << jsonString(item.caption) << (item.visible ? " visible" : " hidden");
        if (item.beginGroup) out << " group";
        if (item.picture)
            out << " picture=" << jsonString(fileName(item.picture->path));
        else if (item.faceId != 0)
            out << " face=" << item.faceId;
        else
            out << " icon=none";
        out << '\n';
    }
}

}  // namespace driver
