#pragma once

namespace ui {
class Dialog;
}

namespace vellumax {

// The chosen entry of a combo box: the selected item, or typed text that
// names an item exactly; -1 when it names none, so that the caller refuses it.
int chosenEntry(const ui::Dialog& dialog, int combo);

}  // namespace vellumax
