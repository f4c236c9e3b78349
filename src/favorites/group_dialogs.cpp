// The create-group and rename-group dialogs.
#include "favorites/favorites.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

constexpr int kCreateGroupDialog = 24272;
constexpr int kRenameGroupDialog = 31678;
// Both dialogs use the same ids for the name edit and the two buttons, which lets checkedGroupName
// and isCancel serve them both.
constexpr int kNameEdit = 28670;
constexpr int kCurrentName = 28736;
constexpr int kCurrentNameCaption = 28738;
constexpr int kNewNameCaption = 28737;
constexpr int kAcceptButton = 11172;
constexpr int kCancelButton = 13673;
constexpr std::size_t kNameChars = 259;

bool hasGroupNamed(const ui::TreeView& tree, ui::TreeItem* itemGroups, std::string_view name) {
    for (auto* group = tree.firstChild(itemGroups); group; group = tree.nextSibling(group))
        if (tree.text(group) == name) return true;
    return false;
}

// Windows sends the standard cancel id when a dialog is dismissed with Esc, so it is treated like
// the Cancel button.
bool isCancel(const ui::DialogCommand& command) {
    return command.controlId == kCancelButton || command.controlId == ui::idCancel;
}

}  // namespace

// Runs the checks in order and reports only the first that fails. On nullopt the message has
// already been shown, and both callers return without ending the dialog, so the user can correct
// the name.
std::optional<std::string> Favorites::checkedGroupName(ui::Dialog& dialog,
                                                       std::string_view badCharacters,
                                                       const ui::Window* duplicateOwner) {
    auto& pane = addin_.pane();
    auto& desktop = addin_.desktop();
    // Cut before the checks, so that the name compared with the existing groups is the one that
    // will be stored: of 300 characters the first 259 count.
    std::string name = sys::truncateChars(dialog.text(kNameEdit), kNameChars);
    auto refuse = [&](std::string_view text, const ui::Window* owner) {
        desktop.messageBox(owner, text, "Vellumax", sys::Buttons::ok, sys::Icon::warning);
        return std::nullopt;
    };
    if (name.empty()) return refuse("Please specify a valid name!", nullptr);
    // One such character anywhere is enough: "v1.2" is refused, "v1-2" passes.
    if (name.find_first_of("*.:") != std::string::npos) return refuse(badCharacters, nullptr);
    if (hasGroupNamed(*pane.windows.hwndTreeFavs, pane.items.itemGroups, name))
        return refuse("There is already a group with that name! Please change the name.",
                      duplicateOwner);
    return name;
}

void Favorites::createGroup() {
    auto& desktop = addin_.desktop();
    // The dialog is modal, so the captured this stays valid for as long as messages arrive. The
    // new group is made by the procedure, not here.
    desktop.modalDialog(kCreateGroupDialog, desktop.foreground().window,
                        [this](ui::Dialog& dialog, const ui::DialogMessage& message) {
                            createGroupDialogProc(dialog, message);
                        });
}

void Favorites::renameGroup() {
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    // Only a group can be renamed: a favorite's text holds its path.
    auto* caret = tree.caret();
    // The rename procedure works on the caret item without checking its level again, so this test
    // is what keeps favorites and header items out.
    if (!caret || tree.parent(caret) != pane.items.itemGroups) return;
    auto& desktop = addin_.desktop();
    desktop.modalDialog(kRenameGroupDialog, desktop.foreground().window,
                        [this](ui::Dialog& dialog, const ui::DialogMessage& message) {
                            renameGroupDialogProc(dialog, message);
                        });
}

void Favorites::createGroupDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message) {
    // This dialog has nothing to set up, so messages other than commands are ignored.
    const auto* command = std::get_if<ui::DialogCommand>(&message);
    if (!command) return;
    if (isCancel(*command)) {
        dialog.end(ui::idCancel);
        return;
    }
    // Other controls send commands too, the edit for example while the user types; those must not
    // create a group.
    if (command->controlId != kAcceptButton) return;
    auto& pane = addin_.pane();
    auto name =
        checkedGroupName(dialog, "The '*', '.' and ':' characters are not allowed in a group name.",
                         pane.windows.paneMainWindow);
    if (!name) return;
    pane.windows.hwndTreeFavs->insertItem(pane.items.itemGroups, ui::TreeView::InsertPos::last(),
                                          std::move(*name));
    // The group is already in the tree when the files are written, and the dialog ends only after
    // both steps.
    writeSessionFiles();
    dialog.end(ui::idOk);
}

void Favorites::renameGroupDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message) {
    auto& tree = *addin_.pane().windows.hwndTreeFavs;
    // Looked up anew for each message; the modal dialog keeps the user from moving the caret in
    // between.
    auto* group = tree.caret();
    if (std::holds_alternative<ui::DialogInit>(message)) {
        const auto& captionFont = addin_.pane().fonts.bold10;
        dialog.setFont(kCurrentNameCaption, captionFont);
        dialog.setFont(kNewNameCaption, captionFont);
        // The limit of 279 characters applies to the displayed text only; the group keeps its full
        // name.
        if (group) dialog.setText(kCurrentName, sys::truncateChars(tree.text(group), 279));
        return;
    }
    // std::get throws std::bad_variant_access for anything but a command, so a further kind of
    // message would need its own branch above this line.
    const auto& command = std::get<ui::DialogCommand>(message);
    if (isCancel(command)) {
        dialog.end(ui::idCancel);
        return;
    }
    if (command.controlId != kAcceptButton) return;
    auto name = checkedGroupName(
        dialog, "The '*', '.' and ':' characters are not valid characters.", nullptr);
    if (!name) return;
    // Only the text changes, so the group keeps its place and its members.
    if (group) tree.setText(group, std::move(*name));
    writeSessionFiles();
    dialog.end(ui::idOk);
}

}  // namespace vellumax
