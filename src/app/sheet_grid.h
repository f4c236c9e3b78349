#pragma once

#include <QWidget>
#include <optional>

#include "app/drawing_painter.h"
#include "app/sheet_layout.h"
#include "platform/excel/fwd.h"

class QLineEdit;

namespace spreadsheet {
class Application;
namespace model {
struct Sheet;
struct Workbook;
}  // namespace model
}  // namespace spreadsheet

namespace app {

class CommentNote;

// The grid of the active sheet of the active workbook as the file and the
// engine format it, read from the engine's model: only the cells in view
// are read and drawn. A click selects a cell (or follows its hyperlink) and
// a drag a range; F2, a double-click or typing enters cell-edit mode, which
// Enter (keeping the text) or Escape (dropping it) leaves. Resting the mouse
// on a cell with a comment shows the note.
class SheetGrid : public QWidget {
    Q_OBJECT
public:
    explicit SheetGrid(spreadsheet::Application& application, QWidget* parent = nullptr);
    ~SheetGrid() override;

    bool isEditing() const;
    // The cell under a widget point (x column, y row, 1-based); nullopt over the headers.
    std::optional<QPoint> cellAt(QPoint pt) const;
    // Where a cell is drawn (also out of view).
    QRect cellRect(int row, int column) const;
    void beginEdit(const QString& initialText, bool keepFormula);
    // The note shown for a comment; hidden when none is.
    const CommentNote& commentNote() const { return *note_; }
    // The layout of the active worksheet's window; nullopt without one.
    std::optional<SheetLayout> layout() const;
    const DrawingCache& drawings() const { return drawings_; }

    static constexpr int rowHeaderWidth = 46;
    static constexpr int columnHeaderHeight = 20;

signals:
    void editingChanged(bool editing);
    // The selection, the cells or the scroll position changed here.
    void changed();
    // A change the engine refused, for the status line.
    void failed(const QString& message);
    // A click on a cell of a hyperlink, to follow it.
    void hyperlinkClicked(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    excel::WorksheetPtr activeWorksheet() const;
    excel::WindowPtr activeWindow() const;
    // The engine's data behind the active sheet; null for a chart sheet.
    const spreadsheet::model::Sheet* activeModel() const;
    const spreadsheet::model::Workbook* activeBookModel() const;
    void paintHeaders(QPainter& painter, const SheetLayout& layout);
    void paintSelection(QPainter& painter, const SheetLayout& layout);
    void selectCells(QPoint from, QPoint to);
    void moveActiveCell(int rowStep, int columnStep);
    void ensureVisible(QPoint cell);
    void finishEdit(bool keep);
    void scrollBy(int rows, int columns);
    int visibleRows() const;
    void showCommentAt(std::optional<QPoint> cell);
    bool isLinkCell(QPoint cell) const;

    spreadsheet::Application& application_;
    QLineEdit* editor_;
    CommentNote* note_;
    QPoint anchor_;
    QPoint editCell_;
    // The cell a click pressed on, until the mouse leaves it.
    std::optional<QPoint> pressedCell_;
    DrawingCache drawings_;
};

}  // namespace app
