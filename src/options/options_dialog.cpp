// The options dialog: a page list on the left and the five pages, one shown at a time.
#include "options/options_dialog.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/addin.h"
#include "options/options_dialog_ids.h"
#include "options/update_check.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/office/command_bars.h"
#include "platform/sys/desktop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

namespace ids = optionsIds;

// Indexed by page number, like kPageLabelTops and kPageControls; the three must keep the same
// order.
constexpr std::array<std::string_view, ids::pageCount> kPageLabels{"Home", "Favorites", "History",
                                                                   "General", "Update"};
// How far below its item's top each page's label is drawn.
constexpr std::array<int, ids::pageCount> kPageLabelTops{15, 13, 17, 13, 13};

// The page list's look: one 103 x 53 picture per page under its label.
constexpr int kPageItemWidth = 103;
constexpr int kPageItemHeight = 53;
constexpr int kPageLabelLeft = 11;
constexpr int kSelectedPageBitmap = 24335;
constexpr int kHotPageBitmap = 24334;
constexpr int kPageBitmap = 24339;
constexpr ui::Color kPageListBackground = ui::rgb(253, 253, 253);
constexpr ui::Color kPageLabelColor = ui::rgb(3, 3, 15);
const ui::FontDesc kPageLabelFont{"Arial Bold", 12};
// The statics that carry a heading on their page.
constexpr std::array<int, 3> kHeadingStatics{28702, 28728, 17727};
const ui::FontDesc kHeadingFont{"Arial Bold", 10};

// Every control of each page, as the dialog's template places them.
const std::array<std::initializer_list<int>, ids::pageCount> kPageControls{{
    {1011, 28705, 28706, 16713, 28707, 28708},
    {1021, 28713, 28714, 1022, 28715, 14705, 1023, 28704, 28716},
    {1031, 28701, 28700, 1032, 1033, 28702, 28719, 28718, 28699, 1034},
    {1041, 28703},
    {1051, 17725, 17726, 17727, ids::uninstall, 1052, 28728, ids::checkForUpdates, ids::getUpdate,
     28727, ids::updateInformation},
}};

// The check boxes that edit options, in the order they are loaded and read back. 16713 is not
// among them: it can be ticked, but nothing keeps it.
constexpr std::array<int, 17> kConnectedBoxes{28705, 28706, 28707, 28708, 28713, 28714,
                                              28715, 14705, 28704, 28716, 28701, 28700,
                                              28699, 28718, 28719, 28703, 28727};

// Lives for one showing of the dialog, so a reopened dialog starts with "Check for Updates" again.
struct OptionsDialogState {
    Addin& addin;
    // A check found another release: "Get Update!" stands in the place of "Check for Updates".
    bool updateOffered = false;
};

// Decides about controls that a page lists but may not show now: the two update buttons exclude
// each other, and the un-install button is left out in version 12.
bool isShownOnPage(const OptionsDialogState& state, int id) {
    if (id == ids::checkForUpdates) return !state.updateOffered;
    if (id == ids::getUpdate) return state.updateOffered;
    if (id == ids::uninstall) return state.addin.host().excelVersion != 12;
    return true;
}

// Walks over the controls of all pages and hides those of the others, so no record of the previous
// page is needed. A control missing from kPageControls is neither shown nor hidden here.
void showPage(const OptionsDialogState& state, ui::Dialog& dialog, int page) {
    for (int index = 0; index < ids::pageCount; ++index)
        for (int id : kPageControls[index])
            dialog.setVisible(id, index == page && isShownOnPage(state, id));
    for (int id : kHeadingStatics) dialog.setFont(id, kHeadingFont);
}

// Removes the add-in's menu and command bar from the older applications; the pane, the hot keys
// and the options file stay.
void uninstallMenus(Addin& addin) {
    auto& desktop = addin.desktop();
    if (desktop.messageBox(nullptr, "Are you sure you want to un-install Vellumax?", "Vellumax",
                           sys::Buttons::yesNo, sys::Icon::warning) != sys::Answer::yes)
        return;
    auto& host = addin.host();
    // A menu or bar that is not there is skipped by its own removal.
    addin.deleteMenu();
    // The option is cut to 16 bits before the test, so -1 and 1 both turn the setting on and 0
    // turns it off.
    if (host.excelVersion != 12)
        host.wordAppSW->setShowWindowsInTaskbar(
            static_cast<std::int16_t>(addin.options().option(OptionKey::taskbarSetting)) != 0);
    addin.deleteCommandBar();
    desktop.messageBox(nullptr,
                       "Menus have been succesfully removed. To completely remove Vellumax, run "
                       "the un-installer (which can be found in the Start menu).",
                       "Vellumax", sys::Buttons::ok, sys::Icon::warning);
}

void optionsDialogProc(OptionsDialogState& state, ui::Dialog& dialog,
                       const ui::DialogMessage& message) {
    Addin& addin = state.addin;
    // A reference into the options: picking a page changes the stored page at once, and Cancel
    // does not put the old one back.
    int& page = addin.options().option(OptionKey::optionsPage);
    if (const auto* item = std::get_if<ui::DrawListItem>(&message)) {
        if (item->controlId == ids::pageList) drawPageListItem(*item);
        return;
    }
    if (std::holds_alternative<ui::DialogInit>(message)) {
        for (auto label : kPageLabels) dialog.addItem(ids::pageList, std::string(label));
        dialog.setItemHeight(ids::pageList, kPageItemHeight);
        dialog.setBackgroundColor(ids::pageList, kPageListBackground);
        // Only the low 16 bits count: 65538 opens page 2, while 7 or -1 falls back to page 0.
        int first = static_cast<std::int16_t>(page);
        if (first < 0 || first >= ids::pageCount) first = 0;
        dialog.setSelection(ids::pageList, first);
        showPage(state, dialog, first);
        // Fills the connected boxes on all pages, hidden ones too, because OK later reads every
        // one of them.
        loadOptionPages(addin, dialog);
        return;
    }
    // Drawing and start-up have returned by now; std::get throws if the message is anything but a
    // command.
    const auto& command = std::get<ui::DialogCommand>(message);
    switch (command.controlId) {
        case ids::pageList:
            if (command.event != ui::ControlEvent::selectionChanged) return;
            // A negative selection means none, so the current page stays.
            if (int selected = dialog.selection(ids::pageList); selected >= 0) {
                page = selected;
                showPage(state, dialog, selected);
            }
            return;
        case ids::ok:
            // The boxes have to be read before the dialog ends.
            applyOptionPages(addin, dialog);
            dialog.end(ui::idOk);
            return;
        // Both ids close the dialog without reading the boxes, so changed ticks are dropped.
        case ids::cancel:
        case ui::idCancel:
            dialog.end(ui::idCancel);
            return;
        case ids::uninstall:
            uninstallMenus(addin);
            return;
        case ids::checkForUpdates:
            // checkForUpdates has swapped the buttons itself; the flag keeps them swapped when
            // showPage runs for a later page change.
            if (checkForUpdates(addin, dialog)) state.updateOffered = true;
            return;
        case ids::getUpdate:
            getUpdate(addin, dialog);
            return;
        default:
            return;
    }
}

}  // namespace

void showOptionsDialog(Addin& addin) {
    OptionsDialogState state{addin};
    auto& desktop = addin.desktop();
    // The callback holds state by reference, which relies on modalDialog returning only after the
    // dialog has closed.
    desktop.modalDialog(ids::dialog, desktop.foreground().window,
                        [&state](ui::Dialog& dialog, const ui::DialogMessage& message) {
                            optionsDialogProc(state, dialog, message);
                        });
}

void drawPageListItem(const ui::DrawListItem& item) {
    // Guards the label arrays against an index outside the pages, such as -1.
    if (item.index < 0 || item.index >= ids::pageCount) return;
    ui::Canvas& canvas = *item.canvas;
    canvas.setTransparentBackground(true);
    // Selection or focus wins over the mouse: a selected item under the pointer still gets the
    // selected picture.
    const int bitmap = item.selected || item.focused ? kSelectedPageBitmap
                       : item.hot                    ? kHotPageBitmap
                                                     : kPageBitmap;
    canvas.drawBitmap(bitmap, item.rect.left, item.rect.top, kPageItemWidth, kPageItemHeight);
    canvas.selectFont(kPageLabelFont);
    canvas.setTextColor(kPageLabelColor);
    const auto index = static_cast<std::size_t>(item.index);
    // With the list unscrolled, item 2 starts at 2 x 53 = 106, so its label is drawn at 106 + 17 =
    // 123.
    canvas.textOut(item.rect.left + kPageLabelLeft, item.rect.top + kPageLabelTops[index],
                   kPageLabels[index]);
}

void loadOptionPages(Addin& addin, ui::Dialog& dialog) {
    auto& options = addin.options();
    // Each box's control id is also its option's key. Only the value 1 ticks a box, so a stored 2
    // shows unticked and OK then writes 0.
    for (int id : kConnectedBoxes)
        dialog.setChecked(id, options.option(static_cast<OptionKey>(id)) == 1);
    dialog.setText(ids::versionText, builtInVersion);
}

void applyOptionPages(Addin& addin, ui::Dialog& dialog) {
    auto& options = addin.options();
    // Replaces all seventeen options, changed or not, so loadOptionPages must have filled the
    // boxes first.
    for (int id : kConnectedBoxes)
        options.option(static_cast<OptionKey>(id)) = dialog.isChecked(id) ? 1 : 0;
    // Comes after the loop so that the new values are what gets written.
    options.writeOptions();
    auto& pane = addin.pane();
    pane.paneLayout();
    // Runs on each OK, whether or not the hot key option changed.
    if (options.option(OptionKey::hotKeysEnabled) == 1)
        addin.registerHotKeys();
    else
        addin.unregisterHotKeys();
    auto& w = pane.windows;
    // The tree gets a plain pointer while homeImages keeps ownership, so the images must outlive
    // their use in the tree; null takes the icons away.
    w.hwndTree->setImageList(
        options.option(OptionKey::homeIcons) == 1 ? pane.resources.homeImages.get() : nullptr);
    for (auto* tree : {w.hwndTree, w.hwndTreeFavs, w.hwndTreeHistory, w.hwndTreeHistoryComplete})
        tree->invalidate();
}

}  // namespace vellumax
