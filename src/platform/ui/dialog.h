#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

class Canvas;

// What happened to a control, as its command to the dialog's procedure says.
enum class ControlEvent { clicked, changed, selectionChanged };

// The dialog is about to show: the procedure fills its controls.
struct DialogInit {
    std::intptr_t parameter = 0;
};
// A button was pressed, a box ticked, an edit changed or a list selection moved. Closing the
// window is a command from idCancel.
struct DialogCommand {
    int controlId = 0;
    ControlEvent event = ControlEvent::clicked;
};
// The host asks the procedure to draw one item of an owner-drawn list; the
// list draws nothing of its own.
struct DrawListItem {
    int controlId = 0;
    int index = 0;
    Rect rect;  // the item's rectangle in the list's client coordinates
    bool selected = false;
    bool focused = false;
    bool hot = false;  // the mouse is over the item
    Canvas* canvas = nullptr;
};
using DialogMessage = std::variant<DialogInit, DialogCommand, DrawListItem>;

class Dialog;
using DialogProc = std::function<void(Dialog& dialog, const DialogMessage& message)>;

// A control as it stands: its template and the states the procedure and the user change.
struct ControlState {
    ControlTemplate source;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> items;  // list and combo boxes
    int selected = -1;               // -1: none
    // A font the procedure gave the control; the dialog's own font otherwise.
    std::optional<FontDesc> font;
    // Owner-drawn lists: the items' height and the list's background the
    // procedure set; the host's own otherwise.
    int itemHeight = 0;
    std::optional<Color> background;
};

// A modal dialog laid out from its template: the control model its procedure reads and sets,
// and the host's side that delivers the user's input. Calls on an id that the template lacks
// change nothing and read as empty, as the platform's calls on a missing control fail.
class Dialog {
public:
    Dialog(const DialogTemplate& source, DialogProc procedure, std::intptr_t parameter = 0);

    const DialogTemplate& dialogTemplate() const { return *template_; }
    const std::vector<ControlState>& controls() const { return controls_; }

    // The procedure's calls.
    std::string text(int id) const;
    void setText(int id, std::string_view text);
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    bool isEnabled(int id) const;
    void setEnabled(int id, bool enabled);
    bool isVisible(int id) const;
    void setVisible(int id, bool visible);
    void setFont(int id, FontDesc font);
    void setItemHeight(int id, int height);
    void setBackgroundColor(int id, Color color);
    const std::vector<std::string>& items(int id) const;
    void addItem(int id, std::string item);
    void clearItems(int id);
    int selection(int id) const;
    // Also puts the item's text into a combo box's edit field; -1 selects nothing.
    void setSelection(int id, int index);
    void end(int result);
    bool ended() const { return ended_; }
    int result() const { return result_; }

    // The host's side: the init message, then what the user does, each as the platform
    // delivers it (state first, then the command to the procedure).
    void start();
    // A user cannot reach a disabled or hidden control: input to one changes nothing.
    void userSetText(int id, std::string_view text);
    // A radio button that is ticked clears the others of its group.
    void userCheck(int id, bool checked);
    void userSelect(int id, int index);
    void userPress(int id);
    // An owner-drawn list's item is to be painted: the procedure draws it.
    void drawItem(const DrawListItem& item);
    // Escape or the close box: idCancel, and the end with idCancel if the procedure stays open.
    void cancel();
    // Told after the procedure changed a control, so that a host's widgets can follow.
    void setObserver(std::function<void(int id)> observer) { observer_ = std::move(observer); }

private:
    ControlState* find(int id);
    const ControlState* find(int id) const;
    bool takesInput(const ControlState* control) const;
    void changed(int id);
    void send(const DialogMessage& message);

    const DialogTemplate* template_;
    DialogProc procedure_;
    std::intptr_t parameter_;
    std::vector<ControlState> controls_;
    std::function<void(int)> observer_;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace ui
