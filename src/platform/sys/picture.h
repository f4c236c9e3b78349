#pragma once

#include <memory>
#include <string>

namespace sys {

// A picture loaded from a file, as the platform's picture objects are: the
// file it came from and its size in pixels. Hosts draw it from the file.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
};
using PicturePtr = std::shared_ptr<const Picture>;

// Loads a Windows bitmap (.bmp) file; null when the file is missing or is no
// bitmap the platform reads.
PicturePtr loadPicture(const std::string& path);

}  // namespace sys
