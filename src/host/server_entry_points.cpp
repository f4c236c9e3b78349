// The four entry points of the add-in library, its only exported symbols.
#include <atomic>

#include "host/addin_object.h"
#include "host/registration.h"
#include "platform/com/server.h"
#include "platform/sys/library.h"
#include "platform/sys/registry.h"

namespace {

// The factory of the one class of this server; server locks keep the library loaded.
class ApplicationFactory final : public com::ClassFactory {
public:
    // Reports failure through both result and a null pointer when no object was created.
    std::shared_ptr<com::Unknown> createInstance(com::HResult& result) override {
        auto object = vellumax::createApplicationObject();
        result = object ? com::result::ok : com::result::fail;
        return object;
    }
    com::HResult lockServer(bool lock) override {
        // An unlock takes back one earlier lock, so two locks and one unlock leave the count at 1
        // and the library locked.
        locks_ += lock ? 1 : -1;
        return com::result::ok;
    }
    bool locked() const { return locks_ > 0; }

private:
    std::atomic<int> locks_ = 0;
};

// DllGetClassObject hands out the address of this one static factory, so callers share it and must
// not delete it.
ApplicationFactory factory;

// An address inside this library identifies the library's own file, where the path of the running
// program would name the host.
std::string addinFilePath() { return sys::modulePathOf(&factory); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) com::HResult DllGetClassObject(const char* clsid,
                                                                      const char* iid,
                                                                      void** object) {
    if (!object) return com::result::pointer;
    *object = nullptr;
    // The output is already null here, so a refusal below leaves the caller with no stale pointer.
    if (!clsid || vellumax::registration::classId != clsid) return com::result::classNotAvailable;
    if (!iid || com::ClassFactory::iid != iid) return com::result::noInterface;
    *object = static_cast<com::ClassFactory*>(&factory);
    return com::result::ok;
}

__attribute__((visibility("default"))) com::HResult DllCanUnloadNow() {
    // Unloading needs both: no living application object and no outstanding lock.
    return vellumax::liveApplicationObjects() == 0 && !factory.locked() ? com::result::ok
                                                                        : com::result::falseResult;
}

__attribute__((visibility("default"))) com::HResult DllRegisterServer() {
    return vellumax::registerServer(sys::registryFilePath(), addinFilePath());
}

__attribute__((visibility("default"))) com::HResult DllUnregisterServer() {
    return vellumax::unregisterServer(sys::registryFilePath());
}
}
