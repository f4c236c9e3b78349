// Faults a user saw in the window, each checked where the user saw it: the
// label-to-count gap in real fonts, the Sheets tree's scroll bar, the Home
// tree after Save As, the status line after a resize.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include "app/qt_canvas.h"
#include "app/qt_desktop.h"
#include "app_fixture.h"
#include "platform/excel/objects.h"
#include "platform/sys/clock.h"
#include "platform/ui/dialog.h"

namespace {

// The text calls of a paint, with the font each was drawn in.
class TextRecorder : public app::QtCanvas {
public:
    using QtCanvas::QtCanvas;
    struct Text {
        int x, y;
        std::string text;
        ui::FontDesc font;
    };
    void textOut(int x, int y, std::string_view text) override {
        texts.push_back({x, y, std::string(text), font()});
        QtCanvas::textOut(x, y, text);
    }
    std::vector<Text> texts;
};

TEST_F(AppTest, EveryCountStandsTheSameFewPixelsAfterItsLabelInTheRealFont) {
    auto book = application().activeWorkbook();
    auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(book->sheets()->item(1));
    sheet->range("A1")->addComment("first");
    sheet->range("C3")->addComment("second");
    sheet->hyperlinks()->add(sheet->range("A2"), "https://example.com/");
    for (const char* name : {"Rate", "Tax", "Total"}) book->names()->add(name, "=Sheet1!$A$1");
    auto& tree = *pane().windows.hwndTree;
    ui::TreeItem* workbook = childNamed(tree, nullptr, "Book1");
    tree.clickButton(workbook);

    QImage image(paneWidget().size(), QImage::Format_RGB32);
    QPainter painter(&image);
    TextRecorder canvas(painter, *bitmaps_);
    tree.paint(canvas);  // the first paint learns the fonts the labels are drawn in
    canvas.texts.clear();
    tree.paint(canvas);

    int categoriesWithCounts = 0;
    for (std::size_t i = 0; i + 1 < canvas.texts.size(); ++i) {
        const auto& count = canvas.texts[i];
        const auto& label = canvas.texts[i + 1];
        if (!count.text.starts_with("(") || count.y != label.y) continue;
        SCOPED_TRACE(label.text + " " + count.text);
        const QFontMetrics metrics(app::qtFont(label.font));
        const int labelEnd =
            label.x + metrics.horizontalAdvance(QString::fromStdString(label.text));
        // The label's padding and the one pixel the count is drawn after it.
        EXPECT_EQ(count.x - labelEnd, 3);
        ++categoriesWithCounts;
    }
    EXPECT_GE(categoriesWithCounts, 4);
}

TEST_F(AppTest, TheSheetsScrollBarFollowsTheTreesPositionAndRange) {
    // Enough sheets that the Sheets tree is taller than a small tree would be.
    auto book = application().activeWorkbook();
    for (int i = 0; i < 12; ++i) book->worksheets()->add();
    book->sheets()->item(1)->activate();
    window_->refresh();
    clickTab("Sheets");
    QApplication::processEvents();
    auto& tree = *pane().windows.hwndTreeSheets;
    const auto* scrollBar = paneWidget().findChild<QScrollBar*>();
    ASSERT_TRUE(scrollBar);
    EXPECT_LE(tree.scrollPos(), tree.maxScrollPos()) << "rows hidden with nothing to scroll";
    EXPECT_EQ(scrollBar->isVisible(), tree.maxScrollPos() > 0);

    // A short tree scrolls: the bar shows the model's range and position at once. The window
    // is sized, not the pane: the dock's layout gives the pane its height back.
    window_->resize(window_->width(), 380);
    QApplication::processEvents();
    ASSERT_GT(tree.maxScrollPos(), 0u);
    EXPECT_TRUE(scrollBar->isVisible());
    EXPECT_EQ(scrollBar->maximum(), int(tree.maxScrollPos()));
    tree.setScrollPos(3);
    runTicks();
    EXPECT_EQ(scrollBar->value(), 3);

    // Tall again: nothing to scroll, every row shown, no bar.
    window_->resize(window_->width(), 1000);
    QApplication::processEvents();
    EXPECT_EQ(tree.scrollPos(), 0u);
    EXPECT_FALSE(scrollBar->isVisible());
}

TEST_F(AppTest, SaveAsRelabelsTheHomeTreeOnceTheDialogHasGone) {
    QTimer::singleShot(50, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(data_.filePath("Budget.xlsx"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    for (QAction* menu : window_->menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == "Save &As...") action->trigger();
    ASSERT_EQ(application().activeWorkbook()->name(), "Budget.xlsx");
    // No window manager here: the program itself must take the focus back from its dialog.
    runTicks();
    auto& tree = *pane().windows.hwndTree;
    EXPECT_EQ(tree.text(tree.root()), "Budget.xlsx");
}

TEST_F(AppTest, TheStatusLineKeepsReadyThroughAResize) {
    auto* mode = window_->statusBar()->findChild<QLabel*>("mode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->text(), "Ready");
    window_->resize(640, 420);
    QApplication::processEvents();
    window_->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_TRUE(mode->isVisible());
    EXPECT_EQ(mode->text(), "Ready");
}

// The information area's lines break where the real font fills them: wide letters that the
// layout's metric counts as narrow move to a line of their own instead of being cut off.
TEST(QtCanvasWrapping, BreaksWhereTheRealFontFillsTheLine) {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    app::BitmapStore bitmaps(app::defaultBitmapFolder());
    app::QtCanvas canvas(painter, bitmaps);
    const ui::FontDesc bold10{"Arial Bold", 10, 700};
    canvas.selectFont(bold10);
    const int lineHeight = ui::measureText(bold10, "").cy;
    ASSERT_LE(ui::measureText(bold10, "WWWWW WWWWW").cx, 100) << "one line by the metric";
    EXPECT_EQ(canvas.drawTextWrapped({0, 0, 100, 100}, "WWWWW WWWWW"), 2 * lineHeight);
}

// With nobody at the screen (a screenshot) nothing waits for an answer: a message box is
// printed and answered as Escape answers it, dialogs and prompts are cancelled.
TEST(UnattendedDesktop, AnswersAtOnceAndSaysWhatItWasAsked) {
    sys::SystemClock clock;
    app::QtDesktop desktop(clock, QDir::tempPath().toStdString());
    desktop.setUnattended(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(desktop.messageBox(nullptr, "Could not write options file.", "Vellumax Error",
                                 sys::Buttons::ok, sys::Icon::error),
              sys::Answer::ok);
    EXPECT_EQ(
        desktop.messageBox(nullptr, "Sure?", "Vellumax", sys::Buttons::yesNo, sys::Icon::warning),
        sys::Answer::no);
    EXPECT_EQ(desktop.messageBox(nullptr, "Go on?", "", sys::Buttons::okCancel, sys::Icon::none),
              sys::Answer::cancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "message caption=\"Vellumax Error\" text=\"Could not write options file.\" "
              "answer=OK\n"
              "message caption=\"Vellumax\" text=\"Sure?\" answer=No\n"
              "message caption=\"\" text=\"Go on?\" answer=Cancel\n");
    EXPECT_EQ(desktop.modalDialog(24272, nullptr, [](ui::Dialog&, const ui::DialogMessage&) {}),
              ui::idCancel);
    EXPECT_FALSE(desktop.openFileDialog("Add Favorites", "All|*.*", true));
    EXPECT_FALSE(desktop.passwordPrompt("Unprotect Sheet"));

    // The help file that is not there: the shell says so instead of doing nothing.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(desktop.shellOpen("/nowhere/VellumaxHelp.chm"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: Cannot open \"/nowhere/VellumaxHelp.chm\": the file does not exist.\n");
}

}  // namespace
