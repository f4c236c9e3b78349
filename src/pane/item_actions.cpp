// Double-clicks on tree items: the edit action of a Home object, opening a
// favorite or history entry.
#include <array>

#include "explorer/categories.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/office/command_bars.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

using sys::KeyStroke;
namespace keys = sys::keys;
namespace builtinControlId = office::builtinControlId;

// Turns a double-click into an action that depends on the tree. In the Home tree the object's
// category decides: editActionOf maps it to keystrokes, a built-in control or a dialog, and
// onDoubleClick carries out whichever is filled in. In the Favorites and History trees the path is
// parsed from the item's label and opened as a workbook. The keystroke lists come from press,
// which puts the modifiers down in order, then the key down and up, and releases the modifiers in
// reverse.
std::vector<KeyStroke> press(std::initializer_list<int> modifiers, int key) {
    std::vector<KeyStroke> strokes;
    for (int m : modifiers) strokes.push_back({m, true});
    strokes.push_back({key, true});
    strokes.push_back({key, false});
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        strokes.push_back({*it, false});
    return strokes;
}

// What the edit action of a category does.
struct EditAction {
    // An empty list or a zero id means that this kind of action is not used.
    std::vector<KeyStroke> keystrokes;
    int controlId = 0;  // a built-in control to execute
    int dialogId = 0;   // a built-in dialog to show
};

EditAction editActionOf(int category) {
    switch (category) {
        case LBLCOMMENTS:
            return {press({keys::shift}, keys::f2)};
        case LBLHYPERLINKS:
            return {{}, builtinControlId::hyperlink};
        case LBLSHAPES:
        case LBLCHARTS:
            return {press({keys::control}, keys::digit1)};
        case LBLNAMES:
            return {{}, 0, excel::dialogId::defineName};
        case LBLFORMULAE:
            return {{}, 0, excel::dialogId::insertFunction};
        case LBLSMARTTAGS: {
            // Right and left move the selection away and back before Alt+Shift+F10 is pressed; the
            // three lists join to 2 + 2 + 6 = 10 strokes.
            auto strokes = press({}, keys::right);
            auto left = press({}, keys::left);
            auto menu = press({keys::alt, keys::shift}, keys::f10);
            strokes.insert(strokes.end(), left.begin(), left.end());
            strokes.insert(strokes.end(), menu.begin(), menu.end());
            return {strokes};
        }
        case LBLVALIDATIONS:
            return {{}, builtinControlId::validation};
        case LBLCONDFORMATS:
            return {{}, builtinControlId::conditionalFormatting};
        case LBLPIVOTTABLES:
            return {{}, builtinControlId::pivotTableReport};
        case LBLSHEETS:
            return {{}, builtinControlId::formatSheet};
        default:
            return {};
    }
}

}  // namespace

void Pane::onDoubleClick(const ui::Notify& notify) {
    if (excelIsEditing()) return;
    auto* tree = treeOf(notify.from);
    if (!tree) return;
    auto& host = addin_.host();
    auto& options = addin_.options();
    auto* caret = tree->caret();
    if (!caret) return;
    auto* parent = tree->parent(caret);

    if (tree == windows.hwndTree) {
        // Only objects have both a parent and a grandparent; workbooks and categories stop here.
        if (!parent || !tree->parent(parent)) return;
        // The category's position among its siblings serves as its LBL code, so the order of the
        // categories in the tree must match those constants.
        EditAction action = editActionOf(positionAmongSiblings(*tree, parent));
        if (!action.keystrokes.empty()) addin_.desktop().sendKeys(action.keystrokes);
        if (action.controlId) {
            // The two arrays run in parallel: the index where the id is found also selects the
            // control, and an empty slot is skipped.
            for (std::size_t i = 0; i < HostState::builtinControlIds.size(); ++i) {
                if (HostState::builtinControlIds[i] == action.controlId &&
                    host.builtinEditControls[i])
                    host.builtinEditControls[i]->execute();
            }
        }
        if (action.dialogId) {
            if (auto dialogs = absentOnError([&] { return host.wordAppSW->dialogs(); }))
                dialogs->item(action.dialogId)->show();
        }
    } else if (tree == windows.hwndTreeFavs) {
        if (options.option(OptionKey::multiSelect) == 1 &&
            addin_.desktop().keyDown(sys::Key::control))
            tree->setSelected(caret, !tree->isSelected(caret));
        const std::string_view path = parseFavorite(tree->text(caret)).path;
        // Groups have a parent too, so they are ruled out by name; a label that yields no path
        // opens nothing.
        if (options.option(OptionKey::favoritesOpenOnDoubleClick) == 1 &&
            parent != items.itemGroups && !path.empty())
            host.workbooks->open(std::string(path));
    } else if (parent &&
               (tree == windows.hwndTreeHistory || tree == windows.hwndTreeHistoryComplete)) {
        // The parent test above has already turned away the day buckets, and no option is
        // consulted here, unlike for favorites.
        const std::string_view path = parseHistoryEntry(tree->text(caret)).path;
        if (!path.empty()) host.workbooks->open(std::string(path));
    }
}

}  // namespace vellumax
