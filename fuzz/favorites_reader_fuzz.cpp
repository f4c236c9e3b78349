// Feeds arbitrary bytes to the favorites reader as fileSessions.dat: no
// input crashes, hangs or reaches undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"
#include "platform/sys/clock.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = inputFile("sessions", data, size);
    sys::VirtualClock clock{{2026, 12, 1}};
    ui::WindowSystem windows{clock};
    ui::TreeView& tree = windows.createTreeView(nullptr, 0);
    auto* itemFavs = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "");
    auto* itemGroups = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "");
    vellumax::FavoritesTree favorites{tree, itemFavs, itemGroups};
    vellumax::readSessionFiles(favorites, file);
    return 0;
}
