#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ui {
class Canvas;
class Window;
class Edit;
class UiThread;
}  // namespace ui

namespace vellumax {

class Addin;

// What the pane's search box shows while no text is typed.
inline constexpr std::string_view searchBoxHint = "Instant Search...";

// Instant search over the current tree's labels. The typing goes into the
// search dialog's edit, which belongs to the search thread; on every change
// that thread filters the current tree through calls sent to the pane's
// thread, which owns the trees.
class InstantSearch {
public:
    explicit InstantSearch(Addin& addin);
    // Ends the search thread.
    ~InstantSearch();

    // Start-up: creates the search dialog with its edit, hidden, and starts
    // the search thread; false when the thread cannot be started.
    bool startSearchThread();
    // Ends the search thread after what it is doing; typing is ignored from then on.
    void stopSearchThread();
    // Each pane timer tick: lays the search dialog over the pane's search box
    // while the user works with it, and gives the box back when the cursor
    // moves away.
    void updateSearchOverlay();
    // Empties the search dialog's edit, which clears the search text and the
    // pane's box; returns once the search thread has handled it.
    void clearSearch();
    // Keys typed into the search dialog's edit, as the keyboard delivers them
    // to the search thread: text added at the caret (the end), or the
    // character before it removed. Each character is one change.
    void typeText(std::string_view text);
    void typeBackspace();
    // Waits until the search thread has handled everything typed so far.
    void waitUntilIdle();

    // The search text in lower case, as the last change published it; empty
    // when no search is under way. Safe on any thread.
    std::string searchText() const;

    // Draws a label at (x, y), highlighting the first case-insensitive
    // occurrence of the search text; labels without it are drawn greyed out.
    void drawHighlightedText(ui::Canvas& canvas, int x, int y, std::string_view text) const;

    ui::Window* searchDialog = nullptr;
    ui::Edit* searchDialogEdit = nullptr;

private:
    // Shows the pane's box in place of the dialog and brings it to the foreground.
    void giveBackSearchBox();
    // The search thread's side.
    void setEditText(std::string text);
    void onEditChange();
    void filterCurrentTree(const std::string& query);
    void publishSearchText(std::string text);

    Addin& addin_;
    mutable std::mutex searchTextMutex_;
    std::string searchText_;
    // The edit's text, kept by the search thread alone.
    std::string editText_;
    std::unique_ptr<ui::UiThread> thread_;
};

}  // namespace vellumax
