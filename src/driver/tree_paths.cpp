#include "driver/tree_paths.h"

#include "driver/json_text.h"
#include "platform/ui/tree_view.h"

namespace driver {

ui::TreeItem* findItem(const ui::TreeView& tree, const std::vector<PathStep>& path) {
    ui::TreeItem* parent = nullptr;
    for (const auto& step : path) {
        ui::TreeItem* found = nullptr;
        int n = 0;
        for (auto* item = tree.firstChild(parent); item && !found; item = tree.nextSibling(item)) {
            ++n;
            if (step.childNumber > 0 ? n == step.childNumber : tree.text(item) == step.label)
                found = item;
        }
        if (!found) {
            throw ScriptError("no such item " + (step.childNumber > 0
                                                     ? "#" + std::to_string(step.childNumber)
                                                     : jsonString(step.label)));
        }
        parent = found;
    }
    return parent;
}

}  // namespace driver
