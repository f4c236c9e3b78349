#pragma once

// The options dialog's resource and the controls its procedures address.
namespace vellumax::optionsIds {

inline constexpr int dialog = 24332;
inline constexpr int pageList = 28685;
inline constexpr int ok = 28686;
inline constexpr int cancel = 28687;

inline constexpr int versionText = 17727;
inline constexpr int uninstall = 28749;
inline constexpr int checkForUpdates = 18658;
inline constexpr int getUpdate = 18659;
inline constexpr int updateInformation = 28726;

inline constexpr int pageCount = 5;

}  // namespace vellumax::optionsIds
