#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "app/cell_look.h"

class QPainter;

namespace app {

// Draws a cell's text whose parts have fonts of their own (look.runs) in the
// box, aligned by flags (Qt alignment, Qt::TextWordWrap); line breaks in the
// text start new lines.
void drawRichText(QPainter& painter, const QRect& box, int flags, const QString& text,
                  const CellLook& look, const QColor& color);

}  // namespace app
