// One rendered pane per tab, compared with a committed reference picture.
#include "app_fixture.h"
#include "reference_image.h"

namespace {

TEST_F(AppTest, RenderedPaneMatchesReferencePerTab) {
    paneWidget().setFixedSize(250, 360);
    for (const std::string tab : {"Home", "Sheets", "Favorites", "History"}) {
        SCOPED_TRACE(tab);
        clickTab(tab);
        if (tab == "Sheets") {
            auto& sheets = *pane().windows.hwndTreeSheets;
            for (auto* item = sheets.root(); item; item = sheets.nextSibling(item))
                if (!sheets.isExpanded(item)) sheets.clickButton(item);
        }
        // Away from the pane, so that no item is drawn hot.
        QTest::mouseMove(&window_->grid(), QPoint(5, 5));
        reference::expectMatches(paneWidget().grab().toImage(),
                                 "pane_" + QString::fromStdString(tab).toLower());
    }
}

}  // namespace
