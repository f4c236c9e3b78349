/*
 * Turns a combo box's state into an item index: the list selection wins, and otherwise the first
 * item equal to the typed text.
 */
#include "reports/combo_choice.h"

#include <string>

#include "platform/ui/dialog.h"

namespace vellumax {

int chosenEntry(const ui::Dialog& dialog, int combo) {
    int selected = dialog.selection(combo);
    if (selected >= 0) return selected;
    const auto& items = dialog.items(combo);
    std::string typed = dialog.text(combo);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == typed) return int(i);
    return -1;
}

}  // namespace vellumax
