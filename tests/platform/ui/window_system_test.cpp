/*
 * Exercises the window system on a virtual clock, so timer tests advance time by exact amounts
 * instead of waiting. The fixture builds the system on that clock, and its logging windows write
 * what they receive to one shared log; the timer, posting and capture tests act on the system and
 * then compare the log's entries and their order. The other tests check geometry and visibility,
 * what goes away with a destroyed window, and delivery to a window that a second thread has
 * adopted.
 */
#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/tree_view.h"
#include "platform/ui/ui_thread.h"

namespace {

using Log = std::vector<std::string>;

class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest() : clock(sys::LocalTime{}), system(clock) {}

    // A window whose procedure logs ticks (with the clock), commands and capture changes.
    ui::Window& loggingWindow(const std::string& name) {
        ui::Window& w = system.createWindow("Test", name, nullptr, {0, 0, 100, 100}, ui::wsVisible);
        w.setProcedure([this, name](ui::Window& self, const ui::Message& m) -> ui::Result {
            if (const auto* tick = std::get_if<ui::TimerTick>(&m))
                log.push_back(name + " tick " + std::to_string(tick->id) + " @" +
                              std::to_string(clock.elapsedMs()));
            if (const auto* command = std::get_if<ui::Command>(&m))
                log.push_back(name + " command " + std::to_string(command->id));
            // Logs the system's capture as well as the message's own field, which shows what
            // capture() already returns while the loser is being told.
            if (const auto* lost = std::get_if<ui::CaptureChanged>(&m))
                log.push_back(name + " lost capture to " +
                              (lost->newCapture ? lost->newCapture->text() : "-") + ", capture " +
                              (self.system().capture() ? self.system().capture()->text() : "-"));
            return 0;
        });
        return w;
    }

    // Must stay declared before system, which is constructed from it: members are initialised in
    // declaration order.
    sys::VirtualClock clock;
    ui::WindowSystem system;
    Log log;
};

TEST_F(WindowSystemTest, TimersTickDeterministicallyInTimeOrder) {
    ui::Window& pane = loggingWindow("pane");
    ui::Window& other = loggingWindow("other");
    system.setTimer(pane, 1111, 25);
    system.setTimer(other, 7, 40);
    system.advance(100);
    // Each tick sees the clock at its own due time, not at the end of the advance. A tick due
    // exactly at the end still fires: pane's at 100 is included, while other's next one waits for
    // 120.
    EXPECT_EQ(log, (Log{"pane tick 1111 @25", "other tick 7 @40", "pane tick 1111 @50",
                        "pane tick 1111 @75", "other tick 7 @80", "pane tick 1111 @100"}));
    EXPECT_EQ(clock.elapsedMs(), 100);

    log.clear();
    system.advance(10);  // no tick due yet
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clock.elapsedMs(), 110);
    system.killTimer(other, 7);
    // Reaches 125, past the 120 at which other would have ticked had its timer not been killed.
    system.advance(15);
    EXPECT_EQ(log, (Log{"pane tick 1111 @125"}));
    EXPECT_EQ(system.nextTimerDue(), 150);
}

TEST_F(WindowSystemTest, PostedMessagesArePumpedInOrderAfterEachTick) {
    ui::Window& pane = loggingWindow("pane");
    system.post(pane, ui::Command{1, nullptr});
    system.post(pane, ui::Command{2, nullptr});
    EXPECT_EQ(system.pendingMessages(), 2u);
    EXPECT_TRUE(system.pumpOne());
    EXPECT_EQ(log, (Log{"pane command 1"}));

    // A message posted while pumping is delivered by the same pumpAll, after the ones before it.
    ui::Window& relay = system.createWindow("Test", "relay", nullptr, {});
    relay.setProcedure([&](ui::Window& self, const ui::Message& m) -> ui::Result {
        if (std::holds_alternative<ui::Command>(m)) {
            log.push_back("relay");
            self.system().post(pane, ui::Command{4, nullptr});
        }
        if (std::holds_alternative<ui::TimerTick>(m))
            self.system().post(pane, ui::Command{5, nullptr});
        return 0;
    });
    system.post(relay, ui::Command{3, nullptr});
    system.pumpAll();
    // Command 2 was still queued from before, then relay handles 3 and posts 4, which goes to the
    // end of the queue and is delivered before pumpAll returns.
    EXPECT_EQ(log, (Log{"pane command 1", "pane command 2", "relay", "pane command 4"}));
    EXPECT_FALSE(system.pumpOne());

    log.clear();
    system.setTimer(relay, 1, 25);
    system.setTimer(pane, 2, 50);
    system.advance(50);
    // Both timers are due at 50. Relay's goes first, and the command it posts reaches pane before
    // pane's own tick, so the queue is emptied between two ticks even at the same time.
    EXPECT_EQ(log, (Log{"pane command 5", "pane command 5", "pane tick 2 @50"}));
}

TEST_F(WindowSystemTest, LosingTheCaptureIsReportedToTheLoser) {
    ui::Window& pane = loggingWindow("pane");
    ui::Window& menu = loggingWindow("menu");
    system.setCapture(&pane);
    system.setCapture(&pane);  // no change, no message
    system.setCapture(&menu);
    system.releaseCapture();
    system.releaseCapture();  // nothing held
    // Gaining the capture sends nothing. The new holder is already in place when the loser hears
    // of it, hence "capture menu" in the first entry.
    EXPECT_EQ(
        log, (Log{"pane lost capture to menu, capture menu", "menu lost capture to -, capture -"}));
    EXPECT_EQ(system.capture(), nullptr);
}

TEST_F(WindowSystemTest, WindowsKeepPositionsVisibilityAndRedrawLocks) {
    ui::Window& host = system.createWindow("Host", "", nullptr, {100, 50, 400, 350}, ui::wsVisible);
    ui::Window& pane = system.createWindow("Pane", "", nullptr, {30, 30, 230, 230});
    pane.setParent(&host);
    // Takes a position and a size, while Rect holds edges: 10 + 200 gives right 210 and 20 + 100
    // gives bottom 120.
    pane.move(10, 20, 200, 100);
    EXPECT_EQ(pane.rect(), (ui::Rect{10, 20, 210, 120}));
    EXPECT_EQ(pane.clientRect(), (ui::Rect{0, 0, 200, 100}));
    // A child's position counts from its parent: 100 + 10 + 1 = 111 across and 50 + 20 + 2 = 72
    // down.
    EXPECT_EQ(pane.clientToScreen({1, 2}), (ui::Point{111, 72}));
    EXPECT_EQ(pane.screenToClient({111, 72}), (ui::Point{1, 2}));
    EXPECT_FALSE(pane.isShown());
    pane.show(true);
    EXPECT_TRUE(pane.isShown());
    host.show(false);
    // isVisible is the window's own flag; isShown also needs the parent to be visible.
    EXPECT_TRUE(pane.isVisible());
    EXPECT_FALSE(pane.isShown());
    host.show(true);
    EXPECT_EQ(system.windowAt({111, 72}), &pane);
    EXPECT_EQ(system.windowAt({105, 55}), &host);

    // Starts from a window with nothing to paint, so that the later checks depend only on
    // invalidate and the redraw lock.
    pane.clearPaint();
    pane.setRedraw(false);
    pane.invalidate();
    EXPECT_FALSE(pane.needsPaint());
    pane.setRedraw(true);
    EXPECT_TRUE(pane.needsPaint());
    EXPECT_EQ(system.send(pane, ui::EraseBackground{}), 1);  // default procedure
    EXPECT_EQ(system.send(pane, ui::HotKey{100}), 0);
}

TEST_F(WindowSystemTest, DestroyingAWindowDropsItsTimersMessagesAndFocus) {
    ui::Window& pane = loggingWindow("pane");
    ui::TreeView& tree = system.createTreeView(&pane, ui::wsVisible);
    int focusNotifications = 0;
    // Replaces the logging procedure: the tree reports its focus to its parent, and setting the
    // same focus twice must notify once.
    pane.setProcedure([&](ui::Window&, const ui::Message& m) -> ui::Result {
        if (const auto* n = std::get_if<ui::Notify>(&m); n && n->code == ui::NotifyCode::setFocus)
            ++focusNotifications;
        return 0;
    });
    system.setFocus(&tree);
    system.setFocus(&tree);
    EXPECT_EQ(focusNotifications, 1);
    // The timer, the message and the focus belong to the tree, but only its parent is destroyed,
    // so the clean-up has to reach children too.
    system.setTimer(tree, 1, 25);
    system.post(tree, ui::Command{1, nullptr});
    system.destroyWindow(pane);
    EXPECT_EQ(system.focus(), nullptr);
    EXPECT_EQ(system.pendingMessages(), 0u);
    EXPECT_EQ(system.nextTimerDue(), std::nullopt);
    EXPECT_TRUE(system.windows().empty());
}

// A window a second thread has adopted gets its messages there, sent or posted,
// and none once that thread has ended; it cannot be destroyed before it.
TEST_F(WindowSystemTest, AnAdoptedWindowsMessagesAreHandledOnItsThread) {
    ui::Window& dialog = system.createWindow("Dialog", "", nullptr, {0, 0, 10, 10});
    // Guards handledOn, which the procedure fills on the second thread and the test reads on its
    // own.
    std::mutex mutex;
    std::vector<std::thread::id> handledOn;
    dialog.setProcedure([&](ui::Window&, const ui::Message& m) -> ui::Result {
        std::lock_guard lock(mutex);
        handledOn.push_back(std::this_thread::get_id());
        return std::holds_alternative<ui::Close>(m) ? 7 : 0;
    });
    ui::UiThread thread(system);
    thread.adopt(dialog);
    ASSERT_TRUE(thread.start({}));
    EXPECT_EQ(dialog.thread(), &thread);

    EXPECT_EQ(system.send(dialog, ui::Close{}), 7);
    system.post(dialog, ui::Command{1, nullptr});
    system.pumpAll();
    // A post does not hand back a result as send does, so the test waits for the command to be
    // handled before stopping the thread.
    thread.waitUntilIdle();
    EXPECT_THROW(system.destroyWindow(dialog), std::logic_error);
    thread.stop();
    // The procedure would answer 7; 0 shows that it was not called once the thread had stopped.
    EXPECT_EQ(system.send(dialog, ui::Close{}), 0);
    {
        std::lock_guard lock(mutex);
        // The first Close and the command; the Close sent after the stop adds nothing.
        ASSERT_EQ(handledOn.size(), 2u);
        for (const auto& id : handledOn) EXPECT_NE(id, std::this_thread::get_id());
    }
}

}  // namespace
