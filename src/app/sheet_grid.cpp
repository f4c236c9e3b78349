#include "app/sheet_grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/address.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

constexpr QColor kGridLine(218, 220, 224);
constexpr QColor kHeaderFace(240, 240, 240);
constexpr QColor kSelection(198, 219, 245, 140);
constexpr QColor kActiveFrame(33, 115, 70);

std::string cellAddress(int row, int column) {
    return spreadsheet::columnLetters(column) + std::to_string(row);
}

}  // namespace

SheetGrid::SheetGrid(spreadsheet::Application& application, QWidget* parent)
    : QWidget(parent), application_(application), editor_(new QLineEdit(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(300, 200);
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, [this] { finishEdit(true); });
}

excel::WorksheetPtr SheetGrid::activeWorksheet() const {
    return std::dynamic_pointer_cast<excel::Worksheet>(application_.activeSheet());
}

excel::WindowPtr SheetGrid::activeWindow() const { return application_.activeWindow(); }

bool SheetGrid::isEditing() const { return editor_->isVisible(); }

int SheetGrid::visibleRows() const {
    return std::max(1, (height() - columnHeaderHeight) / rowHeight + 1);
}

int SheetGrid::visibleColumns() const {
    return std::max(1, (width() - rowHeaderWidth) / columnWidth + 1);
}

QRect SheetGrid::cellRect(int row, int column) const {
    auto window = activeWindow();
    const int top = window ? window->scrollRow() : 1;
    const int left = window ? window->scrollColumn() : 1;
    return QRect(rowHeaderWidth + (column - left) * columnWidth,
                 columnHeaderHeight + (row - top) * rowHeight, columnWidth, rowHeight);
}

std::optional<QPoint> SheetGrid::cellAt(QPoint pt) const {
    auto window = activeWindow();
    if (!window || pt.x() < rowHeaderWidth || pt.y() < columnHeaderHeight) return std::nullopt;
    const int column = window->scrollColumn() + (pt.x() - rowHeaderWidth) / columnWidth;
    const int row = window->scrollRow() + (pt.y() - columnHeaderHeight) / rowHeight;
    if (row > spreadsheet::maxRows || column > spreadsheet::maxColumns) return std::nullopt;
    return QPoint(column, row);
}

void SheetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    auto window = activeWindow();
    auto sheet = activeWorksheet();
    if (!window) return;
    if (!sheet) {
        painter.drawText(rect(), Qt::AlignCenter,
                         "Chart sheet " + QString::fromStdString(window->activeSheet()->name()));
        return;
    }
    const int top = window->scrollRow();
    const int left = window->scrollColumn();
    const int rows = std::min(visibleRows(), spreadsheet::maxRows - top + 1);
    const int columns = std::min(visibleColumns(), spreadsheet::maxColumns - left + 1);

    // One range for the cells in view; its items are read one by one.
    auto block = sheet->range(cellAddress(top, left) + ":" +
                              cellAddress(top + rows - 1, left + columns - 1));
    painter.setPen(Qt::black);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect box = cellRect(top + r, left + c);
            auto cell = block->item(r + 1, c + 1);
            const excel::Variant value = cell->value();
            if (value.isEmpty()) continue;
            // Numbers (dates too) sit on the right; the text is what the format shows.
            const Qt::Alignment align = value.isNumber() ? Qt::AlignRight : Qt::AlignLeft;
            painter.drawText(box.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter,
                             QString::fromStdString(cell->text()));
        }
    }

    if (auto selection = window->selection()) {
        auto areas = selection->areas();
        for (int i = 1; i <= areas->count(); ++i) {
            auto area = areas->item(i);
            const QRect first = cellRect(area->row(), area->column());
            const QRect last =
                cellRect(area->row() + static_cast<int>(area->rows()->count()) - 1,
                         area->column() + static_cast<int>(area->columns()->count()) - 1);
            painter.fillRect(first.united(last), kSelection);
        }
    }

    painter.setPen(kGridLine);
    for (int r = 0; r <= rows; ++r)
        painter.drawLine(0, columnHeaderHeight + r * rowHeight, width(),
                         columnHeaderHeight + r * rowHeight);
    for (int c = 0; c <= columns; ++c)
        painter.drawLine(rowHeaderWidth + c * columnWidth, 0, rowHeaderWidth + c * columnWidth,
                         height());

    painter.fillRect(QRect(0, 0, width(), columnHeaderHeight), kHeaderFace);
    painter.fillRect(QRect(0, 0, rowHeaderWidth, height()), kHeaderFace);
    painter.setPen(Qt::darkGray);
    for (int c = 0; c < columns; ++c) {
        const QRect box(rowHeaderWidth + c * columnWidth, 0, columnWidth, columnHeaderHeight);
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter,
                         QString::fromStdString(spreadsheet::columnLetters(left + c)));
    }
    for (int r = 0; r < rows; ++r) {
        const QRect box(0, columnHeaderHeight + r * rowHeight, rowHeaderWidth, rowHeight);
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, QString::number(top + r));
    }

    if (auto active = window->activeCell()) {
        painter.setPen(QPen(kActiveFrame, 2));
        painter.drawRect(cellRect(active->row(), active->column()).adjusted(1, 1, -1, -1));
    }
}

void SheetGrid::selectCells(QPoint from, QPoint to) {
    auto sheet = activeWorksheet();
    if (!sheet) return;
    const std::string first = cellAddress(from.y(), from.x());
    const std::string last = cellAddress(to.y(), to.x());
    try {
        auto range = sheet->range(from == to ? first : first + ":" + last);
        range->select();
        // The active cell stays where the drag started, as in the application.
        if (from != to) sheet->range(first)->activate();
    } catch (const excel::Error& error) {
        emit failed(QString::fromStdString(error.what()));
    }
    emit changed();
    update();
}

void SheetGrid::mousePressEvent(QMouseEvent* event) {
    if (isEditing()) finishEdit(true);
    auto cell = cellAt(event->position().toPoint());
    if (!cell || event->button() != Qt::LeftButton) return;
    anchor_ = *cell;
    selectCells(anchor_, anchor_);
}

void SheetGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    auto cell = cellAt(event->position().toPoint());
    if (!cell) return;
    const QPoint topLeft(std::min(anchor_.x(), cell->x()), std::min(anchor_.y(), cell->y()));
    const QPoint bottomRight(std::max(anchor_.x(), cell->x()), std::max(anchor_.y(), cell->y()));
    auto sheet = activeWorksheet();
    if (!sheet) return;
    try {
        sheet
            ->range(cellAddress(topLeft.y(), topLeft.x()) + ":" +
                    cellAddress(bottomRight.y(), bottomRight.x()))
            ->select();
        sheet->range(cellAddress(anchor_.y(), anchor_.x()))->activate();
    } catch (const excel::Error& error) {
        emit failed(QString::fromStdString(error.what()));
    }
    emit changed();
    update();
}

void SheetGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (cellAt(event->position().toPoint())) beginEdit({}, true);
}

void SheetGrid::beginEdit(const QString& initialText, bool keepFormula) {
    auto window = activeWindow();
    auto active = window ? window->activeCell() : nullptr;
    if (!active) return;
    editCell_ = QPoint(active->column(), active->row());
    editor_->setGeometry(cellRect(editCell_.y(), editCell_.x()).adjusted(2, 2, -2, -2));
    editor_->setText(keepFormula ? QString::fromStdString(active->formula()) : initialText);
    editor_->show();
    editor_->setFocus();
    emit editingChanged(true);
}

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

void SheetGrid::moveActiveCell(int rowStep, int columnStep) {
    auto window = activeWindow();
    auto active = window ? window->activeCell() : nullptr;
    if (!active) return;
    const QPoint cell(std::clamp(active->column() + columnStep, 1, spreadsheet::maxColumns),
                      std::clamp(active->row() + rowStep, 1, spreadsheet::maxRows));
    selectCells(cell, cell);
    // Keep the active cell in view.
    if (cell.y() < window->scrollRow()) window->setScrollRow(cell.y());
    if (cell.y() >= window->scrollRow() + visibleRows() - 1)
        window->setScrollRow(cell.y() - visibleRows() + 2);
    if (cell.x() < window->scrollColumn()) window->setScrollColumn(cell.x());
    if (cell.x() >= window->scrollColumn() + visibleColumns() - 1)
        window->setScrollColumn(cell.x() - visibleColumns() + 2);
    update();
}

void SheetGrid::keyPressEvent(QKeyEvent* event) {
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
            return moveActiveCell(visibleRows() - 1, 0);
        case Qt::Key_PageUp:
            return moveActiveCell(-(visibleRows() - 1), 0);
        default:
            break;
    }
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
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SheetGrid::scrollBy(int rows, int columns) {
    auto window = activeWindow();
    if (!window) return;
    window->setScrollRow(std::clamp(window->scrollRow() + rows, 1, spreadsheet::maxRows));
    window->setScrollColumn(
        std::clamp(window->scrollColumn() + columns, 1, spreadsheet::maxColumns));
    emit changed();
    update();
}

void SheetGrid::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        scrollBy(0, -notches * 3);
    else
        scrollBy(-notches * 3, 0);
}

}  // namespace app
