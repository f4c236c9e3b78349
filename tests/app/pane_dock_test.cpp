// The window's dock of the pane follows the task pane, and the user's
// docking reaches the task pane.
#include <QDockWidget>

#include "app_fixture.h"
#include "platform/office/task_pane.h"
#include "store/options_store.h"

namespace {

TEST_F(AppTest, TheDockFollowsTheTaskPaneAndTheUserDocksThroughIt) {
    auto& dock = window_->dock();
    auto& taskPane = *addin().host().customTaskPane;
    auto side = [&] { return addin().options().option(vellumax::OptionKey::paneSide); };
    EXPECT_EQ(window_->dockWidgetArea(&dock), Qt::RightDockWidgetArea);

    pane().dispatcher.onClick("SwitchPaneSide");
    window_->refresh();
    EXPECT_EQ(window_->dockWidgetArea(&dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(side(), 0);

    window_->addDockWidget(Qt::RightDockWidgetArea, &dock);
    EXPECT_EQ(taskPane.dockPosition(), office::dockPosition::right);
    EXPECT_EQ(side(), 1);

    // The first Hide/Show shows the pane that is shown already.
    pane().dispatcher.onClick("HideShow");
    pane().dispatcher.onClick("HideShow");
    window_->refresh();
    EXPECT_FALSE(taskPane.visible());
    EXPECT_FALSE(dock.isVisible());
}

}  // namespace
