/*
 * Shows a ui::Dialog model as live Qt widgets and carries the user's input back to it. The
 * constructor makes a widget for each control, connects its signals and then registers showState
 * as the model's observer, so that changes the model reports reach the widgets. Input runs the
 * other way: a signal handler calls one of the model's user methods and then afterInput, which
 * closes the window once the model has ended. The showing_ flag and the signal blockers keep a
 * refresh from being taken for input. Callers go through run, which starts the model before the
 * window opens.
 */
#include "app/qt_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "app/qt_canvas.h"

namespace app {
namespace {

using ui::ControlKind;
namespace style = ui::controlStyle;

QString qtText(const std::string& text) { return QString::fromStdString(text); }

bool has(const ui::ControlState& control, unsigned flag) {
    return (control.source.style & flag) != 0;
}

bool isMultiLine(const ui::ControlState& control) {
    return control.source.kind == ControlKind::edit && has(control, style::multiLine);
}

// Searches the model's controls in order and returns the first with this id, or null when there is
// none. The pointer refers into the model's own list, so callers look it up afresh each time
// instead of keeping it.
const ui::ControlState* findControl(const ui::Dialog& model, int controlId) {
    for (const auto& control : model.controls())
        if (control.source.id == controlId) return &control;
    return nullptr;
}

// An owner-drawn list's items: the dialog's procedure paints each one
// through a canvas, at the height it gave the list.
class OwnerDrawnItems final : public QStyledItemDelegate {
public:
    OwnerDrawnItems(ui::Dialog& model, int controlId, BitmapStore& bitmaps, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), controlId_(controlId), bitmaps_(bitmaps) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The procedure may change pen, font or clipping through the canvas; save and restore keep
        // that from leaking into the next item the list paints.
        painter->save();
        QtCanvas canvas(*painter, bitmaps_);
        const QRect r = option.rect;
        // Right and bottom are computed from the size because QRect::right() is one less than left
        // plus width: an item at 0 that is 100 wide must give 100 here, not 99.
        model_.drawItem({controlId_, index.row(),
                         ui::Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                         option.state.testFlag(QStyle::State_Selected),
                         option.state.testFlag(QStyle::State_HasFocus),
                         option.state.testFlag(QStyle::State_MouseOver), &canvas});
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* control = findControl(model_, controlId_);
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A height of zero or less means the model gave none, and the style's own height stands.
        if (control && control->itemHeight > 0) size.setHeight(control->itemHeight);
        return size;
    }

private:
    ui::Dialog& model_;
    int controlId_;
    BitmapStore& bitmaps_;
};

}  // namespace

QString widgetLines(const std::string& text) {
    QString lines = qtText(text);
    lines.replace("\r\n", "\n");
    return lines;
}

std::string modelLines(const QString& text) {
    QString lines = text;
    // Existing pairs are first reduced to a bare line feed; otherwise the second replacement would
    // turn "\r\n" into "\r\r\n". Mixed input such as "a\nb\r\nc" comes out with CR LF in both
    // places.
    lines.replace("\r\n", "\n");
    lines.replace("\n", "\r\n");
    return lines.toStdString();
}

QtDialog::QtDialog(ui::Dialog& model, QWidget* parent) : QDialog(parent), model_(model) {
    const auto& source = model_.dialogTemplate();
    setWindowTitle(qtText(source.title));
    // Dialog units: a quarter of the average character width, an eighth of the character height.
    QFontMetrics metrics(font());
    // The units come from the dialog's own font and replace the defaults in the class. They must
    // be set before the first call of pixels, which sizes the window and places every control.
    baseX_ = metrics.averageCharWidth();
    baseY_ = metrics.height();
    setFixedSize(pixels(0, 0, source.width, source.height).size());

    QButtonGroup* radios = nullptr;
    for (const auto& control : model_.controls()) {
        // Radio buttons exclude each other within a QButtonGroup. The first one opens a group and
        // each later one with the group style opens another: A(group), B, C(group), D gives A with
        // B and C with D. Without the groups Qt would treat all radio buttons of the dialog as one
        // set.
        if (control.source.kind == ControlKind::radioButton &&
            (!radios || has(control, style::group)))
            radios = new QButtonGroup(this);
        QWidget* widget = createWidget(control);
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) radios->addButton(radio);
        // A group box goes beneath its siblings, since the controls it frames are not its children
        // and it could otherwise cover them and take their clicks.
        if (control.source.kind == ControlKind::groupBox) widget->lower();
        // Controls with the static id are left out of the map, so showState skips them and they
        // keep the look createWidget gave them.
        if (control.source.id != ui::staticControlId) widgets_[control.source.id] = widget;
        connectInput(control, widget);
    }
    for (const auto& [id, widget] : widgets_) showState(id);
    // The observer is set last, when the map is complete and each mapped widget has had its first
    // showState.
    model_.setObserver([this](int id) { showState(id); });
}

QRect QtDialog::pixels(int x, int y, int width, int height) const {
    // Multiplies before dividing to lose as little as possible in integer arithmetic: with baseX_
    // 7, a width of 50 units is 350 / 4 = 87 pixels, while 7 / 4 first would give 50.
    return QRect(x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8);
}

QWidget* QtDialog::createWidget(const ui::ControlState& control) {
    const auto& source = control.source;
    QWidget* widget = nullptr;
    switch (source.kind) {
        case ControlKind::staticText: {
            auto* label = new QLabel(qtText(control.text), this);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::groupBox:
            widget = new QGroupBox(qtText(control.text), this);
            break;
        case ControlKind::edit:
        case ControlKind::maskedEdit:
            if (isMultiLine(control)) {
                auto* edit = new QPlainTextEdit(this);
                // Tab moves on to the next control instead of entering a tab character.
                edit->setTabChangesFocus(true);
                edit->setVerticalScrollBarPolicy(has(control, style::verticalScroll)
                                                     ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAsNeeded);
                edit->setReadOnly(has(control, style::readOnly));
                widget = edit;
            } else {
                auto* edit = new QLineEdit(this);
                if (source.maxLength > 0) edit->setMaxLength(source.maxLength);
                if (source.kind == ControlKind::maskedEdit) edit->setEchoMode(QLineEdit::Password);
                edit->setReadOnly(has(control, style::readOnly));
                widget = edit;
            }
            break;
        case ControlKind::checkBox:
            widget = new QCheckBox(qtText(control.text), this);
            break;
        case ControlKind::radioButton:
            widget = new QRadioButton(qtText(control.text), this);
            break;
        case ControlKind::button: {
            auto* button = new QPushButton(qtText(control.text), this);
            button->setDefault(has(control, style::defaultButton));
            // Qt makes push buttons in a dialog auto-default, which lets a focused one take over
            // Enter. Turning that off leaves Enter to the button the template marks.
            button->setAutoDefault(has(control, style::defaultButton));
            widget = button;
            break;
        }
        case ControlKind::listBox:
            widget = new QListWidget(this);
            break;
        case ControlKind::ownerDrawnList: {
            auto* list = new QListWidget(this);
            // The view does not own its delegate, so the list is passed as the parent that deletes
            // it.
            list->setItemDelegate(new OwnerDrawnItems(model_, source.id, bitmaps_, list));
            // The mouse over an item is part of its look.
            list->setMouseTracking(true);
            list->viewport()->setAttribute(Qt::WA_Hover);
            widget = list;
            break;
        }
        case ControlKind::comboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable(has(control, style::editableCombo));
            widget = combo;
            break;
        }
    }
    // A combo box's template height includes its drop-down list; it shows one line.
    int height = source.kind == ControlKind::comboBox ? 12 : source.height;
    widget->setGeometry(pixels(source.x, source.y, source.width, height));
    return widget;
}

void QtDialog::connectInput(const ui::ControlState& control, QWidget* widget) {
    const int id = control.source.id;
    if (id == ui::staticControlId) return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textEdited fires for the user's typing but not for setText, so this handler needs no
        // showing_ check.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            model_.userSetText(id, text.toStdString());
            afterInput();
        });
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(lines, &QPlainTextEdit::textChanged, this, [this, id, lines] {
            // textChanged also fires when showState writes the text; without this check a refresh
            // would count as typing.
            if (showing_) return;
            model_.userSetText(id, modelLines(lines->toPlainText()));
            afterInput();
        });
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        connect(check, &QCheckBox::clicked, this, [this, id](bool on) {
            model_.userCheck(id, on);
            afterInput();
        });
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        connect(radio, &QRadioButton::clicked, this, [this, id] {
            // A click on a radio button leaves it checked, even if it was checked before, so the
            // value is a constant true.
            model_.userCheck(id, true);
            afterInput();
        });
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, id] {
            model_.userPress(id);
            afterInput();
        });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
            // Clearing and refilling the list moves the current row as well, and those moves must
            // not reach the model as selections.
            if (showing_) return;
            model_.userSelect(id, row);
            afterInput();
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated reports the user's choice alone, also when the same entry is picked again;
        // setCurrentIndex does not trigger it.
        connect(combo, &QComboBox::activated, this, [this, id](int index) {
            model_.userSelect(id, index);
            afterInput();
        });
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, id](const QString& text) {
                        model_.userSetText(id, text.toStdString());
                        afterInput();
                    });
    }
}

void QtDialog::showState(int controlId) {
    auto found = widgets_.find(controlId);
    if (found == widgets_.end()) return;
    QWidget* widget = found->second;
    const ui::ControlState* control = findControl(model_, controlId);
    if (!control) return;
    showing_ = true;
    QSignalBlocker blocker(widget);
    widget->setEnabled(control->enabled);
    // Must be read before setVisible changes it. Children of a window not yet shown count as
    // invisible too, which is why the repaint below also asks whether the dialog itself is
    // visible.
    const bool appears = control->visible && !widget->isVisible();
    widget->setVisible(control->visible);
    if (control->font) widget->setFont(qtFont(*control->font));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Text is written only when it differs, because setText would move the caret to the end
        // while the user is typing in the middle.
        if (edit->text().toStdString() != control->text) edit->setText(qtText(control->text));
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        if (modelLines(lines->toPlainText()) != control->text)
            lines->setPlainText(widgetLines(control->text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Check boxes and radio buttons carry a checked state; a push button takes only its text.
        if (!qobject_cast<QPushButton*>(widget)) button->setChecked(control->checked);
        button->setText(qtText(control->text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(qtText(control->text));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (control->background) {
            QPalette palette = list->palette();
            palette.setColor(QPalette::Base, QColor(control->background->r, control->background->g,
                                                    control->background->b));
            list->setPalette(palette);
        }
        list->clear();
        for (const auto& item : control->items) list->addItem(qtText(item));
        list->setCurrentRow(control->selected);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The line edit is an object of its own, which blocking the combo box does not silence.
        // For a combo box that is not editable the pointer is null and the blocker does nothing.
        QSignalBlocker editBlocker(combo->lineEdit());
        combo->clear();
        for (const auto& item : control->items) combo->addItem(qtText(item));
        combo->setCurrentIndex(control->selected);
        // Set after the index, because selecting an entry overwrites the edit field with that
        // entry's text.
        if (combo->isEditable()) combo->setEditText(qtText(control->text));
    }
    // A control shown while the procedure works (a "Processing" text) is painted at once, before
    // the event loop runs again.
    if (appears && isVisible()) widget->repaint();
    showing_ = false;
}

void QtDialog::afterInput() {
    // The input handlers call this last, after the model has processed the input, since the
    // procedure may have ended the dialog during that call.
    if (model_.ended()) done(model_.result());
}

void QtDialog::reject() {
    // Qt comes here on Escape and on closing the window. The model is told first, so that the
    // window closes with the model's result and not Qt's own rejected code.
    model_.cancel();
    done(model_.result());
}

int QtDialog::run() {
    model_.start();
    // The procedure may end the dialog while it starts; then the window is never shown.
    if (model_.ended()) return model_.result();
    exec();
    return model_.result();
}

QWidget* QtDialog::widget(int controlId) const {
    auto found = widgets_.find(controlId);
    return found == widgets_.end() ? nullptr : found->second;
}

}  // namespace app
