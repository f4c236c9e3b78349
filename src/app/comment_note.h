#pragma once

#include <QFrame>

class QLabel;

namespace app {

// The note of a comment as the grid shows it while the mouse rests on its
// cell: a pale yellow box beside the cell with the author in bold above the
// text. It never takes the focus or the mouse.
class CommentNote : public QFrame {
public:
    explicit CommentNote(QWidget* parent);

    void showNote(const QString& author, const QString& text, QPoint globalTopLeft);
    QString author() const { return author_; }
    QString text() const { return text_; }

private:
    QLabel* label_;
    QString author_, text_;
};

}  // namespace app
