// Instant search: the search thread with its dialog, the overlay over the
// pane's search box, and labels drawn with the search text picked out.
#include "pane/instant_search.h"

#include <string>

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edit.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_system.h"

namespace vellumax {
namespace {

// The label buffer holds 250 bytes with its terminator.
constexpr std::size_t labelLimit = 249;

// 80 x 17 dialog units at the base units of the dialog's "Arial" 8 font.
constexpr int kSearchDialogWidth = 120;
constexpr int kSearchDialogHeight = 28;
// How far the cursor may stray from the search box before the box is given back.
constexpr int kOverlayMargin = 70;

constexpr ui::Color matchText = ui::rgb(255, 0, 0);
constexpr ui::Color matchBackground = ui::rgb(254, 255, 11);
constexpr ui::Color unmatchedText = ui::rgb(217, 217, 217);
constexpr ui::Color unmatchedBackground = ui::rgb(255, 255, 255);

ui::Rect grown(const ui::Rect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The bytes of the last character of a UTF-8 text.
std::size_t lastCharLength(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    return start > 0 ? text.size() - start + 1 : text.size();
}

}  // namespace

InstantSearch::InstantSearch(Addin& addin) : addin_(addin) {}

InstantSearch::~InstantSearch() { stopSearchThread(); }

bool InstantSearch::startSearchThread() {
    auto& windows = addin_.windows();
    auto& pane = addin_.pane();
    const ui::Size screen = windows.screenSize();
    const int left = (screen.cx - kSearchDialogWidth) / 2;
    const int top = (screen.cy - kSearchDialogHeight) / 2;
    searchDialog = &windows.createWindow(
        "SearchDialog", "", nullptr,
        {left, top, left + kSearchDialogWidth, top + kSearchDialogHeight}, 0, ui::wsExToolWindow);
    searchDialogEdit =
        &windows.createEdit(searchDialog, "", ui::wsChild | ui::wsVisible, ui::wsExClientEdge,
                            {0, 0, kSearchDialogWidth, kSearchDialogHeight});
    searchDialogEdit->setFont(pane.fonts.regular8);
    const int brush = pane.resources.whiteBrush;
    // The dialog's procedure, on the search thread.
    searchDialog->setProcedure([this, brush](ui::Window& self, const ui::Message& message) {
        return atHandlerEdge([&] {
            // The edit's text is black on a transparent background.
            if (const auto* colour = std::get_if<ui::CtlColorEdit>(&message)) {
                if (colour->edit != searchDialogEdit || !colour->canvas) return ui::Result{0};
                colour->canvas->setTextColor(ui::rgb(0, 0, 0));
                colour->canvas->setTransparentBackground(true);
                return ui::Result{brush};
            }
            // Closing only hides the dialog, which keeps its text for the next
            // click into the box; the box takes its place again, or nothing
            // would be left to click.
            if (std::holds_alternative<ui::Close>(message)) {
                addin_.windows().sendFromThread([this] {
                    if (searchDialog->isVisible()) giveBackSearchBox();
                });
                return ui::Result{0};
            }
            return ui::Window::defaultProcedure(self, message);
        });
    });
    thread_ = std::make_unique<ui::UiThread>(windows);
    thread_->adopt(*searchDialog);
    thread_->adopt(*searchDialogEdit);
    // The thread ends at its first message once shutdown has begun.
    return thread_->start([this] { return addin_.host().shutdownRequested.load(); });
}

void InstantSearch::stopSearchThread() {
    if (thread_) thread_->stop();
}

void InstantSearch::typeText(std::string_view text) {
    if (!thread_) return;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sys::truncateChars(text.substr(i), 1).size();
        thread_->post([this, typed = std::string(text.substr(i, length))] {
            setEditText(editText_ + typed);
        });
        i += length;
    }
}

void InstantSearch::typeBackspace() {
    if (!thread_) return;
    thread_->post([this] {
        if (editText_.empty()) return;
        std::string text = editText_;
        text.resize(text.size() - lastCharLength(text));
        setEditText(std::move(text));
    });
}

void InstantSearch::waitUntilIdle() {
    if (thread_) thread_->waitUntilIdle();
}

void InstantSearch::clearSearch() {
    // Without the search thread nothing else touches the edit's text, and
    // the change is handled here in its place.
    if (!thread_ || !thread_->send([this] { setEditText(""); })) setEditText("");
}

void InstantSearch::updateSearchOverlay() {
    if (!searchDialog) return;
    auto& desktop = addin_.desktop();
    auto& windows = addin_.pane().windows;
    ui::Edit& box = *windows.hwndSearchBox;
    const ui::Rect rectSearch = box.screenRect();
    const auto screen = desktop.cursorPos();
    const ui::Point cursor{screen.x, screen.y};
    ui::Window* foreground = desktop.foreground().window;
    // Giving the box back brings the window that holds the pane to the
    // foreground: the main window, or a floating pane's own frame.
    const bool workedIn =
        foreground && (foreground == windows.paneMainWindow || foreground == searchDialog ||
                       foreground == addin_.host().excelMainWindow ||
                       foreground == &windows.paneMainWindow->topLevel());
    if (desktop.keyDown(sys::Key::leftButton) && rectSearch.contains(cursor) && workedIn &&
        box.isShown()) {
        searchDialogEdit->move(0, 0, rectSearch.width(), rectSearch.height());
        searchDialog->setExStyle(searchDialog->exStyle() | ui::wsExTopmost);
        searchDialog->move(rectSearch.left, rectSearch.top, rectSearch.width(),
                           rectSearch.height());
        box.show(false);
        searchDialog->show(true);
    }
    if (searchDialog->isVisible() && !grown(rectSearch, kOverlayMargin).contains(cursor))
        giveBackSearchBox();
}

void InstantSearch::giveBackSearchBox() {
    ui::Edit& box = *addin_.pane().windows.hwndSearchBox;
    box.show(true);
    searchDialog->show(false);
    addin_.desktop().bringToForeground(box);
}

std::string InstantSearch::searchText() const {
    std::lock_guard lock(searchTextMutex_);
    return searchText_;
}

void InstantSearch::publishSearchText(std::string text) {
    std::lock_guard lock(searchTextMutex_);
    searchText_ = std::move(text);
}

void InstantSearch::drawHighlightedText(ui::Canvas& canvas, int x, int y,
                                        std::string_view text) const {
    const std::string label = sys::truncateChars(text, labelLimit);
    const std::string query = searchText();
    if (query.empty()) {
        canvas.textOut(x, y, label);
        return;
    }
    const std::string folded = sys::toLowerCase(label);
    const auto found = folded.find(query);
    if (found == std::string::npos) {
        canvas.setTextColor(unmatchedText);
        canvas.setBackgroundColor(unmatchedBackground);
        canvas.textOut(x, y, label);
        return;
    }

    // Folding keeps one character per character but not always its byte
    // length, so the match is carried over to the label by character counts;
    // the matched run keeps the label's own letter case.
    const std::string_view whole = label;
    const std::size_t beforeBytes =
        sys::truncateChars(whole, sys::charCount(folded.substr(0, found))).size();
    const std::string_view before = whole.substr(0, beforeBytes);
    const std::string_view rest = whole.substr(beforeBytes);
    const std::string_view match =
        rest.substr(0, sys::truncateChars(rest, sys::charCount(query)).size());
    const std::string_view after = rest.substr(match.size());

    const ui::Color textColor = canvas.textColor();
    const ui::Color backgroundColor = canvas.backgroundColor();
    const bool transparent = canvas.transparentBackground();
    if (!before.empty()) {
        canvas.textOut(x, y, before);
        x += canvas.textExtent(before).cx;
    }
    if (transparent) canvas.setTransparentBackground(false);
    canvas.setBackgroundColor(matchBackground);
    canvas.setTextColor(matchText);
    canvas.textOut(x, y, match);
    x += canvas.textExtent(match).cx;
    canvas.setTextColor(textColor);
    canvas.setBackgroundColor(backgroundColor);
    if (transparent) canvas.setTransparentBackground(true);
    if (!after.empty()) canvas.textOut(x, y, after);
}

}  // namespace vellumax
