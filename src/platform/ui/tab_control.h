#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

// Tabs laid out left to right, each itemSize() wide.
class TabControl : public Window {
public:
    using Window::Window;

    // Inserts before index (clamped to the end); returns the new tab's index.
    // The first tab inserted becomes the selected one; no notification.
    int insertTab(int index, std::string text);
    int count() const { return static_cast<int>(tabs_.size()); }
    // Empty for an index out of range.
    const std::string& tabText(int index) const;
    // -1 when no tab is selected.
    int curSel() const { return curSel_; }
    // Selects without notifying, like the platform; returns the previous index.
    int setCurSel(int index);
    // Moves to the tab and notifies tabSelChange to the parent, only when the index changes.
    void setCurFocus(int index);
    // A user click on a tab: as setCurFocus.
    void click(int index) { setCurFocus(index); }
    void setItemSize(Size size);
    Size itemSize() const { return itemSize_; }
    // The tab at a client point, -1 for none.
    int hitTest(Point pt) const;

private:
    std::vector<std::string> tabs_;
    int curSel_ = -1;
    Size itemSize_{60, 17};
};

}  // namespace ui
