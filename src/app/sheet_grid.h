#pragma once

#include <QWidget>
#include <optional>

#include "platform/excel/fwd.h"

class QLineEdit;

namespace spreadsheet {
class Application;
}

namespace app {

// The grid of the active sheet of the active workbook, read through the
// object model: only the cells in view are read and drawn. A click selects a
// cell and a drag a range; F2, a double-click or typing enters cell-edit mode,
// which Enter (keeping the text) or Escape (dropping it) leaves.
class SheetGrid : public QWidget {
    Q_OBJECT
public:
    explicit SheetGrid(spreadsheet::Application& application, QWidget* parent = nullptr);

    bool isEditing() const;
    // The cell under a widget point (1-based row and column); nullopt over the headers.
    std::optional<QPoint> cellAt(QPoint pt) const;
    // Where a cell is drawn.
    QRect cellRect(int row, int column) const;
    void beginEdit(const QString& initialText, bool keepFormula);

    static constexpr int columnWidth = 72;
    static constexpr int rowHeight = 20;
    static constexpr int rowHeaderWidth = 46;
    static constexpr int columnHeaderHeight = 20;

signals:
    void editingChanged(bool editing);
    // The selection, the cells or the scroll position changed here.
    void changed();
    // A change the engine refused, for the status line.
    void failed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    excel::WorksheetPtr activeWorksheet() const;
    excel::WindowPtr activeWindow() const;
    void selectCells(QPoint from, QPoint to);
    void moveActiveCell(int rowStep, int columnStep);
    void finishEdit(bool keep);
    void scrollBy(int rows, int columns);
    int visibleRows() const;
    int visibleColumns() const;

    spreadsheet::Application& application_;
    QLineEdit* editor_;
    QPoint anchor_;
    QPoint editCell_;
};

}  // namespace app
