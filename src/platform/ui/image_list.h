#pragma once

#include <vector>

namespace ui {

// A list of same-sized images, each a bitmap resource id; hosts draw them.
class ImageList {
public:
    ImageList(int width, int height);

    // Appends an image; returns its index.
    int add(int resourceId);
    // Out-of-range indexes are ignored.
    void replace(int index, int resourceId);
    // -1 for an index out of range.
    int resourceAt(int index) const;
    int count() const { return static_cast<int>(resources_.size()); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<int> resources_;
};

}  // namespace ui
