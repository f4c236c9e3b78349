/*
 * Loads COM add-ins from the libraries the registry names and takes them from connection to
 * release. For each program id set to load at start-up, the registry leads to a class id, then to
 * a library, whose class factory makes the object. The object joins the list of connected add-ins
 * only after its OnConnection has succeeded. A step that fails leaves one line in the list of
 * problems and the next add-in is tried. At the end beginShutdown is to come before release, which
 * does not send that notice itself; the destructor calls release again and then settles which
 * libraries may be unloaded.
 */
#include "spreadsheet/addins.h"

#include "platform/sys/json_string.h"
#include "platform/sys/registry.h"

namespace spreadsheet {
namespace {

std::string classesKey(const std::string& path) {
    return std::string(sys::registryRoot::classes) + "\\" + path;
}

}  // namespace

Addins::~Addins() {
    // The objects must go before the libraries are asked, since a library with live objects
    // reports that it is still in use. After an earlier release() the list is empty and no add-in
    // is disconnected twice.
    release();
    // A library whose objects are all gone may go; one still in use stays loaded.
    for (auto& loaded : libraries_)
        if (loaded.canUnloadNow() != com::result::ok) loaded.library.keepLoaded();
}

void Addins::loadRegistered(const sys::Registry& registry,
                            const excel::ApplicationPtr& application) {
    for (const auto& progId : registry.subkeys(office::addinsKey)) {
        const std::string key = std::string(office::addinsKey) + "\\" + progId;
        const auto* behavior = registry.value(key, office::loadBehaviorValue);
        // An add-in with no load behaviour, or with another one, is passed over without a note, as
        // it was not meant to load now.
        if (!behavior ||
            *behavior != sys::RegistryValue(static_cast<std::uint32_t>(office::loadAtStartup)))
            continue;
        std::string problem;
        auto object = createFromRegistry(registry, progId, problem);
        if (!object) {
            problems_.push_back(progId + ": " + problem);
            continue;
        }
        connect(progId, std::move(object), application);
    }
}

std::shared_ptr<com::Unknown> Addins::createFromRegistry(const sys::Registry& registry,
                                                         const std::string& progId,
                                                         std::string& problem) {
    const auto classId = registry.stringValue(classesKey(progId + "\\CLSID"), "");
    if (!classId) {
        problem = "no class is registered for the program id";
        return nullptr;
    }
    const auto path =
        registry.stringValue(classesKey("CLSID\\" + *classId + "\\InprocServer32"), "");
    if (!path) {
        problem = "the class " + *classId + " names no library";
        return nullptr;
    }
    std::string error;
    // The library belongs to this call until it is moved into libraries_, so the early returns
    // below give it up.
    auto library = sys::Library::load(*path, error);
    if (!library) {
        problem = "cannot load " + sys::jsonString(*path) + ": " + error;
        return nullptr;
    }
    auto* getClassObject = reinterpret_cast<com::GetClassObjectFunction*>(
        library->symbol(com::entryPoint::getClassObject));
    auto* canUnloadNow = reinterpret_cast<com::CanUnloadNowFunction*>(
        library->symbol(com::entryPoint::canUnloadNow));
    // Both entry points are required: one makes the object, the other is what the destructor asks
    // before it lets the library go.
    if (!getClassObject || !canUnloadNow) {
        problem = sys::jsonString(*path) + " is no in-process server";
        return nullptr;
    }
    void* factoryAddress = nullptr;
    const std::string factoryId(com::ClassFactory::iid);
    // A success code with a null factory is refused as well, because the pointer is used right
    // after.
    if (auto result = getClassObject(classId->c_str(), factoryId.c_str(), &factoryAddress);
        !com::succeeded(result) || !factoryAddress) {
        problem = sys::jsonString(*path) + " has no class factory for " + *classId + " (" +
                  com::resultText(result) + ")";
        return nullptr;
    }
    com::HResult result = com::result::fail;
    auto object = static_cast<com::ClassFactory*>(factoryAddress)->createInstance(result);
    // Recorded even when no object was made: the library's code has run by now, so it too must be
    // asked before unloading. Otherwise the entry keeps the code loaded for as long as the
    // returned object needs it.
    libraries_.push_back({std::move(*library), canUnloadNow});
    if (!object) problem = "the class factory created no object (" + com::resultText(result) + ")";
    return object;
}

void Addins::connect(std::string progId, std::shared_ptr<com::Unknown> object,
                     const excel::ApplicationPtr& application) {
    // loadRegistered has already filtered out null objects; this check serves callers that pass in
    // an object of their own.
    if (!object) {
        problems_.push_back(progId + ": no object was created");
        return;
    }
    auto connection = com::queryInterface<office::IDTExtensibility2>(*object);
    if (!connection) {
        problems_.push_back(progId + ": the object has no add-in connection");
        return;
    }
    // An add-in that refuses the connection is not listed, so it gets neither the start-up notice
    // nor the shutdown and disconnection calls. Its library stays in libraries_ until the
    // destructor.
    if (auto result = connection->onConnection(application, office::ConnectMode::startup);
        !com::succeeded(result)) {
        problems_.push_back(progId + ": OnConnection failed with " + com::resultText(result));
        return;
    }
    // The application tells every add-in loaded at start-up that its start is complete.
    connection->onStartupComplete();
    addins_.push_back({std::move(progId), std::move(object), std::move(connection)});
}

void Addins::beginShutdown() {
    for (auto& addin : addins_) addin.connection->onBeginShutdown();
}

void Addins::release() {
    // Every add-in is told of the disconnection before the first one is released.
    for (auto& addin : addins_) addin.connection->onDisconnection();
    addins_.clear();
}

}  // namespace spreadsheet
