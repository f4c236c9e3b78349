#pragma once

#include <string>
#include <string_view>

#include "platform/com/server.h"

namespace sys {
class Registry;
}

namespace vellumax {

// The add-in's identity in the registry.
namespace registration {
inline constexpr std::string_view classId = "{D1B9D3A5-CD56-4E80-BEF7-850A5037DBBB}";
inline constexpr std::string_view typeLibraryId = "{C1204554-91C3-45F9-8A78-D4CD75E06BBB}";
inline constexpr std::string_view applicationInterfaceId = "{D148FA9E-B598-4B36-B04E-3B9A12E24BBB}";
inline constexpr std::string_view programId = "VellumaxExcelP.App";
inline constexpr std::string_view versionedProgramId = "VellumaxExcelP.App.1";
}  // namespace registration

// Writes the add-in key, the class registration and the type library registration for the
// add-in file at the path.
void writeRegistration(sys::Registry& registry, const std::string& addinFilePath);
// Removes what writeRegistration wrote; the shared CLSID, TypeLib and Interface keys stay.
void removeRegistration(sys::Registry& registry);

// Applies writeRegistration or removeRegistration to the registry file: ok, or
// classRegistration when the file cannot be read or replaced.
com::HResult registerServer(const std::string& registryPath, const std::string& addinFilePath);
com::HResult unregisterServer(const std::string& registryPath);

}  // namespace vellumax
