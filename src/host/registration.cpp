/*
 * Builds the registry entries that let the host find and load the add-in, and takes them out
 * again. registerServer and unregisterServer pass a change to changeRegistryFile, which loads the
 * registry file, applies the change in memory and saves the file only if something differs. Small
 * key helpers derive the paths from the ids in the registration namespace, so writing and removing
 * address the same keys. Registry errors come back as classRegistration instead of as exceptions.
 */
#include "host/registration.h"

#include "platform/office/addin_interfaces.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"

namespace vellumax {
namespace {

using namespace registration;

constexpr std::string_view kClassName = "Application Class";
constexpr std::string_view kAddinName = "VellumaxExcel";

std::string key(std::string_view root, std::string_view path) {
    return std::string(root) + "\\" + std::string(path);
}

std::string addinKey() { return std::string(office::addinsKey) + "\\" + std::string(programId); }
// The path passed to key ends in a separator because the id is appended afterwards, giving the
// classes root, CLSID and the id in braces.
std::string classKey() { return key(sys::registryRoot::classes, "CLSID\\") + std::string(classId); }
std::string typeLibraryKey() {
    return key(sys::registryRoot::classes, "TypeLib\\") + std::string(typeLibraryId);
}
std::string interfaceKey() {
    return key(sys::registryRoot::classes, "Interface\\") + std::string(applicationInterfaceId);
}

// The registration script: the two program ids and the class, replaced whole.
void registerClass(sys::Registry& registry, const std::string& addinFilePath) {
    const std::string versioned = key(sys::registryRoot::classes, versionedProgramId);
    registry.setValue(versioned, "", std::string(kClassName));
    registry.setValue(versioned + "\\CLSID", "", std::string(classId));

    const std::string independent = key(sys::registryRoot::classes, programId);
    registry.setValue(independent, "", std::string(kClassName));
    registry.setValue(independent + "\\CLSID", "", std::string(classId));
    registry.setValue(independent + "\\CurVer", "", std::string(versionedProgramId));

    const std::string cls = classKey();
    // Deleting first keeps leftovers of an earlier registration from surviving; the program id
    // keys above are overwritten value by value instead.
    registry.deleteKey(cls);
    registry.setValue(cls, "", std::string(kClassName));
    registry.setValue(cls + "\\ProgID", "", std::string(versionedProgramId));
    registry.setValue(cls + "\\VersionIndependentProgID", "", std::string(programId));
    registry.createKey(cls + "\\Programmable");
    registry.setValue(cls + "\\InprocServer32", "", addinFilePath);
    registry.setValue(cls + "\\TypeLib", "", std::string(typeLibraryId));
}

// The type library lives in the add-in file; its interface is described for automation.
void registerTypeLibrary(sys::Registry& registry, const std::string& addinFilePath) {
    const std::string version = typeLibraryKey() + "\\1.0";
    registry.deleteKey(typeLibraryKey());
    registry.setValue(version, "", std::string("VellumaxExcel 1.0 Type Library"));
    registry.setValue(version + "\\0\\linux", "", addinFilePath);
    registry.setValue(version + "\\FLAGS", "", std::string("0"));
    // The last character is dropped as the trailing separator, so a folder part of "/opt/app/"
    // gives "/opt/app"; a lone "/" stays.
    std::string folder = sys::folderPart(addinFilePath);
    if (folder.size() > 1) folder.pop_back();
    registry.setValue(version + "\\HELPDIR", "", folder);

    const std::string iface = interfaceKey();
    registry.deleteKey(iface);
    registry.setValue(iface, "", std::string("IApplication"));
    registry.setValue(iface + "\\TypeLib", "", std::string(typeLibraryId));
    registry.setValue(iface + "\\TypeLib", "Version", std::string("1.0"));
}

template <class Change>
com::HResult changeRegistryFile(const std::string& registryPath, Change&& change) {
    if (registryPath.empty()) return com::result::classRegistration;
    try {
        auto registry = sys::Registry::load(registryPath);
        // A copy taken before the change, to compare with afterwards; a registration that rewrites
        // identical entries can then return ok without touching the file.
        const auto before = registry.keys();
        change(registry);
        if (registry.keys() == before) return com::result::ok;
        return registry.save(registryPath, nullptr) ? com::result::ok
                                                    : com::result::classRegistration;
    } catch (const sys::RegistryError&) {
        return com::result::classRegistration;
    }
}

}  // namespace

void writeRegistration(sys::Registry& registry, const std::string& addinFilePath) {
    const std::string addin = addinKey();
    // The add-in key is not deleted first, so other values under it outlive a repeated
    // registration.
    registry.setValue(addin, "FriendlyName", std::string(kAddinName));
    registry.setValue(addin, "Description", std::string(kAddinName));
    // The load behavior goes in as a 32-bit number, the two names before it as text.
    registry.setValue(addin, office::loadBehaviorValue,
                      static_cast<std::uint32_t>(office::loadAtStartup));
    registerClass(registry, addinFilePath);
    registerTypeLibrary(registry, addinFilePath);
}

void removeRegistration(sys::Registry& registry) {
    // These are the six keys that writeRegistration fills: add-in, two program ids, class, type
    // library and interface. A key added there has to be removed here too.
    registry.deleteKey(addinKey());
    registry.deleteKey(key(sys::registryRoot::classes, versionedProgramId));
    registry.deleteKey(key(sys::registryRoot::classes, programId));
    registry.deleteKey(classKey());
    registry.deleteKey(typeLibraryKey());
    registry.deleteKey(interfaceKey());
}

com::HResult registerServer(const std::string& registryPath, const std::string& addinFilePath) {
    return changeRegistryFile(
        registryPath, [&](sys::Registry& registry) { writeRegistration(registry, addinFilePath); });
}

com::HResult unregisterServer(const std::string& registryPath) {
    return changeRegistryFile(registryPath,
                              [](sys::Registry& registry) { removeRegistration(registry); });
}

}  // namespace vellumax
