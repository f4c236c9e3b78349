#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The kinds of control a dialog template holds.
enum class ControlKind {
    staticText,
    groupBox,
    edit,
    maskedEdit,  // an edit whose characters are shown as bullets (passwords)
    checkBox,
    radioButton,
    button,
    listBox,
    comboBox,
    ownerDrawnList,
};

// Control styles a template may give.
namespace controlStyle {
inline constexpr unsigned defaultButton = 1u << 0;
inline constexpr unsigned disabled = 1u << 1;
inline constexpr unsigned hidden = 1u << 2;
inline constexpr unsigned checked = 1u << 3;
// The first radio button of a group; the group runs to the next one.
inline constexpr unsigned group = 1u << 4;
inline constexpr unsigned multiLine = 1u << 5;
inline constexpr unsigned verticalScroll = 1u << 6;
// Enter starts a new line instead of pressing the default button.
inline constexpr unsigned wantReturn = 1u << 7;
// A combo box whose edit field takes typed text.
inline constexpr unsigned editableCombo = 1u << 8;
// An edit that shows, scrolls and selects its text but takes no typing.
inline constexpr unsigned readOnly = 1u << 9;
}  // namespace controlStyle

// The id of a control that the dialog's procedure never addresses (labels, frames).
inline constexpr int staticControlId = -1;
// The ids a dialog is ended with by its OK and Cancel buttons (and Enter and Escape).
inline constexpr int idOk = 1;
inline constexpr int idCancel = 2;

struct ControlTemplate {
    int id = staticControlId;
    ControlKind kind = ControlKind::staticText;
    std::string text;
    // Position and size in dialog units.
    int x = 0, y = 0, width = 0, height = 0;
    unsigned style = 0;
    // Edits: at most this many characters (0: no limit).
    int maxLength = 0;
};

// A dialog resource: the controls in tab order.
struct DialogTemplate {
    int id = 0;
    std::string title;
    int width = 0, height = 0;  // dialog units
    std::vector<ControlTemplate> controls;
};

// The dialog resource with this id, compiled in from resources/dialogs; null when there is none.
const DialogTemplate* findDialogTemplate(int id);
// Every compiled-in dialog resource, in id order.
const std::vector<DialogTemplate>& dialogTemplates();

// The word `dump dialogs` prints for a control kind.
std::string_view controlKindName(ControlKind kind);

}  // namespace ui
