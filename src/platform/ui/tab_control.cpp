/*
 * Keeps the tab labels and one selected index, which stays -1 until the first insertion. Changes
 * request a repaint, but only setCurFocus, which click also uses, tells the parent. Hit testing
 * divides x by the common tab width.
 */
#include "platform/ui/tab_control.h"

#include <algorithm>

namespace ui {
namespace {

const std::string emptyText;

}  // namespace

int TabControl::insertTab(int index, std::string text) {
    index = std::clamp(index, 0, count());
    tabs_.insert(tabs_.begin() + index, std::move(text));
    // Keeps the same tab selected: with tab 1 selected, inserting at 0 moves curSel_ to 2.
    if (curSel_ < 0)
        curSel_ = 0;
    else if (index <= curSel_)
        ++curSel_;
    invalidate();
    return index;
}

const std::string& TabControl::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[static_cast<std::size_t>(index)] : emptyText;
}

int TabControl::setCurSel(int index) {
    const int previous = curSel_;
    if (index >= 0 && index < count() && index != curSel_) {
        curSel_ = index;
        invalidate();
    }
    return previous;
}

void TabControl::setCurFocus(int index) {
    if (index < 0 || index >= count() || index == curSel_) return;
    curSel_ = index;
    invalidate();
    Notify n;
    n.from = this;
    n.code = NotifyCode::tabSelChange;
    notifyParent(n);
}

void TabControl::setItemSize(Size size) {
    itemSize_ = size;
    invalidate();
}

int TabControl::hitTest(Point pt) const {
    if (itemSize_.cx <= 0 || pt.x < 0 || pt.y < 0 || pt.y >= itemSize_.cy) return -1;
    // At the default width of 60, x 130 gives index 2.
    const int index = pt.x / itemSize_.cx;
    return index < count() ? index : -1;
}

}  // namespace ui
