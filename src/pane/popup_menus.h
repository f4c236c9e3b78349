#pragma once

namespace ui {
class TreeView;
}

namespace vellumax {

class Pane;

// The pane's popup menus, opened by a right-click in a tree.
class PopupMenus {
public:
    explicit PopupMenus(Pane& pane) : pane_(pane) {}

    // The item under the mouse becomes the selection unless it is selected
    // already, and the Home and Sheets trees navigate to it.
    void onRightClick(ui::TreeView& tree);

private:
    Pane& pane_;
};

}  // namespace vellumax
