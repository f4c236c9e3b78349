/*
 * Shows a comment in a small frameless window that is built once and refilled by showNote, which
 * sets the text, fits the size, moves the window and shows it.
 */
#include "app/comment_note.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {
namespace {

constexpr int kNoteWidth = 180;

}  // namespace

CommentNote::CommentNote(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), label_(new QLabel(this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Without this the window colour set in the palette below would not be painted behind the
    // label.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::RichText);
    // With the width fixed, wrapping decides the height, and adjustSize can fit the frame to the
    // text.
    label_->setFixedWidth(kNoteWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 4, 5, 4);
    layout->addWidget(label_);
}

void CommentNote::showNote(const QString& author, const QString& text, QPoint globalTopLeft) {
    author_ = author;
    text_ = text;
    // Escaping comes before the line breaks are put in, or the <br> tags would be escaped as well.
    // The label reads rich text, so a raw "<" in a comment could be taken for a tag.
    QString body = text.toHtmlEscaped();
    body.replace('\n', "<br>");
    label_->setText(author.isEmpty() ? body : "<b>" + author.toHtmlEscaped() + ":</b><br>" + body);
    adjustSize();
    move(globalTopLeft);
    show();
}

}  // namespace app
