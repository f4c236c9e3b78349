// The paint pass: custom-draw notifications and the tree's own drawing of an item.
#include "platform/ui/canvas.h"
#include "platform/ui/detail/tree_view_impl.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace ui {
namespace {

constexpr Color defaultText = rgb(0, 0, 0);
constexpr int labelPadding = 2;

}  // namespace

bool TreeView::drawnSelected(const TreeItem* item) const {
    // While a drop target is highlighted, only it is drawn selected.
    if (dropHighlight_) return item == dropHighlight_;
    return item->selected && (system().focus() == this || (style() & tvsShowSelAlways));
}

void TreeView::drawItemDefault(Canvas& canvas, TreeItem* item, const Rect& textRect, bool selected,
                               bool newFont) {
    if (!newFont)
        canvas.resetState(font(), canvas.textColor(), canvas.backgroundColor(),
                          canvas.transparentBackground());
    if (images_) {
        const int index = item == caret_ ? item->selectedImage : item->image;
        const int resource = images_->resourceAt(index);
        if (resource >= 0)
            canvas.drawBitmap(resource, textRect.left - images_->width() - 3, textRect.top,
                              images_->width(), images_->height());
    }
    if (selected) canvas.fillRect(textRect, canvas.backgroundColor());
    canvas.textOut(textRect.left + labelPadding, textRect.top, item->text);
}

void TreeView::paint(Canvas& canvas) {
    clearPaint();
    const Rect client = clientRect();
    canvas.resetState(font(), defaultText, backgroundColor(), false);
    canvas.fillRect(client, backgroundColor());

    CustomDraw draw;
    draw.stage = CustomDraw::prePaint;
    draw.itemRect = client;
    draw.canvas = &canvas;
    Notify n;
    n.code = NotifyCode::customDraw;
    n.draw = &draw;
    const Result pre = notify(n);
    if (pre & customDrawSkipDefault) return;

    // Only the rows in view: the cost does not grow with the tree.
    const std::size_t first = scrollPos_;
    const std::size_t rows =
        static_cast<std::size_t>((client.height() + itemHeight_ - 1) / itemHeight_);
    std::vector<TreeItem*> items;
    items.reserve(rows);
    for (TreeItem* item : visibleItems(first, rows)) items.push_back(item);
    Impl::WatchList watchItems(*impl_, items);

    const bool focused = system().focus() == this;
    for (std::size_t i = 0; i < items.size(); ++i) {
        TreeItem* item = items[i];
        if (!item) continue;  // deleted by a handler of an earlier row
        const int lvl = level(item);
        const Rect textRect = labelRect(item, lvl, first + i);
        const Rect rowRect{0, textRect.top, client.width(), textRect.bottom};
        const bool selected = drawnSelected(item);
        canvas.resetState(font(), selected ? selectionText : defaultText,
                          selected ? selectionBackground : backgroundColor(), false);

        Result itemResult = customDrawDefault;
        draw = CustomDraw{};
        draw.item = item;
        draw.itemRect = rowRect;
        draw.textRect = textRect;
        draw.canvas = &canvas;
        draw.selected = selected;
        draw.hot = item == hot_;
        draw.focused = focused && item == caret_;
        draw.level = lvl;
        if (pre & customDrawNotifyItemDraw) {
            draw.stage = CustomDraw::itemPrePaint;
            itemResult = notify(n);
            if (!items[i]) continue;
        }
        Rect drawnRect = textRect;
        if (itemResult & customDrawNewFont) {
            // As the platform does, the label is measured again in the font
            // the owner chose, and keeps that width for hit tests and the
            // next paint; a changed width repaints, so that what the owner
            // draws beside the label follows it.
            const std::uint8_t index = labelFontIndex(canvas.font());
            if (index != item->labelFont) {
                item->labelFont = index;
                drawnRect = labelRect(item, lvl, first + i);
                invalidate();
            }
        }
        if (!(itemResult & customDrawSkipDefault))
            drawItemDefault(canvas, item, drawnRect, selected,
                            (itemResult & customDrawNewFont) != 0);
        if (itemResult & customDrawNotifyPostPaint) {
            draw.stage = CustomDraw::itemPostPaint;
            notify(n);
        }
    }
    if (pre & customDrawNotifyPostPaint) {
        draw = CustomDraw{};
        draw.stage = CustomDraw::postPaint;
        draw.itemRect = client;
        draw.canvas = &canvas;
        notify(n);
    }
}

}  // namespace ui
