// The pane widget paints what the add-in's drawing code asks for: every text
// and bitmap a recording canvas sees for the same items shows in the widget.
#include <QImage>
#include <regex>

#include "app_fixture.h"
#include "platform/ui/recording_canvas.h"

namespace {

// One drawing call read back from the recorder. The kind is "text" or "bitmap", and x and y are
// relative to the tree, so the tree's origin must be added to find the place in the widget.
struct Call {
    std::string kind;
    int x = 0, y = 0;
    std::string what;  // the text, or the bitmap id
};

// Paints the tree into a recording canvas and parses the lines it wrote. Lines that match neither
// pattern are dropped.
std::vector<Call> drawnCalls(ui::TreeView& tree) {
    ui::RecordingCanvas recorder;
    recorder.setRecordState(false);
    tree.paint(recorder);
    // The text is matched greedily up to the last quote, so quotes within a label are kept. A line
    // such as text 20 3 "Book1" gives x 20, y 3 and Book1.
    static const std::regex text(R"(text (-?\d+) (-?\d+) "(.*)\")");
    // Here the id comes before the coordinates, so the groups are used in another order than for a
    // text.
    static const std::regex bitmap(R"(bitmap (\d+) (-?\d+) (-?\d+).*)");
    std::vector<Call> calls;
    std::smatch m;
    for (const auto& line : recorder.lines()) {
        if (std::regex_match(line, m, text))
            calls.push_back({"text", std::stoi(m[1]), std::stoi(m[2]), m[3]});
        else if (std::regex_match(line, m, bitmap))
            calls.push_back({"bitmap", std::stoi(m[2]), std::stoi(m[3]), m[1]});
    }
    return calls;
}

// Pixels that differ from the tree's background in the rectangle.
int inkIn(const QImage& image, const QRect& area, QColor background) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && image.pixelColor(x, y) != background) ++ink;
    return ink;
}

TEST_F(AppTest, TreePaintingShowsEveryCallOfTheRecordingCanvas) {
    for (const std::string tab : {"Home", "Sheets"}) {
        SCOPED_TRACE(tab);
        clickTab(tab);
        auto& tree = *pane().windows.curTree;
        // Expands the top-level items, so that their children are painted and compared too.
        for (auto* item = tree.root(); item; item = tree.nextSibling(item))
            if (!tree.isExpanded(item) && tree.hasChildren(item)) tree.clickButton(item);
        const QImage image = paneWidget().grab().toImage();
        const QPoint origin = paneWidget().widgetRect(tree).topLeft();
        const ui::Color bg = tree.backgroundColor();
        // The tree must not change between the grab and this second painting, or the calls would
        // not belong to the picture.
        const auto calls = drawnCalls(tree);
        ASSERT_FALSE(calls.empty());
        int lastRowBottom = 0;
        for (const Call& call : calls) {
            SCOPED_TRACE(call.kind + " " + call.what);
            QRect area;
            if (call.kind == "text") {
                // A text's area is as wide as the text measures and as high as one row.
                const ui::Size size = ui::measureText(pane().fonts.regular8, call.what);
                area = QRect(origin + QPoint(call.x, call.y), QSize(size.cx, tree.itemHeight()));
            } else {
                area = QRect(origin + QPoint(call.x, call.y), QSize(12, 12));
            }
            lastRowBottom = std::max(lastRowBottom, area.bottom());
            // More than 3 differing pixels are asked for, so a stray dot does not pass for a text
            // or a picture.
            EXPECT_GT(inkIn(image, area, QColor(bg.r, bg.g, bg.b)), 3)
                << "nothing drawn at " << call.x << "," << call.y;
        }
        // Below the last item the tree is bare.
        const QRect below(origin.x() + 20, lastRowBottom + 4, tree.rect().width() - 40, 30);
        // Catches the opposite mistake: something painted in the widget that the recorder did not
        // see.
        EXPECT_EQ(inkIn(image, below, QColor(bg.r, bg.g, bg.b)), 0);
    }
}

}  // namespace
