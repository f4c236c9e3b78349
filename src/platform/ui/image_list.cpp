/*
 * Keeps resource ids in the order they were added; an index stays valid because nothing is ever
 * removed.
 */
#include "platform/ui/image_list.h"

namespace ui {

ImageList::ImageList(int width, int height) : width_(width), height_(height) {}

int ImageList::add(int resourceId) {
    resources_.push_back(resourceId);
    return count() - 1;
}

void ImageList::replace(int index, int resourceId) {
    // The range check precedes the cast, which would turn a negative index into a huge one.
    if (index >= 0 && index < count()) resources_[static_cast<std::size_t>(index)] = resourceId;
}

int ImageList::resourceAt(int index) const {
    return index >= 0 && index < count() ? resources_[static_cast<std::size_t>(index)] : -1;
}

}  // namespace ui
