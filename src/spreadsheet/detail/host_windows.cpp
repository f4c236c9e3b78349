/*
 * Builds the application's window tree and lays it out from the office model. The constructor
 * makes the main window, its docks and the desk; bar windows are made on demand while arranging,
 * and task pane windows when a pane is added. arrange does the layout from the outside in: the
 * bars set the thickness of the docks, the task panes take their share of what is left, and the
 * desk gets the remainder. It also writes the final place of docked bars back into the model.
 * After a move of the main window or a change in the model, nothing is laid out again until
 * arrange is called.
 */
#include "spreadsheet/detail/host_windows.h"

#include <algorithm>

#include "platform/excel/window_classes.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/detail/office_model.h"

namespace spreadsheet::detail {
namespace {

using excel::windowClass::commandBar;
namespace pos = office::barPosition;

constexpr std::uint32_t kChild = ui::wsChild | ui::wsVisible;
// The thickness of a bar in the top or bottom dock.
constexpr int kHorizontalBarHeight = 26;
// A bar without controls, and a control whose Width is 0 (automatic), take this much.
constexpr int kAutomaticExtent = 23;
// Used in a side dock when no visible control gives a height.
constexpr int kEmptyBarThickness = 22;
// Task panes docked at the top or bottom, and floating ones.
constexpr int kHorizontalPaneHeight = 150;
constexpr int kFloatingPaneHeight = 400;
constexpr int kFloatingPaneOffset = 100;
constexpr int kCellEditorHeight = 20;

// Index into the docks in creation order: top, bottom, left, right.
int dockIndex(int position) {
    // Only positions that passed isDocked get here, so the default case stands for the right dock.
    // The numbers must agree with the order of docks_ and of the arrays in arrange.
    switch (position) {
        case pos::top:
            return 0;
        case pos::bottom:
            return 1;
        case pos::left:
            return 2;
        default:
            return 3;
    }
}

// Also applied to the dock position of task panes, so left and right need the same values in both
// sets of constants.
bool isVertical(int position) { return position == pos::left || position == pos::right; }

struct BarExtent {
    int thickness = 0;  // across the dock
    int length = 0;     // along it
};

// Measures a bar from its visible controls. Two controls of width 50 and 0 give a length of 50 +
// 23 = 73. The control heights matter only in a side dock; top and bottom docks use a fixed
// thickness.
BarExtent extentOf(const BarModel& bar) {
    BarExtent extent;
    const bool vertical = isVertical(bar.position);
    int tallest = 0;
    for (const auto& control : bar.controls) {
        if (!control->visible) continue;
        extent.length += control->width > 0 ? control->width : kAutomaticExtent;
        tallest = std::max(tallest, control->height);
    }
    // A bar without visible controls still gets a length, so it does not shrink to nothing.
    extent.length = std::max(extent.length, kAutomaticExtent);
    if (vertical)
        extent.thickness = tallest > 0 ? tallest : kEmptyBarThickness;
    else
        extent.thickness = kHorizontalBarHeight;
    return extent;
}

bool isDocked(const BarModel& bar) {
    // The range test relies on the four dock positions lying between left and bottom, with other
    // positions outside.
    return bar.visible && bar.position >= pos::left && bar.position <= pos::bottom;
}

}  // namespace

// The main window comes first because the others are its children. The docks start with an empty
// rectangle and get their size from the first arrange; until then the desk fills the whole client
// area.
HostWindows::HostWindows(ui::WindowSystem& windows, ui::Rect mainRect) : system_(windows) {
    main_ = &system_.createWindow(std::string(excel::windowClass::mainWindow), "Spreadsheet",
                                  nullptr, mainRect, ui::wsVisible);
    for (auto& dock : docks_)
        dock = &system_.createWindow(std::string(excel::windowClass::dock), "", main_, {}, kChild);
    desk_ = &system_.createWindow(std::string(excel::windowClass::desk), "", main_,
                                  main_->clientRect(), kChild);
}

void HostWindows::moveMain(ui::Rect rect) {
    main_->move(rect.left, rect.top, rect.width(), rect.height());
}

void HostWindows::setEditing(bool editing) {
    // Asking for the state already in force does nothing, so a second editor is not created and a
    // missing one is not destroyed.
    if (editing == (cellEditor_ != nullptr)) return;
    if (editing) {
        cellEditor_ =
            &system_.createWindow(std::string(excel::windowClass::cellEditor), "", desk_,
                                  {0, 0, desk_->rect().width(), kCellEditorHeight}, kChild);
    } else {
        // The member is cleared as the window is handed over for destruction, so no pointer to a
        // dead window remains.
        system_.destroyWindow(*std::exchange(cellEditor_, nullptr));
    }
}

void HostWindows::addTaskPane(TaskPaneModel& pane) {
    // Created without the visible style; arrange places the frame and shows it if the pane is
    // visible.
    pane.frame = &system_.createWindow("CustomTaskPane", pane.title, main_, {}, ui::wsChild);
    // The control's window is titled by the class id it was created from.
    pane.control =
        &system_.createWindow("ContentControl", pane.controlClassId, pane.frame, {}, kChild);
}

// Returns the window of a bar, found by the identity of its model and not by name, and creates it
// when there is none. An existing window is moved to the given dock and renamed if needed, since
// the bar may have changed either since the last layout.
ui::Window* HostWindows::barWindow(const std::shared_ptr<BarModel>& bar, ui::Window& dock) {
    for (auto& [model, window] : barWindows_) {
        if (model.lock() != bar) continue;
        window->setParent(&dock);
        if (window->text() != bar->name) window->setText(bar->name);
        return window;
    }
    auto* window = &system_.createWindow(std::string(commandBar), bar->name, &dock, {}, kChild);
    barWindows_.emplace_back(bar, window);
    return window;
}

// The steps depend on each other: dock sizes need all bar thicknesses, the task pane area needs
// the dock sizes, and the desk needs what the panes left over.
void HostWindows::arrange(OfficeModel& office, bool barsDocked) {
    const ui::Rect client = main_->clientRect();

    // Bars per dock in row order; "last row" (-1) after every numbered row.
    std::array<std::vector<std::shared_ptr<BarModel>>, 4> rows;
    // When bars are not docked, the lists stay empty, the docks collapse to zero thickness and the
    // existing bar windows are destroyed further down.
    if (barsDocked)
        for (const auto& bar : office.bars)
            if (isDocked(*bar)) rows[std::size_t(dockIndex(bar->position))].push_back(bar);
    std::array<int, 4> thickness{};
    for (std::size_t d = 0; d < rows.size(); ++d) {
        std::stable_sort(rows[d].begin(), rows[d].end(),
                         [](const auto& a, const auto& b) { return a->rowIndex < b->rowIndex; });
        // Bars in a dock are stacked one behind the other, so their thicknesses add up: two bars
        // in the top dock make 52.
        for (const auto& bar : rows[d]) thickness[d] += extentOf(*bar).thickness;
    }
    const int top = thickness[0];
    const int bottom = client.bottom - thickness[1];
    // Top and bottom docks span the full width; the side docks fit between them. In a client area
    // of 1000 x 700 with two bars on top and one 22 thick on the left, the docks are {0, 0, 1000,
    // 52} and {0, 52, 22, 700}.
    const std::array<ui::Rect, 4> dockRects{{
        {0, 0, client.right, top},
        {0, bottom, client.right, client.bottom},
        {0, top, thickness[2], bottom},
        {client.right - thickness[3], top, client.right, bottom},
    }};

    std::vector<ui::Window*> placed;
    for (std::size_t d = 0; d < rows.size(); ++d) {
        const ui::Rect& dockRect = dockRects[d];
        docks_[d]->move(dockRect.left, dockRect.top, dockRect.width(), dockRect.height());
        int across = 0;
        for (const auto& bar : rows[d]) {
            BarExtent extent = extentOf(*bar);
            auto* window = barWindow(bar, *docks_[d]);
            placed.push_back(window);
            if (isVertical(bar->position)) {
                extent.length = std::min(extent.length, dockRect.height());
                bar->left = across;
                // The position along the dock comes from the model but is kept inside it: a bar
                // 200 long in a dock 500 high may start from 0 to 300.
                bar->top = std::clamp(bar->top, 0, std::max(0, dockRect.height() - extent.length));
                bar->width = extent.thickness;
                bar->height = extent.length;
            } else {
                extent.length = std::min(extent.length, dockRect.width());
                bar->top = across;
                bar->left = std::clamp(bar->left, 0, std::max(0, dockRect.width() - extent.length));
                bar->width = extent.length;
                bar->height = extent.thickness;
            }
            window->move(bar->left, bar->top, bar->width, bar->height);
            across += extent.thickness;
        }
    }
    // Windows of bars that were deleted, hidden or undocked go.
    std::erase_if(barWindows_, [&](const auto& entry) {
        // Windows placed in this pass stay; for the others the window is destroyed before its
        // entry leaves the list.
        if (std::find(placed.begin(), placed.end(), entry.second) != placed.end()) return false;
        system_.destroyWindow(*entry.second);
        return true;
    });

    // Task panes share what the docks leave: the vertical ones first.
    ui::Rect area{thickness[2], top, client.right - thickness[3], bottom};
    auto place = [](ui::Window& frame, ui::Rect r) {
        frame.move(r.left, r.top, r.width(), r.height());
    };
    for (bool vertical : {true, false}) {
        for (const auto& pane : office.taskPanes) {
            // A pane that has not gone through addTaskPane has no frame yet.
            if (!pane->frame) continue;
            const int position = pane->dockPosition;
            if (isVertical(position) != vertical || position == office::dockPosition::floating)
                continue;
            pane->frame->setParent(main_);
            pane->frame->show(pane->visible);
            // A hidden pane takes no room from the area.
            if (!pane->visible) continue;
            const int width = std::min(pane->width, std::max(0, area.width()));
            if (position == office::dockPosition::left) {
                place(*pane->frame, {area.left, area.top, area.left + width, area.bottom});
                // The area shrinks with each pane, so an earlier pane in the list lies further out
                // on its side.
                area.left += width;
            } else if (position == office::dockPosition::right) {
                place(*pane->frame, {area.right - width, area.top, area.right, area.bottom});
                area.right -= width;
            } else if (position == office::dockPosition::top) {
                place(*pane->frame,
                      {area.left, area.top, area.right, area.top + kHorizontalPaneHeight});
                area.top += kHorizontalPaneHeight;
            } else {
                place(*pane->frame,
                      {area.left, area.bottom - kHorizontalPaneHeight, area.right, area.bottom});
                area.bottom -= kHorizontalPaneHeight;
            }
        }
    }
    for (const auto& pane : office.taskPanes) {
        if (!pane->frame || pane->dockPosition != office::dockPosition::floating) continue;
        // A floating pane is a window of its own on the screen, over the main window.
        const ui::Rect screen = main_->screenRect();
        pane->frame->setParent(nullptr);
        place(*pane->frame, {screen.left + kFloatingPaneOffset, screen.top + kFloatingPaneOffset,
                             screen.left + kFloatingPaneOffset + pane->width,
                             screen.top + kFloatingPaneOffset + kFloatingPaneHeight});
        pane->frame->show(pane->visible);
    }
    // This waits until docked and floating frames have their final size, because a control fills
    // the client area of its frame.
    for (const auto& pane : office.taskPanes)
        if (pane->control) place(*pane->control, pane->frame->clientRect());

    // Panes at the top and bottom take their full height even when less is left, so the area can
    // turn inside out; the desk then gets size 0 and not a negative one.
    area.bottom = std::max(area.bottom, area.top);
    area.right = std::max(area.right, area.left);
    place(*desk_, area);
    if (cellEditor_) cellEditor_->move(0, 0, area.width(), kCellEditorHeight);
}

}  // namespace spreadsheet::detail
