/*
 * Shows the active sheet and turns mouse and keyboard input into selections, edits and scrolling
 * in the host application. It keeps no copy of the cells or the selection: layout() is computed
 * anew from the sheet and the window's scroll position, and painting and hit testing both use it,
 * so they agree. Selections and edits go through the excel interfaces; an excel::Error from them
 * becomes the failed signal, and changed follows in either case. Cells are passed around as a
 * QPoint with the column in x and the row in y, counted from 1.
 */
#include "app/sheet_grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "app/comment_note.h"
#include "app/drawing_painter.h"
#include "app/sheet_painter.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/address.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace app {
namespace {

constexpr QColor kHeaderFace(240, 240, 240);
constexpr QColor kHeaderLine(190, 190, 190);
// Partly transparent, because the selection is painted over the cells and their text has to show
// through.
constexpr QColor kSelection(198, 219, 245, 140);
constexpr QColor kActiveFrame(33, 115, 70);
constexpr QColor kFrozenLine(120, 120, 120);

// Takes the row first, unlike the QPoint cells: row 5, column 3 gives "C5".
std::string cellAddress(int row, int column) {
    return spreadsheet::columnLetters(column) + std::to_string(row);
}

}  // namespace

SheetGrid::SheetGrid(spreadsheet::Application& application, QWidget* parent)
    : QWidget(parent),
      application_(application),
      editor_(new QLineEdit(this)),
      note_(new CommentNote(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(300, 200);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent() could
    // not show comments or the link cursor.
    setMouseTracking(true);
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    note_->hide();
    connect(editor_, &QLineEdit::returnPressed, this, [this] { finishEdit(true); });
}

SheetGrid::~SheetGrid() = default;

excel::WorksheetPtr SheetGrid::activeWorksheet() const {
    return std::dynamic_pointer_cast<excel::Worksheet>(application_.activeSheet());
}

excel::WindowPtr SheetGrid::activeWindow() const { return application_.activeWindow(); }

// Null when there is no active sheet and when the active one is not a worksheet, such as a chart
// sheet. paintEvent() uses this to tell the two kinds apart.
const spreadsheet::model::Sheet* SheetGrid::activeModel() const {
    auto sheet = std::dynamic_pointer_cast<spreadsheet::Worksheet>(application_.activeSheet());
    return sheet ? &sheet->model() : nullptr;
}

const spreadsheet::model::Workbook* SheetGrid::activeBookModel() const {
    auto book = std::dynamic_pointer_cast<spreadsheet::Workbook>(application_.activeWorkbook());
    return book ? &book->model() : nullptr;
}

// Empty without a window or a worksheet. Each call reads the scroll position again, so after
// setScrollRow() the next cellRect() already gives the new place; ensureVisible() relies on that.
std::optional<SheetLayout> SheetGrid::layout() const {
    auto window = activeWindow();
    const auto* sheet = activeModel();
    if (!window || !sheet) return std::nullopt;
    return SheetLayout(*sheet, window->scrollRow(), window->scrollColumn(), size(),
                       QSize(rowHeaderWidth, columnHeaderHeight));
}

bool SheetGrid::isEditing() const { return editor_->isVisible(); }

int SheetGrid::visibleRows() const {
    auto current = layout();
    if (!current) return 1;
    // The rows wholly in view after the frozen ones.
    int rows = 0;
    // A row cut off at the bottom is not counted, so Page Down does not jump over it. At height
    // 100, rows 30 high starting at 20, 50 and 80 count as 2, since the third ends at 110. The
    // minimum of 1 below keeps Page Down moving in a very low window.
    for (const auto& row : current->rows())
        if (row.index >= current->firstScrolledRow() && row.start + row.size <= height()) ++rows;
    return std::max(1, rows);
}

QRect SheetGrid::cellRect(int row, int column) const {
    auto current = layout();
    return current ? current->cellRect(row, column) : QRect();
}

std::optional<QPoint> SheetGrid::cellAt(QPoint pt) const {
    auto current = layout();
    return current ? current->cellAt(pt) : std::nullopt;
}

void SheetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    auto window = activeWindow();
    if (!window) return;
    const auto* sheet = activeModel();
    const auto* book = activeBookModel();
    if (!sheet || !book) {
        // A chart sheet is its chart, as large as the window.
        if (auto chartSheet =
                std::dynamic_pointer_cast<spreadsheet::ChartSheet>(application_.activeSheet()))
            painter.drawPixmap(0, 0, drawings_.chart(chartSheet->model().chart, size()));
        return;
    }
    // The layout has a value here, as the window and the sheet were checked above. The painting
    // order sets what covers what: the selection lies over the cells, the drawings over both, and
    // the headers come last to cover whatever reaches into their strips.
    const SheetLayout current = *layout();
    SheetPainter(painter, *book, *sheet, current, size()).paint();
    paintSelection(painter, current);
    paintDrawings(painter, *sheet, current,
                  QRect(QPoint(rowHeaderWidth, columnHeaderHeight), size()), drawings_);
    paintHeaders(painter, current);
}

void SheetGrid::paintSelection(QPainter& painter, const SheetLayout& current) {
    auto window = activeWindow();
    const auto* sheet = activeModel();
    // The active cell is framed, as a whole when it lies in a merged area, and never shaded:
    // its text stays as readable as the other cells'.
    QRect activeBox;
    if (auto active = window->activeCell()) {
        spreadsheet::Rect cells = spreadsheet::Rect::cell(active->row(), active->column());
        for (const spreadsheet::Rect& merged : sheet->merged)
            if (merged.contains(cells.top, cells.left)) cells = merged;
        activeBox = current.areaRect(cells);
    }
    painter.save();
    // The area has the widget's full size but starts at the inner corner of the headers, so it
    // reaches past the right and bottom edges, where the widget cuts it off.
    const QRect cellArea(QPoint(rowHeaderWidth, columnHeaderHeight), size());
    // Taking the active box out of the clip keeps it unshaded. When there is no active cell the
    // box is empty and nothing is taken out.
    painter.setClipRegion(QRegion(cellArea).subtracted(QRegion(activeBox)));
    if (auto selection = window->selection()) {
        auto areas = selection->areas();
        for (int i = 1; i <= areas->count(); ++i) {
            auto area = areas->item(i);
            // The bottom and right of a Rect are inclusive: an area from row 3 with 4 rows ends at
            // 3 + 4 - 1 = 6.
            const spreadsheet::Rect cells{
                area->row(), area->column(),
                area->row() + static_cast<int>(area->rows()->count()) - 1,
                area->column() + static_cast<int>(area->columns()->count()) - 1};
            painter.fillRect(current.areaRect(cells), kSelection);
        }
    }
    if (!activeBox.isNull()) {
        // The clip used for shading leaves out the active box, so it is replaced before the frame
        // is drawn there.
        painter.setClipRect(cellArea);
        painter.setPen(QPen(kActiveFrame, 2));
        // The pen is 2 wide and spreads to both sides of its line; moving the line in by one keeps
        // the frame inside the cell.
        painter.drawRect(activeBox.adjusted(1, 1, -1, -1));
    }
    painter.restore();
}

void SheetGrid::paintHeaders(QPainter& painter, const SheetLayout& current) {
    painter.fillRect(QRect(0, 0, width(), columnHeaderHeight), kHeaderFace);
    painter.fillRect(QRect(0, 0, rowHeaderWidth, height()), kHeaderFace);
    painter.setPen(kHeaderLine);
    painter.drawLine(0, columnHeaderHeight - 1, width(), columnHeaderHeight - 1);
    painter.drawLine(rowHeaderWidth - 1, 0, rowHeaderWidth - 1, height());
    painter.setPen(Qt::darkGray);
    for (const auto& column : current.columns()) {
        const QRect box(column.start, 0, column.size, columnHeaderHeight);
        painter.setPen(kHeaderLine);
        // QRect::right() is the last pixel inside the box, so the line belongs to this column and
        // not to the next.
        painter.drawLine(box.right(), 0, box.right(), columnHeaderHeight - 1);
        painter.setPen(Qt::darkGray);
        painter.drawText(box, Qt::AlignCenter,
                         QString::fromStdString(spreadsheet::columnLetters(column.index)));
    }
    for (const auto& row : current.rows()) {
        const QRect box(0, row.start, rowHeaderWidth, row.size);
        painter.setPen(kHeaderLine);
        painter.drawLine(0, box.bottom(), rowHeaderWidth - 1, box.bottom());
        painter.setPen(Qt::darkGray);
        painter.drawText(box, Qt::AlignCenter, QString::number(row.index));
    }
    // Frozen panes end in a darker line.
    painter.setPen(kFrozenLine);
    const auto* sheet = activeModel();
    if (sheet && sheet->frozenColumns > 0)
        painter.drawLine(current.frozenRight() - 1, 0, current.frozenRight() - 1, height());
    if (sheet && sheet->frozenRows > 0)
        painter.drawLine(0, current.frozenBottom() - 1, width(), current.frozenBottom() - 1);
}

// Selects the block between two cells, whichever corner the drag began in. From column 3, row 5 to
// column 2, row 2 it selects B2:C5 and then activates C5.
void SheetGrid::selectCells(QPoint from, QPoint to) {
    auto sheet = activeWorksheet();
    if (!sheet) return;
    const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const QPoint bottomRight(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
    const std::string first = cellAddress(topLeft.y(), topLeft.x());
    const std::string last = cellAddress(bottomRight.y(), bottomRight.x());
    try {
        sheet->range(topLeft == bottomRight ? first : first + ":" + last)->select();
        // The active cell stays where the drag started, as in the application.
        if (from != to) sheet->range(cellAddress(from.y(), from.x()))->activate();
    } catch (const excel::Error& error) {
        emit failed(QString::fromStdString(error.what()));
    }
    // Sent after a failure too, since the selection may already have moved when activate() throws.
    emit changed();
    update();
}

// Links that belong to a shape do not count. A link's range may span several cells, and each of
// them is a link cell.
bool SheetGrid::isLinkCell(QPoint cell) const {
    const auto* sheet = activeModel();
    if (!sheet) return false;
    return std::any_of(sheet->hyperlinks.begin(), sheet->hyperlinks.end(), [&](const auto& link) {
        return !link->shape && link->range.contains(cell.y(), cell.x());
    });
}

void SheetGrid::mousePressEvent(QMouseEvent* event) {
    // A press with any button, even outside the cells, keeps the text being edited. This comes
    // first, so that the text is stored before the selection moves.
    if (isEditing()) finishEdit(true);
    auto cell = cellAt(event->position().toPoint());
    if (!cell || event->button() != Qt::LeftButton) return;
    anchor_ = *cell;
    pressedCell_ = isLinkCell(*cell) ? cell : std::nullopt;
    selectCells(anchor_, anchor_);
}

void SheetGrid::mouseMoveEvent(QMouseEvent* event) {
    auto cell = cellAt(event->position().toPoint());
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        showCommentAt(cell);
        setCursor(cell && isLinkCell(*cell) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (!cell) return;
    // Once the drag leaves the link cell the press is forgotten, so going out and back in does not
    // follow the link; it only selects.
    if (pressedCell_ && *cell != *pressedCell_) pressedCell_.reset();
    selectCells(anchor_, *cell);
}

void SheetGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    auto cell = cellAt(event->position().toPoint());
    // The remembered press is cleared whatever the outcome. It holds a value when the comparison
    // below succeeds, so `cell` holds one as well and can be dereferenced.
    const auto pressed = std::exchange(pressedCell_, std::nullopt);
    if (pressed && cell == pressed) emit hyperlinkClicked(cell->y(), cell->x());
}

void SheetGrid::leaveEvent(QEvent*) { note_->hide(); }

// The note is hidden when the pointer is on no cell or on one without a comment. Otherwise it goes
// 8 pixels to the right of the cell, in global coordinates.
void SheetGrid::showCommentAt(std::optional<QPoint> cell) {
    const auto* sheet = activeModel();
    if (!sheet || !cell) return note_->hide();
    for (const auto& comment : sheet->comments) {
        if (comment->cell.row != cell->y() || comment->cell.column != cell->x()) continue;
        const QRect box = cellRect(cell->y(), cell->x());
        note_->showNote(QString::fromStdString(comment->author),
                        QString::fromStdString(comment->text),
                        mapToGlobal(QPoint(box.right() + 8, box.top())));
        return;
    }
    note_->hide();
}

void SheetGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the double click has already made this cell the active one, which is the
    // cell beginEdit() opens.
    if (cellAt(event->position().toPoint())) beginEdit({}, true);
}

// Opens the editor over the active cell, with its present formula if keepFormula is set and with
// initialText otherwise. Typing "7" on a cell thus starts from "7" and drops the old content,
// while F2 goes on with it.
void SheetGrid::beginEdit(const QString& initialText, bool keepFormula) {
    auto window = activeWindow();
    auto active = window ? window->activeCell() : nullptr;
    if (!active || !activeModel()) return;
    // Remembered for finishEdit(), which writes to this cell even if another one has become active
    // in the meantime.
    editCell_ = QPoint(active->column(), active->row());
    editor_->setGeometry(cellRect(editCell_.y(), editCell_.x()).adjusted(2, 2, -2, -2));
    editor_->setText(keepFormula ? QString::fromStdString(active->formula()) : initialText);
    editor_->show();
    editor_->setFocus();
    emit editingChanged(true);
}

// Closes the editor and, if `keep` is set, stores its text as the cell's formula. Being visible is
// what counts as editing, so hiding the editor first makes a nested or second call return at once.
// editingChanged(false) is sent before the write, so listeners know the edit has ended when the
// cell changes.
void SheetGrid::finishEdit(bool keep) {
    if (!isEditing()) return;
    const QString text = editor_->text();
    editor_->hide();
    setFocus();
    emit editingChanged(false);
    if (keep) {
        auto sheet = activeWorksheet();
        try {
            if (sheet)
                sheet->range(cellAddress(editCell_.y(), editCell_.x()))
                    ->setFormula(text.toStdString());
        } catch (const excel::Error& error) {
            emit failed(QString::fromStdString(error.what()));
        }
    }
    emit changed();
    update();
}

// Scrolls no further than needed to show the cell. Frozen rows and columns are in view anyway and
// are left alone.
void SheetGrid::ensureVisible(QPoint cell) {
    auto window = activeWindow();
    const auto* sheet = activeModel();
    if (!window || !sheet) return;
    if (cell.y() > sheet->frozenRows) {
        if (cell.y() < window->scrollRow()) window->setScrollRow(cell.y());
        // Scrolls one row at a time, because rows differ in height, and measures again after each
        // step. With cells starting at 20, rows 30 high and a height of 100, row 3 ends at 109;
        // one step brings that to 79 and the loop stops. It also ends when the cell's row is the
        // first one, so a row taller than the view shows its top.
        while (window->scrollRow() < cell.y()) {
            const QRect box = cellRect(cell.y(), cell.x());
            if (box.bottom() < height()) break;
            window->setScrollRow(window->scrollRow() + 1);
        }
    }
    if (cell.x() > sheet->frozenColumns) {
        if (cell.x() < window->scrollColumn()) window->setScrollColumn(cell.x());
        while (window->scrollColumn() < cell.x()) {
            const QRect box = cellRect(cell.y(), cell.x());
            if (box.right() < width()) break;
            window->setScrollColumn(window->scrollColumn() + 1);
        }
    }
}

void SheetGrid::moveActiveCell(int rowStep, int columnStep) {
    auto window = activeWindow();
    auto active = window ? window->activeCell() : nullptr;
    if (!active) return;
    // At the edge of the sheet the step is cut short: Up in row 1 gives 0, which becomes 1, and
    // the same cell is selected again.
    const QPoint cell(std::clamp(active->column() + columnStep, 1, spreadsheet::maxColumns),
                      std::clamp(active->row() + rowStep, 1, spreadsheet::maxRows));
    selectCells(cell, cell);
    ensureVisible(cell);
    update();
}

void SheetGrid::keyPressEvent(QKeyEvent* event) {
    // Keys that the line edit does not use are passed on to this widget. They are dropped here, so
    // that the active cell does not move away under the open editor.
    if (isEditing()) {
        if (event->key() == Qt::Key_Escape) finishEdit(false);
        return;
    }
    switch (event->key()) {
        case Qt::Key_F2:
            return beginEdit({}, true);
        case Qt::Key_Up:
            return moveActiveCell(-1, 0);
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return moveActiveCell(1, 0);
        case Qt::Key_Left:
            return moveActiveCell(0, -1);
        case Qt::Key_Right:
        case Qt::Key_Tab:
            return moveActiveCell(0, 1);
        case Qt::Key_PageDown:
            return moveActiveCell(visibleRows(), 0);
        case Qt::Key_PageUp:
            return moveActiveCell(-visibleRows(), 0);
        default:
            break;
    }
    // A printable character starts an edit that replaces the cell's content. Chords with Ctrl or
    // Alt are left to the base class, while Shift is allowed for capitals.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return beginEdit(text, false);
    QWidget::keyPressEvent(event);
}

bool SheetGrid::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the editor drops the text; the line edit would keep it.
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishEdit(false);
        // True ends the event here, so neither the line edit nor keyPressEvent() gets the same
        // Escape again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SheetGrid::scrollBy(int rows, int columns) {
    auto window = activeWindow();
    if (!window) return;
    // Clamped to the sheet: from row 2, scrolling by -3 gives -1 and so row 1.
    window->setScrollRow(std::clamp(window->scrollRow() + rows, 1, spreadsheet::maxRows));
    window->setScrollColumn(
        std::clamp(window->scrollColumn() + columns, 1, spreadsheet::maxColumns));
    emit changed();
    update();
}

void SheetGrid::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel, positive when turned away from the user. One
    // such notch gives scrollBy(-3, 0), three rows up, or three columns to the left with Shift.
    const int notches = event->angleDelta().y() / 120;
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        scrollBy(0, -notches * 3);
    else
        scrollBy(-notches * 3, 0);
}

}  // namespace app
