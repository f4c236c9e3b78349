#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"
#include "store/entry_labels.h"

namespace ui {
class Window;
}

namespace vellumax {

class Addin;

// The favorites and groups of the Favorites tab and the two history views,
// with the files that keep them between runs.
class Favorites {
public:
    explicit Favorites(Addin& addin) : addin_(addin) {}

    // "fileSessions.dat": rewritten after every change of the favorites, read once at start-up.
    void writeSessionFiles();
    void readSessionFiles();
    // "fileHistory.dat" and "fileHistoryComplete.dat", read once at start-up; the History
    // view's file is rewritten at shutdown and after deletions.
    void readHistory();
    void readHistoryComplete();
    void writeHistory();

    // Adds a workbook to the ungrouped favorites, refusing unsaved workbooks and duplicates.
    void addFavorite(const std::string& fullName);
    // Adds the active workbook, if there is one.
    void addActiveWorkbookToFavorites();
    // Adds the files chosen in the file-open dialog to the selected group, or else to the
    // ungrouped favorites.
    void addFavoritesByDialog();
    // Asks, then removes the selected favorites and groups.
    void removeFavorites();
    // Opens the selected favorites, and the members of selected groups when option 28716 is set.
    void openFavorites();
    // The modal dialogs that create a group and rename the selected one, and their procedures.
    void createGroup();
    void renameGroup();
    void createGroupDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message);
    void renameGroupDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message);

    // Records an event ("0" opened, "1" saved, "2" switched to) in the History view, keeping
    // one entry per workbook today.
    void addHistoryItem(const std::string& fullName, HistoryKind kind);
    // Records an event in the History Complete view and appends it to its file.
    void addHistoryItemComplete(const std::string& fullName, HistoryKind kind);
    // The History context menu's commands, on the selected item of the current tree.
    void openHistoryEntry();
    void addHistoryEntryToFavorites();
    void clearSelectedItem();
    void clearTodaysHistory();
    void clearAllHistory();

private:
    // The local date and time now.
    sys::LocalTime now() const;
    // Opens a workbook file; a failure is the application's to report.
    void openWorkbook(const std::string& path);
    bool confirm(std::string_view question);
    // The name in a group dialog's edit when it is a new group's valid name; else the user is
    // told why not (badCharacters names the forbidden characters in the dialog's own words).
    std::optional<std::string> checkedGroupName(ui::Dialog& dialog, std::string_view badCharacters,
                                                const ui::Window* duplicateOwner);

    Addin& addin_;
};

}  // namespace vellumax
