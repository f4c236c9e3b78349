#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// In-process servers: libraries that hand out objects through a class factory and register
// themselves, reached through four exported functions with C linkage.
namespace com {

using HResult = std::int32_t;

namespace result {
inline constexpr HResult ok = 0;
inline constexpr HResult falseResult = 1;
inline constexpr HResult noInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult pointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult fail = static_cast<HResult>(0x80004005u);
inline constexpr HResult classNotAvailable = static_cast<HResult>(0x80040111u);
// Self-registration could not write the type library's or the class's registration.
inline constexpr HResult typeLibraryRegistration = static_cast<HResult>(0x80040200u);
inline constexpr HResult classRegistration = static_cast<HResult>(0x80040201u);
}  // namespace result

inline bool succeeded(HResult result) { return result >= 0; }
// The result as the system prints it: "0x80040201".
std::string resultText(HResult result);

// An object of a server: it hands out its interfaces by interface id. Every interface handle
// shares the ownership of the whole object.
class Unknown {
public:
    virtual ~Unknown() = default;
    // The interface, or null when the object has none with that id.
    virtual std::shared_ptr<void> queryInterface(std::string_view iid) = 0;
};

// The interface Interface (which names its id as Interface::iid) of the object, or null.
template <class Interface>
std::shared_ptr<Interface> queryInterface(Unknown& object) {
    return std::static_pointer_cast<Interface>(object.queryInterface(Interface::iid));
}

// Creates the objects of one class of a server.
class ClassFactory {
public:
    static constexpr std::string_view iid = "IClassFactory";

    // A new object, or null with the reason in result.
    virtual std::shared_ptr<Unknown> createInstance(HResult& result) = 0;
    // Keeps the server loaded while locked, even with no object alive.
    virtual HResult lockServer(bool lock) = 0;

protected:
    ~ClassFactory() = default;
};

// The four entry points of a server, exported with C linkage under these names. Class and
// interface ids are texts ("{D1B9D3A5-...}"); DllGetClassObject stores a ClassFactory* that
// lives as long as the library.
namespace entryPoint {
inline constexpr const char* getClassObject = "DllGetClassObject";
inline constexpr const char* canUnloadNow = "DllCanUnloadNow";
inline constexpr const char* registerServer = "DllRegisterServer";
inline constexpr const char* unregisterServer = "DllUnregisterServer";
}  // namespace entryPoint

extern "C" {
using GetClassObjectFunction = HResult(const char* clsid, const char* iid, void** object);
using CanUnloadNowFunction = HResult();
using RegisterServerFunction = HResult();
}

}  // namespace com
