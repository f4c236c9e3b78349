#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The shared corpus: VELLUMAX_CORPUS when set (as CTest sets it), else the
// folder beside the checkout, so that test discovery lists the same files.
inline std::filesystem::path corpusFolder() {
    if (const char* folder = std::getenv("VELLUMAX_CORPUS")) return folder;
    auto checkout =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return checkout.parent_path() / "shared" / "corpus";
}

// The workbooks of the corpus, sorted; one placeholder when there is none,
// so that a parameterized suite still reports its skip.
inline std::vector<std::string> corpusWorkbooks() {
    std::vector<std::string> files;
    auto folder = corpusFolder();
    if (!std::filesystem::is_directory(folder)) return {"(no corpus)"};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto ext = entry.path().extension();
        if (ext == ".xlsx" || ext == ".xlsm") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}
