/*
 * Lays the text out with QTextLayout, giving each run its own font and colour, then paints it in
 * the box. The lines are stacked first because their total height decides where bottom-aligned or
 * centred text begins.
 */
#include "app/rich_text.h"

#include <QPainter>
#include <QTextLayout>

namespace app {
namespace {

// The UTF-16 position of the character at index `characters`.
int utf16Position(const QString& text, int characters) {
    // A surrogate pair is one character but two UTF-16 units: in "a", a pair and "b", index 2
    // gives position 3. An index past the end gives the text's size.
    int position = 0;
    for (int i = 0; i < characters && position < text.size(); ++i)
        position += text.at(position).isHighSurrogate() ? 2 : 1;
    return std::min(position, int(text.size()));
}

}  // namespace

void drawRichText(QPainter& painter, const QRect& box, int flags, const QString& text,
                  const CellLook& look, const QColor& color) {
    QString laidOut = text;
    // QTextLayout breaks lines at the separator, not at '\n'. One unit replaces one unit, so
    // positions measured in `text` also hold in `laidOut`.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, look.font, painter.device());
    QList<QTextLayout::FormatRange> ranges;
    for (const auto& run : look.runs) {
        QTextLayout::FormatRange range;
        range.start = utf16Position(text, run.start);
        range.length = utf16Position(text, run.start + run.length) - range.start;
        range.format.setFont(run.font);
        range.format.setForeground(run.color);
        ranges.append(range);
    }
    layout.setFormats(ranges);
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = box.top();
    // QRect::bottom() is the last row inside the box, hence the 1: top 10, height 20 and text 12
    // high give 29 + 1 - 12 = 18.
    if (flags & Qt::AlignBottom) top = box.bottom() + 1 - height;
    if (flags & Qt::AlignVCenter) top = box.top() + (box.height() - height) / 2;
    painter.setPen(color);
    layout.draw(&painter, QPointF(box.left(), top));
}

}  // namespace app
