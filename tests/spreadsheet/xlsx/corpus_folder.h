#pragma once

#include <cstdlib>
#include <filesystem>

// The shared corpus: VELLUMAX_CORPUS when set (as CTest sets it), else the
// folder beside the checkout, so that test discovery lists the same files.
inline std::filesystem::path corpusFolder() {
    if (const char* folder = std::getenv("VELLUMAX_CORPUS")) return folder;
    auto checkout =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return checkout.parent_path() / "shared" / "corpus";
}
