/*
 * Draws the cells in view in layers, each over the one before: gridlines, fills, texts, borders,
 * comment markers. The constructor works out the cell area and collects merged areas and hyperlink
 * ranges, which the later steps look up by cell. A merged area is filled and written once, with
 * the look of its top left cell, and its other cells are passed over in those steps. Book, sheet,
 * layout and painter are held by reference and must outlive this object.
 */
#include "app/sheet_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "app/cell_look.h"
#include "app/rich_text.h"
#include "spreadsheet/calc/displayed_text.h"

namespace app {
namespace {

namespace model = spreadsheet::model;

constexpr QColor kGridLine(218, 220, 224);
constexpr QColor kLinkText(5, 99, 193);
constexpr QColor kCommentMarker(220, 0, 0);
constexpr int kTextPadding = 2;
constexpr int kBottomPadding = 3;
// Pixels for each step of a cell's indent: an indent of 2 moves the text in by 18.
constexpr int kIndentPixels = 9;
constexpr int kCommentMarkerSize = 6;

// Lines without a case of their own, thin and double among them, keep the solid pen one pixel
// wide. The square cap carries a line past its end points, so that wide edges meet at the corners.
QPen borderPen(const model::BorderEdge& edge) {
    QPen pen(qtColor(edge.color));
    pen.setCapStyle(Qt::SquareCap);
    switch (edge.line) {
        case model::BorderLine::medium:
            pen.setWidth(2);
            break;
        case model::BorderLine::thick:
            pen.setWidth(3);
            break;
        case model::BorderLine::dashed:
            pen.setStyle(Qt::DashLine);
            break;
        case model::BorderLine::dotted:
        case model::BorderLine::hair:
            pen.setStyle(Qt::DotLine);
            break;
        default:
            break;
    }
    return pen;
}

// The inward argument is a step of one pixel towards the cell's middle. For a left edge it is {1,
// 0}, so the second line of a double border lies at x + 2 and leaves x + 1 blank.
void drawEdge(QPainter& painter, const model::BorderEdge& edge, QPoint from, QPoint to,
              QPoint inward) {
    if (edge.line == model::BorderLine::none) return;
    painter.setPen(borderPen(edge));
    painter.drawLine(from, to);
    // A double line is two thin ones a pixel apart.
    if (edge.line == model::BorderLine::doubled)
        painter.drawLine(from + 2 * inward, to + 2 * inward);
}

Qt::Alignment verticalFlag(model::VerticalAlign vertical) {
    switch (vertical) {
        case model::VerticalAlign::top:
            return Qt::AlignTop;
        case model::VerticalAlign::center:
            return Qt::AlignVCenter;
        default:
            return Qt::AlignBottom;
    }
}

}  // namespace

SheetPainter::SheetPainter(QPainter& painter, const model::Workbook& book,
                           const model::Sheet& sheet, const SheetLayout& layout, QSize widget)
    : painter_(painter), book_(book), sheet_(sheet), layout_(layout) {
    const int left = layout.columns().empty() ? widget.width() : layout.columns().front().start;
    const int top = layout.rows().empty() ? widget.height() : layout.rows().front().start;
    // QRect takes its bottom right corner as inclusive, hence the - 1. With no column in view,
    // left equals the widget's width and the area comes out with a width of 0.
    cells_ = QRect(QPoint(left, top), QPoint(widget.width() - 1, widget.height() - 1));
    // The calls of back() below need a line on both axes.
    if (layout.columns().empty() || layout.rows().empty()) return;
    const spreadsheet::Rect frozen{1, 1, std::max(1, sheet.frozenRows),
                                   std::max(1, sheet.frozenColumns)};
    const spreadsheet::Rect scrolled{layout.firstScrolledRow(), layout.firstScrolledColumn(),
                                     layout.rows().back().index, layout.columns().back().index};
    for (const spreadsheet::Rect& area : sheet.merged)
        if (area.intersects(scrolled) || area.intersects(frozen))
            merges_.push_back({area, layout.areaRect(area)});
    // A hyperlink on a shape is left out, so that its range does not turn cell text into a link.
    for (const auto& link : sheet.hyperlinks)
        if (!link->shape) links_.push_back(link->range);
}

// The pointer leads into merges_, which is filled in the constructor and not changed afterwards,
// so it stays valid while painting.
const SheetPainter::Merge* SheetPainter::mergeAt(int row, int column) const {
    for (const Merge& merge : merges_)
        if (merge.area.contains(row, column)) return &merge;
    return nullptr;
}

// A cell stored without a value, for its format say, counts as empty and lets text spill over it.
// A cell of a merged area does not, even when blank, so a spill stops there.
bool SheetPainter::isEmpty(int row, int column) const {
    const auto* cell = sheet_.cells.find(row, column);
    return (!cell || sheet_.cells.value(*cell).isEmpty()) && !mergeAt(row, column);
}

bool SheetPainter::isLink(int row, int column) const {
    for (const spreadsheet::Rect& link : links_)
        if (link.contains(row, column)) return true;
    return false;
}

void SheetPainter::paint() {
    painter_.save();
    // Keeps the drawing off the headers. The save and restore around it give the caller its own
    // clip, pen and brush back.
    painter_.setClipRect(cells_);
    paintGridlines();
    paintFills();
    paintTexts();
    paintBorders();
    paintCommentMarkers();
    painter_.restore();
}

void SheetPainter::paintGridlines() {
    painter_.setPen(kGridLine);
    for (const auto& column : layout_.columns()) {
        // The gridline is the last pixel of the column itself: a start of 46 and a size of 64 put
        // it at 109. A fill covers the whole cell, so it hides this line.
        const int x = column.start + column.size - 1;
        painter_.drawLine(x, cells_.top(), x, cells_.bottom());
    }
    for (const auto& row : layout_.rows()) {
        const int y = row.start + row.size - 1;
        painter_.drawLine(cells_.left(), y, cells_.right(), y);
    }
}

void SheetPainter::paintFills() {
    for (const auto& row : layout_.rows()) {
        for (const auto& column : layout_.columns()) {
            if (mergeAt(row.index, column.index)) continue;
            const CellLook look = lookOf(book_, sheet_, row.index, column.index);
            if (look.fill)
                painter_.fillRect(QRect(column.start, row.start, column.size, row.size),
                                  *look.fill);
        }
    }
    // A merged area is one cell: no gridlines inside it.
    for (const Merge& merge : merges_) {
        // Without a fill, the white stops one pixel short on the right and at the bottom, which
        // leaves the area's outer gridlines standing.
        const CellLook look = lookOf(book_, sheet_, merge.area.top, merge.area.left);
        if (look.fill)
            painter_.fillRect(merge.rect, *look.fill);
        else
            painter_.fillRect(merge.rect.adjusted(0, 0, -1, -1), Qt::white);
    }
}

void SheetPainter::paintBorders() {
    for (const auto& row : layout_.rows()) {
        for (const auto& column : layout_.columns()) {
            // Cells of a merged area are not skipped here, unlike in the fills: each is asked for
            // its own edges, so the far sides can come from the cells that lie there.
            const CellLook look = lookOf(book_, sheet_, row.index, column.index);
            const QRect r(column.start - 1, row.start - 1, column.size, row.size);
            drawEdge(painter_, look.left, r.topLeft(), r.bottomLeft(), {1, 0});
            drawEdge(painter_, look.right, r.topRight(), r.bottomRight(), {-1, 0});
            drawEdge(painter_, look.top, r.topLeft(), r.topRight(), {0, 1});
            drawEdge(painter_, look.bottom, r.bottomLeft(), r.bottomRight(), {0, -1});
        }
    }
}

void SheetPainter::paintTexts() {
    const auto& columns = layout_.columns();
    for (const auto& row : layout_.rows()) {
        // The slot is the column's place in the layout's list, not its number; paintText walks
        // from it to the neighbours when text spills.
        for (std::size_t slot = 0; slot < columns.size(); ++slot) {
            const auto& column = columns[slot];
            if (mergeAt(row.index, column.index)) continue;
            paintText(row.index, column.index,
                      QRect(column.start, row.start, column.size, row.size), slot, false);
        }
    }
    for (const Merge& merge : merges_)
        paintText(merge.area.top, merge.area.left, merge.rect, 0, true);
}

void SheetPainter::paintText(int row, int column, const QRect& cell, std::size_t columnSlot,
                             bool merged) {
    const auto* stored = sheet_.cells.find(row, column);
    if (!stored) return;
    const excel::Variant value = sheet_.cells.value(*stored);
    if (value.isEmpty()) return;
    // What the cell shows: its value in its number format.
    QString text =
        QString::fromStdString(spreadsheet::calc::displayedText(book_, sheet_, row, column).text);
    const CellLook look = lookOf(book_, sheet_, row, column);
    QFont font = look.font;
    QColor color = look.text;
    if (isLink(row, column)) {
        font.setUnderline(true);
        color = kLinkText;
    }
    using H = model::HorizontalAlign;
    H horizontal = look.horizontal;
    // General alignment depends on the value: numbers go right, text left and anything else to the
    // center.
    if (horizontal == H::general)
        horizontal = value.isNumber() ? H::right : value.isText() ? H::left : H::center;
    const QFontMetrics metrics(font);
    // The indent narrows the box on the side the text is aligned to; centered text gets none.
    const int indent = look.indent * kIndentPixels;
    // Text stands clear of the cell's bottom edge, where its border and gridline are drawn.
    QRect box =
        cell.adjusted(kTextPadding + (horizontal == H::left ? indent : 0), 1,
                      -kTextPadding - (horizontal == H::right ? indent : 0), -kBottomPadding);
    QRect clip = cell;
    int flags = int(verticalFlag(look.vertical));
    flags |= horizontal == H::right    ? Qt::AlignRight
             : horizontal == H::center ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    // Wrapped text keeps to its own cell and skips the width test below.
    const bool wrap = look.wrapText || horizontal == H::justify;
    if (wrap) {
        flags |= Qt::TextWordWrap;
    } else if (metrics.horizontalAdvance(text) > box.width()) {
        if (value.isNumber()) {
            // A number never shows in part: the cell fills with #.
            const int hashes =
                std::max(1, box.width() / std::max(1, metrics.horizontalAdvance('#')));
            // A box of 60 pixels and a # of 7 give 8 of them. The inner max avoids a division by
            // zero, the outer one keeps at least one # in a very narrow cell.
            text = QString(hashes, '#');
        } else if (!merged) {
            // Text spills over empty neighbours in the direction it is aligned.
            const auto& columns = layout_.columns();
            // For a text of 100 pixels in a cell of 64, needed is 104. Left or right alignment
            // then lacks 40 pixels on one side, while centered text lacks 20 on each, with odd
            // amounts rounded up.
            const int needed = metrics.horizontalAdvance(text) + 2 * kTextPadding;
            const bool right = horizontal == H::left || horizontal == H::center;
            const bool left = horizontal == H::right || horizontal == H::center;
            const int share =
                horizontal == H::center ? (needed - cell.width() + 1) / 2 : needed - cell.width();
            std::size_t first = columnSlot, last = columnSlot;
            int grownRight = 0, grownLeft = 0;
            // Whole columns are added until the share is reached: a share of 40 takes one
            // neighbour of 64. The index test ends the spill where column numbers jump, as from
            // the frozen part to the scrolled one, since cells side by side on screen are not
            // neighbours there.
            while (right && last + 1 < columns.size() && grownRight < share &&
                   columns[last + 1].index == columns[last].index + 1 &&
                   isEmpty(row, columns[last + 1].index))
                grownRight += columns[++last].size;
            while (left && first > 0 && grownLeft < share &&
                   columns[first - 1].index == columns[first].index - 1 &&
                   isEmpty(row, columns[first - 1].index))
                grownLeft += columns[--first].size;
            clip = cell.adjusted(-grownLeft, 0, grownRight, 0);
            box = box.adjusted(-grownLeft, 0, grownRight, 0);
            // The spilled text stands on clean paper: no gridline between two unfilled cells.
            for (std::size_t s = first; s < last; ++s) {
                if (lookOf(book_, sheet_, row, columns[s].index).fill ||
                    lookOf(book_, sheet_, row, columns[s + 1].index).fill)
                    continue;
                // This is the gridline pixel of column s. The white strip is one pixel shorter
                // than the cell, so the horizontal gridline below it stays unbroken.
                const int x = columns[s].start + columns[s].size - 1;
                painter_.fillRect(QRect(x, cell.top(), 1, cell.height() - 1), Qt::white);
            }
        }
    }
    painter_.save();
    // This clip replaces the one set in paint(), so it has to be cut to cells_ again; otherwise
    // the text of a merged area partly scrolled out could run over the headers.
    painter_.setClipRect(clip.intersected(cells_));
    painter_.setFont(font);
    painter_.setPen(color);
    if (look.runs.empty())
        painter_.drawText(box, flags, text);
    else
        drawRichText(painter_, box, flags, text, look, color);
    painter_.restore();
}

void SheetPainter::paintCommentMarkers() {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(kCommentMarker);
    for (const auto& comment : sheet_.comments) {
        const Merge* merge = mergeAt(comment->cell.row, comment->cell.column);
        const QRect cell =
            merge ? merge->rect : layout_.cellRect(comment->cell.row, comment->cell.column);
        // A hidden row or column has size 0. Its right() is left() - 1, so without this test the
        // marker of a hidden column would land in the corner of the column before it.
        if (!cell.intersects(cells_) || cell.width() == 0 || cell.height() == 0) continue;
        const QPoint corner(cell.right(), cell.top());
        const QPoint triangle[] = {corner - QPoint(kCommentMarkerSize, 0), corner,
                                   corner + QPoint(0, kCommentMarkerSize)};
        painter_.drawPolygon(triangle, 3);
    }
    painter_.setBrush(Qt::NoBrush);
}

}  // namespace app
