#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace vellumax {

// The keys of the options map. Most are the ids of the dialog check boxes
// that edit them; the file stores the numbers.
enum class OptionKey : std::int32_t {
    taskbarSetting = 8001,  // the application's own "windows in taskbar" value, 0 or -1
    paneSide = 9001,        // 0 left, 1 right
    quickToggleCollapsed = 9003,
    currentTab = 9004,  // a PaneTab
    paneWidth = 9005,   // the docked pane's full width in pixels
    optionsPage = 9008,
    running = 9009,    // 0 while the add-in runs
    paneShown = 9011,  // flipped by hiding and showing the pane
    historyComplete = 9012,
    insertSheetCount = 9013,
    renameGroupOnDoubleClick = 14705,
    showItemNumbers = 16713,
    historyRecordSwitch = 28699,
    historyShowDetails = 28700,
    historyFullPath = 28701,
    hotKeysEnabled = 28703,
    multiSelect = 28704,
    homeIcons = 28705,
    homeCounts = 28706,
    homeAnimation = 28707,
    homeHeader = 28708,
    favoritesFullPath = 28713,
    favoritesShowDetails = 28714,
    favoritesOpenOnDoubleClick = 28715,
    favoritesOpenGroup = 28716,
    historyRecordSave = 28718,
    historyRecordOpen = 28719,
    autoUpdateCheck = 28727,
    insertFromList = 28758,
    indexUsedRange = 28762,
    indexCodeName = 29760,
    indexPrintArea = 29761,
    indexScrollArea = 29763,
    indexCellCount = 29764,
    indexVisibility = 29766,
};

// A key with the value loaded before the file is read (none: absent until
// first used) and the values the options dialog may give it.
struct OptionDefinition {
    OptionKey key;
    std::optional<std::int32_t> defaultValue;
    std::int32_t min = 0;
    std::int32_t max = 1;
};

// Every key, those with a default in the order loadDefaults sets them.
inline constexpr std::array<OptionDefinition, 35> optionDefinitions{{
    {OptionKey::optionsPage, 0, 0, 4},
    {OptionKey::taskbarSetting, 0, -1, 0},
    {OptionKey::paneSide, 1},
    {OptionKey::quickToggleCollapsed, 0},
    {OptionKey::running, 0, 0, 0},
    {OptionKey::currentTab, 0, 0, 3},
    {OptionKey::paneWidth, 100, 0, std::numeric_limits<std::int32_t>::max()},
    {OptionKey::historyComplete, 0},
    {OptionKey::homeIcons, 1},
    {OptionKey::homeCounts, 1},
    {OptionKey::homeAnimation, 1},
    {OptionKey::homeHeader, 1},
    {OptionKey::showItemNumbers, 1},
    {OptionKey::favoritesFullPath, 0},
    {OptionKey::favoritesShowDetails, 1},
    {OptionKey::favoritesOpenOnDoubleClick, 1},
    {OptionKey::renameGroupOnDoubleClick, 0},
    {OptionKey::multiSelect, 1},
    {OptionKey::favoritesOpenGroup, 1},
    {OptionKey::historyFullPath, 0},
    {OptionKey::historyShowDetails, 1},
    {OptionKey::historyRecordSwitch, 0},
    {OptionKey::historyRecordSave, 1},
    {OptionKey::historyRecordOpen, 1},
    {OptionKey::hotKeysEnabled, 1},
    {OptionKey::autoUpdateCheck, 0},
    {OptionKey::indexCodeName, 1},
    {OptionKey::indexUsedRange, 1},
    {OptionKey::indexCellCount, 1},
    {OptionKey::indexVisibility, 1},
    {OptionKey::indexScrollArea, 0},
    {OptionKey::indexPrintArea, 0},
    {OptionKey::paneShown, std::nullopt},
    {OptionKey::insertSheetCount, std::nullopt, 1, 99},
    {OptionKey::insertFromList, std::nullopt},
}};

}  // namespace vellumax
