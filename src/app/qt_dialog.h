#pragma once

#include <QDialog>
#include <map>

#include "app/bitmap_store.h"
#include "platform/ui/dialog.h"

class QWidget;

namespace app {

// A dialog of the add-in as a real Qt dialog laid out from its template: each
// control a widget at its place, in tab order, with its default button, the
// masked edits as password fields. The control model stays the truth: the
// widgets show it, and what the user does reaches it as the platform delivers
// input, so that the procedure sees the same messages as under the runner.
class QtDialog final : public QDialog {
    Q_OBJECT
public:
    QtDialog(ui::Dialog& model, QWidget* parent);

    // Runs the dialog modally; the result its procedure ended it with.
    int run();
    // Where a control's widget is, for tests.
    QWidget* widget(int controlId) const;

protected:
    void reject() override;

private:
    QWidget* createWidget(const ui::ControlState& control);
    void connectInput(const ui::ControlState& control, QWidget* widget);
    // Brings a control's widget to what the model says.
    void showState(int controlId);
    // Closes the dialog once its procedure has ended it.
    void afterInput();
    QRect pixels(int x, int y, int width, int height) const;

    ui::Dialog& model_;
    // The pictures the procedure draws owner-drawn lists with.
    BitmapStore bitmaps_{defaultBitmapFolder()};
    std::map<int, QWidget*> widgets_;
    int baseX_ = 6, baseY_ = 13;
    bool showing_ = false;
};

// The model's multi-line text (CR LF between lines) as a widget shows it, and back.
QString widgetLines(const std::string& text);
std::string modelLines(const QString& text);

}  // namespace app
