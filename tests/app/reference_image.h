#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

// Renderings compared with committed reference pictures in tests/app/reference,
// with a tolerance for antialiasing. After a deliberate change of the look,
// delete a reference: the next run writes it anew (and fails once). A
// mismatch leaves the rendering in the temporary folder.
namespace reference {

constexpr int kChannelTolerance = 48;
constexpr double kPixelShareTolerance = 0.005;

inline double differingShare(const QImage& a, const QImage& b) {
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

// Compares the rendering with reference/NAME.png.
inline void expectMatches(const QImage& image, const QString& name) {
    const QImage rendered = image.convertToFormat(QImage::Format_RGB32);
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    const QString path = here.filePath("reference/" + name + ".png");
    if (!QFileInfo::exists(path)) {
        ASSERT_TRUE(rendered.save(path));
        ADD_FAILURE() << "wrote the missing reference " << path.toStdString();
        return;
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rendered.size(), expected.size()) << name.toStdString();
    const double share = differingShare(rendered, expected);
    if (share > kPixelShareTolerance) rendered.save(QDir::temp().filePath(name + "_actual.png"));
    EXPECT_LE(share, kPixelShareTolerance) << "the rendering differs from " << path.toStdString();
}

}  // namespace reference
