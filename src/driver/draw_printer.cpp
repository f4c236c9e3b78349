/*
 * Sends a tree's custom-draw notifications to the pane's main window and prints what the handler
 * draws in reply. An opening notification goes first, then one for each visible item, and last a
 * post-paint if the opening answer asked for it. Each item gets a fresh recorder behind a canvas
 * that shifts positions, so its lines do not depend on where the row lies. Post-paint lines keep
 * the handler's own coordinates.
 */
#include "driver/draw_printer.h"

#include <string>

#include "driver/json_text.h"
#include "pane/pane_state.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace driver {
namespace {

// Passes every call on to a recording canvas, with positions moved so that
// the item's text rectangle starts at 0, 0.
class RelativeCanvas : public ui::Canvas {
public:
    // Holds the recorder by reference, so the recorder must outlive this canvas. With an origin of
    // 40, 18 a text drawn at 43, 20 is recorded at 3, 2.
    RelativeCanvas(ui::RecordingCanvas& recorder, ui::Point origin)
        : recorder_(recorder), origin_(origin) {}

    // The state setters call the base class as well as the recorder, to keep the state of both in
    // step.
    void selectFont(const ui::FontDesc& font) override {
        Canvas::selectFont(font);
        recorder_.selectFont(font);
    }
    void setTextColor(ui::Color color) override {
        Canvas::setTextColor(color);
        recorder_.setTextColor(color);
    }
    void setBackgroundColor(ui::Color color) override {
        Canvas::setBackgroundColor(color);
        recorder_.setBackgroundColor(color);
    }
    void setTransparentBackground(bool transparent) override {
        Canvas::setTransparentBackground(transparent);
        recorder_.setTransparentBackground(transparent);
    }
    void resetState(const ui::FontDesc& font, ui::Color text, ui::Color background,
                    bool transparent) override {
        Canvas::resetState(font, text, background, transparent);
        recorder_.resetState(font, text, background, transparent);
    }
    void textOut(int x, int y, std::string_view text) override {
        recorder_.textOut(x - origin_.x, y - origin_.y, text);
    }
    // A size has no position, so it needs no shift.
    ui::Size textExtent(std::string_view text) override { return recorder_.textExtent(text); }
    void drawBitmap(int resourceId, int x, int y, int width, int height,
                    std::optional<ui::Color> transparent) override {
        recorder_.drawBitmap(resourceId, x - origin_.x, y - origin_.y, width, height, transparent);
    }
    void fillRect(const ui::Rect& r, ui::Color color) override {
        recorder_.fillRect(r.offset(-origin_.x, -origin_.y), color);
    }
    int drawTextWrapped(const ui::Rect& r, std::string_view text) override {
        return recorder_.drawTextWrapped(r.offset(-origin_.x, -origin_.y), text);
    }

private:
    ui::RecordingCanvas& recorder_;
    ui::Point origin_;
};

std::string resultWord(ui::Result result) {
    // The default result is compared as a whole value, before the flags are tested. Other results
    // join their flags, as in "NEWFONT|NOTIFYPOSTPAINT"; bits outside the four below add nothing
    // to the text.
    if (result == ui::customDrawDefault) return "DEFAULT";
    std::string words;
    const auto add = [&](ui::Result flag, const char* word) {
        if (!(result & flag)) return;
        if (!words.empty()) words += '|';
        words += word;
    };
    add(ui::customDrawNewFont, "NEWFONT");
    add(ui::customDrawSkipDefault, "SKIPDEFAULT");
    add(ui::customDrawNotifyPostPaint, "NOTIFYPOSTPAINT");
    add(ui::customDrawNotifyItemDraw, "NOTIFYITEMDRAW");
    return words;
}

// The item states as the tree's own paint pass reports them.
ui::CustomDraw itemPrePaint(ui::TreeView& tree, ui::TreeItem* item, const ui::Rect& row,
                            const ui::Rect& label) {
    ui::CustomDraw draw;
    draw.stage = ui::CustomDraw::itemPrePaint;
    draw.item = item;
    draw.itemRect = row;
    draw.textRect = label;
    // While a drop target is highlighted, only it is drawn selected.
    draw.selected = tree.dropHighlight()
                        ? item == tree.dropHighlight()
                        : tree.isSelected(item) && (tree.system().focus() == &tree ||
                                                    (tree.style() & ui::tvsShowSelAlways));
    draw.hot = item == tree.hotItem();
    // The drop highlight plays no part here: the caret item stays focused even while another row
    // is drawn selected.
    draw.focused = tree.system().focus() == &tree && item == tree.caret();
    draw.level = tree.level(item);
    return draw;
}

}  // namespace

void printDraw(std::ostream& out, const vellumax::PaneWindows& windows, ui::TreeView& tree) {
    // Without the main window nobody answers the notifications, so nothing is printed.
    if (!windows.paneMainWindow) return;
    // The notification only points at the caller's draw, which therefore has to live until send()
    // returns.
    auto paint = [&](ui::CustomDraw& draw) {
        ui::Notify notify;
        notify.from = &tree;
        notify.code = ui::NotifyCode::customDraw;
        notify.draw = &draw;
        return tree.system().send(*windows.paneMainWindow, notify);
    };
    ui::CustomDraw prePaint;
    // The answer is kept for the end: items are sent whatever it says, and only the post-paint
    // depends on it.
    const ui::Result pre = paint(prePaint);
    for (ui::TreeItem* item : tree.visibleItems()) {
        const auto row = tree.itemRect(item, false);
        const auto label = tree.itemRect(item, true);
        // An item that lacks either rectangle is left out altogether, its label line included.
        if (!row || !label) continue;
        ui::RecordingCanvas recorder;
        RelativeCanvas canvas(recorder, {label->left, label->top});
        ui::CustomDraw draw = itemPrePaint(tree, item, *row, *label);
        draw.canvas = &canvas;
        // Sets the state the handler starts from, so it must come before the notification:
        // selection colors for a selected item, else black on the tree's background, both opaque.
        canvas.resetState(
            tree.font(), draw.selected ? ui::TreeView::selectionText : ui::rgb(0, 0, 0),
            draw.selected ? ui::TreeView::selectionBackground : tree.backgroundColor(), false);
        const ui::Result result = paint(draw);

        out << jsonString(tree.text(item)) << '\n';
        for (const std::string& line : recorder.lines()) out << "  " << line << '\n';
        out << "  result " << resultWord(result) << '\n';
    }
    // What the tree draws over its items when it asks for it (a drag's insertion marker).
    if (pre & ui::customDrawNotifyPostPaint) {
        // The drawing belongs to no single item, so the recorder is used directly, without an
        // origin to subtract.
        ui::RecordingCanvas recorder;
        ui::CustomDraw postPaint;
        postPaint.stage = ui::CustomDraw::postPaint;
        postPaint.canvas = &recorder;
        paint(postPaint);
        out << "postpaint\n";
        for (const std::string& line : recorder.lines()) out << "  " << line << '\n';
    }
}

}  // namespace driver
