// One rendered pane per tab, compared with a committed reference picture.
// After a deliberate change of the look, delete the references: the next run
// writes them anew (and fails once). A mismatch leaves the rendering in the
// temporary folder.
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "app_fixture.h"

namespace {

constexpr int kChannelTolerance = 48;
constexpr double kPixelShareTolerance = 0.005;

QString referencePath(const std::string& tab) {
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    return here.filePath(
        QString("reference/pane_%1.png").arg(QString::fromStdString(tab).toLower()));
}

double differingShare(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > kChannelTolerance ||
                std::abs(p.green() - q.green()) > kChannelTolerance ||
                std::abs(p.blue() - q.blue()) > kChannelTolerance)
                ++differing;
        }
    }
    return double(differing) / (a.width() * a.height());
}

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
        const QImage rendered = paneWidget().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString reference = referencePath(tab);
        if (!QFileInfo::exists(reference)) {
            ASSERT_TRUE(rendered.save(reference));
            ADD_FAILURE() << "wrote the missing reference " << reference.toStdString();
            continue;
        }
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(rendered.size(), expected.size());
        const double share = differingShare(rendered, expected);
        if (share > kPixelShareTolerance)
            rendered.save(QDir::temp().filePath(
                QString("pane_%1_actual.png").arg(QString::fromStdString(tab).toLower())));
        EXPECT_LE(share, kPixelShareTolerance)
            << "the rendering differs from " << reference.toStdString();
    }
}

}  // namespace
