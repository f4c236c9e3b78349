/*
 * Puts the office task pane interfaces on top of the pane models kept in the engine's office
 * state. The factory makes a model, lists it there and returns a handle; a handle has no state of
 * its own, so several handles to one pane read and write the same shared model. Dock changes pass
 * two checks and then go through moveTaskPane, which stores the position before it tells the
 * connected sinks.
 */
#include <algorithm>

#include "platform/excel/error.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/host_windows.h"
#include "spreadsheet/detail/office_model.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

class ContentControlImpl final : public office::ContentControl {
public:
    explicit ContentControlImpl(std::weak_ptr<TaskPaneModel> pane) : pane_(std::move(pane)) {}

    std::optional<ui::Window*> getWindowProperty(int dispatchId, int) override {
        // The pane is held weakly, so a content control that outlives it gives nullopt, as do a
        // dispatch id other than the window handle's and a pane that has no control.
        auto pane = pane_.lock();
        if (!pane || dispatchId != office::dispatchIdWindowHandle || !pane->control)
            return std::nullopt;
        return pane->control;
    }

private:
    std::weak_ptr<TaskPaneModel> pane_;
};

class TaskPaneImpl final : public office::CustomTaskPane,
                           public std::enable_shared_from_this<TaskPaneImpl> {
public:
    TaskPaneImpl(std::shared_ptr<Engine> engine, std::shared_ptr<TaskPaneModel> pane)
        : engine_(std::move(engine)), pane_(std::move(pane)) {}

    std::string title() const override { return pane_->title; }
    bool visible() const override { return pane_->visible; }
    void setVisible(bool visible) override {
        pane_->visible = visible;
        engine_->office().changed();
    }
    int dockPosition() const override { return pane_->dockPosition; }
    void setDockPosition(int position) override {
        // The range is checked first because dockAllowed accepts any number when no restriction is
        // set.
        if (position < office::dockPosition::left || position > office::dockPosition::floating)
            throw Error(ErrorCode::InvalidArgument, "DockPosition must be 0 to 4");
        if (!dockAllowed(*pane_, position))
            throw Error(ErrorCode::InvalidArgument, "the dock restriction forbids this position");
        moveTaskPane(engine_, pane_, position);
    }
    int dockPositionRestrict() const override { return pane_->restrict; }
    void setDockPositionRestrict(int restrict) override {
        if (restrict < office::dockRestrict::none || restrict > office::dockRestrict::noVertical)
            throw Error(ErrorCode::InvalidArgument, "DockPositionRestrict must be 0 to 3");
        // Applies to later moves only: a pane already docked where the new restriction forbids it
        // stays there.
        pane_->restrict = restrict;
    }
    int width() const override { return pane_->width; }
    void setWidth(int width) override {
        // A negative width is stored as 0 rather than refused.
        pane_->width = std::max(0, width);
        engine_->office().changed();
    }
    office::ContentControlPtr contentControl() override {
        return std::make_shared<ContentControlImpl>(pane_);
    }
    void connectEvents(office::TaskPaneEvents* sink) override {
        // A sink is listed once however often it connects, so one move calls it once. The list
        // holds plain pointers and owns nothing: a sink must be disconnected before it is
        // destroyed.
        if (sink && std::find(pane_->sinks.begin(), pane_->sinks.end(), sink) == pane_->sinks.end())
            pane_->sinks.push_back(sink);
    }
    void disconnectEvents(office::TaskPaneEvents* sink) override { std::erase(pane_->sinks, sink); }

private:
    std::shared_ptr<Engine> engine_;
    std::shared_ptr<TaskPaneModel> pane_;
};

class CTPFactoryImpl final : public office::CTPFactory {
public:
    explicit CTPFactoryImpl(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}

    office::CustomTaskPanePtr createCTP(std::string_view controlClassId,
                                        std::string_view title) override {
        auto pane = std::make_shared<TaskPaneModel>();
        pane->controlClassId = controlClassId;
        pane->title = title;
        // Without host windows the pane still exists as a model, and the handle works the same.
        if (engine_->hostWindows) engine_->hostWindows->addTaskPane(*pane);
        engine_->office().taskPanes.push_back(pane);
        engine_->office().changed();
        return std::make_shared<TaskPaneImpl>(engine_, pane);
    }

private:
    std::shared_ptr<Engine> engine_;
};

}  // namespace

bool dockAllowed(const TaskPaneModel& pane, int position) {
    using namespace office;
    switch (pane.restrict) {
        case dockRestrict::noChange:
            // Setting the position the pane already has is still allowed; moveTaskPane then
            // returns without an event.
            return position == pane.dockPosition;
        case dockRestrict::noHorizontal:
            return position != dockPosition::top && position != dockPosition::bottom;
        case dockRestrict::noVertical:
            return position != dockPosition::left && position != dockPosition::right;
        // Floating passes in the two cases above as well, since each rules out only its own pair
        // of edges.
        default:
            return true;
    }
}

// Does not look at the restriction itself; setDockPosition has done so before calling.
void moveTaskPane(const std::shared_ptr<Engine>& engine, const std::shared_ptr<TaskPaneModel>& pane,
                  int position) {
    if (position == pane->dockPosition) return;
    pane->dockPosition = position;
    engine->office().changed();
    auto handle = std::make_shared<TaskPaneImpl>(engine, pane);
    // Loops over a copy, since a sink may connect or disconnect during the call and so change the
    // pane's own list.
    auto sinks = pane->sinks;
    for (office::TaskPaneEvents* sink : sinks) sink->dockPositionStateChange(handle);
}

office::CTPFactoryPtr makeTaskPaneFactory(std::shared_ptr<Engine> engine) {
    return std::make_shared<CTPFactoryImpl>(std::move(engine));
}

}  // namespace spreadsheet::detail
