#include "platform/sys/picture.h"

#include <cstdint>

#include "platform/sys/files.h"

namespace sys {
namespace {

// The file header (14 bytes) and the size fields of the info header.
constexpr std::size_t kHeaderBytes = 26;
// Larger pictures are refused rather than trusted.
constexpr std::int32_t kMaxSide = 4096;

std::int32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return static_cast<std::int32_t>(value);
}

}  // namespace

PicturePtr loadPicture(const std::string& path) {
    auto bytes = readFile(path, kHeaderBytes);
    if (!bytes || bytes->size() < kHeaderBytes || bytes->compare(0, 2, "BM") != 0) return nullptr;
    std::int32_t width = little32(*bytes, 18);
    std::int32_t height = little32(*bytes, 22);
    if (width <= 0 || width > kMaxSide || height < -kMaxSide || height > kMaxSide) return nullptr;
    // A negative height marks a top-down bitmap.
    if (height < 0) height = -height;
    if (height == 0) return nullptr;
    return std::make_shared<const Picture>(Picture{path, width, height});
}

}  // namespace sys
