// Feeds arbitrary bytes to the history reader as fileHistory.dat: no input
// crashes, hangs or reaches undefined behaviour.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"
#include "platform/sys/clock.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = inputFile("history", data, size);
    sys::VirtualClock clock{{2026, 12, 1}};
    ui::WindowSystem windows{clock};
    ui::TreeView& tree = windows.createTreeView(nullptr, 0);
    std::array<ui::TreeItem*, 9> buckets{};
    for (auto& bucket : buckets)
        bucket = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "bucket");
    vellumax::HistoryTree history{tree, buckets};
    vellumax::readHistoryFile(history, file, sys::LocalTime{2026, 12, 1, 9, 30});
    return 0;
}
