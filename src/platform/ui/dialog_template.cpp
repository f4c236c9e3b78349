/*
 * Builds the table of compiled-in dialogs once, on first use, and looks entries up in it by id.
 * The table is constant and lives until the program exits, so references and pointers into it can
 * be kept, as a dialog does with its template.
 */
#include "platform/ui/dialog_template.h"

#include <algorithm>

namespace ui {

const std::vector<DialogTemplate>& dialogTemplates() {
    static const std::vector<DialogTemplate> templates = [] {
        // The included text expands inside this initialiser list, so it must consist of
        // DialogTemplate initialisers separated by commas.
        std::vector<DialogTemplate> all{
// The build lists every file of resources/dialogs here.
#include "dialog_resources.inc"
        };
        // findDialogTemplate searches by halves and needs this order.
        std::sort(all.begin(), all.end(),
                  [](const DialogTemplate& a, const DialogTemplate& b) { return a.id < b.id; });
        return all;
    }();
    return templates;
}

const DialogTemplate* findDialogTemplate(int id) {
    const auto& all = dialogTemplates();
    auto found =
        std::lower_bound(all.begin(), all.end(), id,
                         [](const DialogTemplate& t, int wanted) { return t.id < wanted; });
    // The search stops at the first id not below the wanted one. With ids 10, 20 and 30, asking
    // for 15 lands on 20, so the equality test is what gives null.
    return found != all.end() && found->id == id ? &*found : nullptr;
}

std::string_view controlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::staticText:
            return "static";
        case ControlKind::groupBox:
            return "group";
        case ControlKind::edit:
            return "edit";
        case ControlKind::maskedEdit:
            return "masked";
        case ControlKind::checkBox:
            return "check";
        case ControlKind::radioButton:
            return "radio";
        case ControlKind::button:
            return "button";
        case ControlKind::listBox:
            return "list";
        case ControlKind::comboBox:
            return "combo";
        case ControlKind::ownerDrawnList:
            return "ownerlist";
    }
    return "";
}

}  // namespace ui
