// The application's own windows: docked bars in the dock areas, the cell
// editor in the desk, and the task pane's dock restriction.
#include <gtest/gtest.h>

#include "platform/excel/error.h"
#include "platform/excel/window_classes.h"
#include "platform/office/office.h"
#include "platform/sys/clock.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace {

namespace windowClass = excel::windowClass;

// The members depend on their order: windows is built on clock, so clock must be declared first.
// Being declared last, app is released before the window system its windows were made in.
struct Host {
    sys::VirtualClock clock{sys::LocalTime{2026, 12, 1, 9}};
    ui::WindowSystem windows{clock};
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();

    explicit Host(const char* version) {
        // The version is set before the windows are made, so the layout starts out as that
        // version's: the tests expect bars in the docks under 11.0 and none under 12.0.
        app->setVersion(version);
        app->createWindows(windows, {0, 0, 800, 600});
    }
    // The main window's children of a class, in order.
    std::vector<ui::Window*> children(std::string_view className) const {
        std::vector<ui::Window*> found;
        for (ui::Window* child : app->mainWindow()->children())
            if (child->className() == className) found.push_back(child);
        return found;
    }
};

// Returns null when the dock holds no such bar, which is how the tests show that a bar has left
// one side for another.
ui::Window* barWindowIn(ui::Window& dock, std::string_view name) {
    for (ui::Window* child : dock.children())
        if (child->className() == windowClass::commandBar && child->text() == name) return child;
    return nullptr;
}

TEST(HostWindows, ADockedBarLiesInTheDockOfItsSideAsWideAsItsTallestButton) {
    Host host("11.0");
    auto docks = host.children(windowClass::dock);
    ASSERT_EQ(docks.size(), 4u);  // top, bottom, left, right
    auto bar = host.app->commandBars()->add(std::string("Side"), office::barPosition::left);
    auto button = bar->controls()->add(office::controlType::button);
    button->setHeight(80);
    bar->setVisible(true);
    ASSERT_NE(barWindowIn(*docks[2], "Side"), nullptr);
    // On a side dock the buttons' height sets the bar's width: the one button is 80 high, so the
    // bar and its dock become 80 wide.
    EXPECT_EQ(bar->width(), 80);
    EXPECT_EQ(docks[2]->rect().width(), 80);
    EXPECT_EQ(docks[3]->rect().width(), 0);

    bar->setPosition(office::barPosition::right);
    EXPECT_EQ(barWindowIn(*docks[2], "Side"), nullptr);
    ASSERT_NE(barWindowIn(*docks[3], "Side"), nullptr);
    // The right dock ends at the window's edge, so its left is 800 - 80 = 720. Its top is where
    // the top dock ends.
    EXPECT_EQ(docks[3]->rect(), (ui::Rect{720, docks[0]->rect().bottom, 800, 600}));

    bar->remove();
    EXPECT_EQ(barWindowIn(*docks[3], "Side"), nullptr);
    EXPECT_EQ(docks[3]->rect().width(), 0);
}

TEST(HostWindows, Version12DocksNoBarsAndTheDeskTakesTheRest) {
    Host host("12.0");
    auto bar = host.app->commandBars()->add(std::string("Side"), office::barPosition::left);
    bar->setVisible(true);
    for (ui::Window* dock : host.children(windowClass::dock)) EXPECT_TRUE(dock->children().empty());
    auto desks = host.children(windowClass::desk);
    ASSERT_EQ(desks.size(), 1u);
    // As no bar takes room, the desk covers the whole 800 by 600 area.
    EXPECT_EQ(desks[0]->rect(), (ui::Rect{0, 0, 800, 600}));
    host.app->setEditing(true);
    // The editor window exists just while editing is on; it is gone again after setEditing(false).
    ASSERT_EQ(desks[0]->children().size(), 1u);
    EXPECT_EQ(desks[0]->children()[0]->className(), windowClass::cellEditor);
    host.app->setEditing(false);
    EXPECT_TRUE(desks[0]->children().empty());
}

TEST(HostWindows, TheTaskPaneKeepsToItsDockRestriction) {
    Host host("12.0");
    auto pane = host.app->taskPaneFactory()->createCTP("{id}", "Pane");
    pane->setVisible(true);
    // noHorizontal rules out top and bottom. A program that asks for one gets an Error, while a
    // user's attempt is merely refused with false; in both cases the pane stays at the right.
    pane->setDockPositionRestrict(office::dockRestrict::noHorizontal);
    EXPECT_THROW(pane->setDockPosition(office::dockPosition::top), excel::Error);
    EXPECT_FALSE(host.app->dockTaskPaneByUser(office::dockPosition::bottom));
    EXPECT_EQ(pane->dockPosition(), office::dockPosition::right);
    EXPECT_TRUE(host.app->dockTaskPaneByUser(office::dockPosition::left));
    auto control = pane->contentControl()->getWindowProperty(office::dispatchIdWindowHandle,
                                                             office::localeSystemDefault);
    // Two checks are needed: the optional must hold a value, and the window pointer in it must not
    // be null.
    ASSERT_TRUE(control && *control);
    ui::Window* frame = (*control)->parent();
    // The frame is the parent of the control's window. At the left it is 250 wide and as high as
    // the main window, and the desk starts at 250, where it ends.
    EXPECT_EQ(frame->rect(), (ui::Rect{0, 0, 250, 600}));
    EXPECT_EQ(host.children(windowClass::desk)[0]->rect().left, 250);
    EXPECT_FALSE(pane->contentControl()->getWindowProperty(-4, office::localeSystemDefault));
}

}  // namespace
