/*
 * Carries drawing calls over to a QPainter and measures text for layout. Both sides build their
 * fonts through qtFont, so measured widths agree with what is drawn. The base canvas holds the
 * font description, colours and background mode, and the painter's font has to be set again
 * whenever that description changes.
 */
#include "app/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/bitmap_store.h"
#include "platform/ui/recording_canvas.h"

namespace app {
namespace {

QColor qtColor(ui::Color color) { return QColor(color.r, color.g, color.b); }

QString qtText(std::string_view text) {
    // The size is passed along because a string_view need not end in a zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont qtFont(const ui::FontDesc& font) {
    const bool verdana = font.face.starts_with("Verdana");
    QFont qt(verdana ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Sans"));
    // A negative height is the wanted pixel size with its sign turned: -13 gives 13. Zero and
    // positive heights become 1, as Qt accepts only sizes above zero.
    qt.setPixelSize(std::max(1, -font.pixelHeight()));
    // Either sign is enough: a face named "Arial Bold" is bold even at weight 400.
    qt.setBold(font.face.ends_with(" Bold") || font.weight >= 600);
    qt.setUnderline(font.underline);
    // Unhinted outlines give the same pixels on every machine with these fonts.
    qt.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from taking missing characters out of other installed fonts, which would differ
    // between machines.
    qt.setStyleStrategy(QFont::NoFontMerging);
    return qt;
}

ui::Size QtTextMeasure::measure(const ui::FontDesc& font, std::string_view text) const {
    const QFontMetrics metrics(qtFont(font));
    // The height is the font's, not the text's, so an empty text still measures one line high.
    return {metrics.horizontalAdvance(qtText(text)), metrics.height()};
}

QtCanvas::QtCanvas(QPainter& painter, BitmapStore& bitmaps) : painter_(painter), bitmaps_(bitmaps) {
    applyFont();
}

void QtCanvas::selectFont(const ui::FontDesc& font) {
    // The base class must store the font first, because applyFont reads it back through font().
    Canvas::selectFont(font);
    applyFont();
}

void QtCanvas::resetState(const ui::FontDesc& font, ui::Color text, ui::Color background,
                          bool transparent) {
    Canvas::resetState(font, text, background, transparent);
    applyFont();
}

void QtCanvas::applyFont() { painter_.setFont(qtFont(font())); }

void QtCanvas::textOut(int x, int y, std::string_view text) {
    const QString qt = qtText(text);
    const QFontMetrics metrics(painter_.font());
    // An opaque background is filled before the text, just as wide as the text advances and one
    // line high.
    if (!transparentBackground()) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(qt), metrics.height()),
                          qtColor(backgroundColor()));
    }
    painter_.setPen(qtColor(textColor()));
    // y is the top of the text, but Qt draws from the baseline: with y 10 and ascent 12 the
    // baseline is 22.
    painter_.drawText(QPoint(x, y + metrics.ascent()), qt);
}

ui::Size QtCanvas::textExtent(std::string_view text) {
    const QFontMetrics metrics(painter_.font());
    return {metrics.horizontalAdvance(qtText(text)), metrics.height()};
}

void QtCanvas::drawBitmap(int resourceId, int x, int y, int width, int height,
                          std::optional<ui::Color> transparent) {
    const QPixmap& pixmap = bitmaps_.pixmap(resourceId, transparent);
    if (pixmap.isNull()) return;
    // The pixmap is stretched or shrunk to the given size.
    painter_.drawPixmap(QRect(x, y, width, height), pixmap);
}

void QtCanvas::fillRect(const ui::Rect& r, ui::Color color) {
    painter_.fillRect(QRect(r.left, r.top, r.width(), r.height()), qtColor(color));
}

int QtCanvas::drawTextWrapped(const ui::Rect& r, std::string_view text) {
    // Lines break where the real font fills them, so that no word is cut off at the right;
    // the layout takes the height from here.
    const int lineHeight = ui::measureText(font(), "").cy;
    const QFontMetrics metrics(painter_.font());
    const auto lines = ui::wrapText(
        [&metrics](std::string_view line) { return metrics.horizontalAdvance(qtText(line)); },
        r.width(), text);
    painter_.save();
    painter_.setClipRect(QRect(r.left, r.top, r.width(), r.height()), Qt::IntersectClip);
    painter_.setPen(qtColor(textColor()));
    int y = r.top;
    for (const std::string& line : lines) {
        painter_.drawText(QPoint(r.left, y + metrics.ascent()), qtText(line));
        y += lineHeight;
    }
    painter_.restore();
    // Counts lines the clip cut off as well: three lines of 15 return 45 even in a rectangle 30
    // high, so the caller learns the height the text needs.
    return static_cast<int>(lines.size()) * lineHeight;
}

}  // namespace app
