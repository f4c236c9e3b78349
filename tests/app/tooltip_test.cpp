// The toolbar's tooltip: the add-in draws it on its own window, which the
// program shows as a frameless window with a translucent shadow.
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include "app/tooltip_window.h"
#include "app_fixture.h"
#include "platform/ui/toolbar.h"

namespace {

TEST_F(AppTest, RestingOnAToolbarButtonShowsTheDrawnTooltipWithItsShadow) {
    const auto& tooltips = window_->tooltips();
    ASSERT_EQ(tooltips.size(), 2u);
    app::TooltipWindow& shadow = *tooltips[0];
    app::TooltipWindow& tooltip = *tooltips[1];
    auto& toolbar = *pane().windows.hwndToolbar;
    const ui::Rect button = *toolbar.buttonRect(0);
    const ui::Point onButton = toolbar.clientToScreen(
        {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    QCursor::setPos(paneWidget().mapToGlobal(paneWidget().toWidget(onButton)));
    // The add-in waits for the mouse to rest for a second, in ticks that a
    // loaded machine delivers late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().tooltips.hwndTooltip->isShown(); }, 5000));
    EXPECT_TRUE(tooltip.isVisible());
    EXPECT_TRUE(shadow.isVisible());
    const ui::Rect model = pane().tooltips.hwndTooltip->screenRect();
    EXPECT_EQ(tooltip.geometry(),
              QRect(paneWidget().mapToGlobal(paneWidget().toWidget({model.left, model.top})),
                    QSize(model.width(), model.height())));
    EXPECT_EQ(shadow.geometry(), tooltip.geometry().translated(3, 3));
    EXPECT_FALSE(tooltip.isActiveWindow()) << "the tooltip took the focus";

    // The add-in's text is on the surface: more than one colour.
    const QImage drawn = tooltip.surface().toImage();
    ASSERT_EQ(drawn.size(), tooltip.size());
    bool twoColours = false;
    for (int y = 0; y < drawn.height() && !twoColours; ++y)
        for (int x = 0; x < drawn.width() && !twoColours; ++x)
            twoColours = drawn.pixel(x, y) != drawn.pixel(0, 0);
    EXPECT_TRUE(twoColours) << "nothing was drawn on the tooltip";
    const QImage shade = shadow.grab().toImage();
    const QColor corner = shade.pixelColor(0, 0);
    EXPECT_EQ(corner.rgb() & 0xffffff, 0u);
    EXPECT_GT(corner.alpha(), 0);
    EXPECT_LT(corner.alpha(), 255) << "the shadow is not translucent";

    // Resting away from the buttons hides both.
    QCursor::setPos(paneWidget().mapToGlobal(QPoint(5, paneWidget().height() / 2)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tooltip.isVisible(); }, 5000));
    EXPECT_FALSE(shadow.isVisible());
}

// The tooltip goes with the mouse: when it leaves the pane, and when a menu opens over it.
TEST_F(AppTest, TheToolbarTooltipLeavesWithTheMouseAndForAMenu) {
    auto& toolbar = *pane().windows.hwndToolbar;
    const app::TooltipWindow& tooltip = *window_->tooltips()[1];
    const auto restOnButton = [&](int index) {
        const ui::Rect button = *toolbar.buttonRect(index);
        const QPoint onButton = paneWidget().toWidget(toolbar.clientToScreen(
            {(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
        QCursor::setPos(paneWidget().mapToGlobal(onButton));
        QTest::mouseMove(&paneWidget(), onButton);
        // A second of stillness in ticks, which a loaded machine delivers late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tooltip.isVisible(); }, 5000));
    };

    restOnButton(0);
    QCursor::setPos(window_->grid().mapToGlobal(QPoint(100, 100)));
    QTest::mouseMove(&window_->grid(), QPoint(100, 100));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&paneWidget(), &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tooltip.isVisible(); }, 2000))
        << "the tooltip stayed after the mouse left the pane";

    restOnButton(1);
    QMenu* file = window_->menuBar()->actions().front()->menu();
    file->popup(window_->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tooltip.isVisible(); }, 2000))
        << "the tooltip stayed over the open menu";
    file->close();
}

}  // namespace
