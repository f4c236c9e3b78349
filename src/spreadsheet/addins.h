#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/server.h"
#include "platform/excel/fwd.h"
#include "platform/office/addin_interfaces.h"
#include "platform/sys/library.h"

namespace sys {
class Registry;
}

namespace spreadsheet {

// An add-in object the application created and connected, by its program id.
struct ConnectedAddin {
    std::string progId;
    std::shared_ptr<com::Unknown> object;
    std::shared_ptr<office::IDTExtensibility2> connection;
};

// The application's add-ins: at start-up it finds those registered under the add-in key with
// load behaviour 3, loads each library, gets its class factory, creates the object and
// connects it; at the end it shuts them down and disconnects and releases them. Libraries are
// unloaded only when this goes, and only those that allow it: a host keeps it until the
// windows the add-ins made (whose procedures are the libraries' code) are gone.
class Addins {
public:
    Addins() = default;
    ~Addins();
    Addins(const Addins&) = delete;
    Addins& operator=(const Addins&) = delete;

    // Loads and connects every add-in registered to load at start-up. What keeps one from
    // loading is noted in problems(), one line each; the others load regardless.
    void loadRegistered(const sys::Registry& registry, const excel::ApplicationPtr& application);
    // Connects an add-in object made by the host itself.
    void connect(std::string progId, std::shared_ptr<com::Unknown> object,
                 const excel::ApplicationPtr& application);
    // OnBeginShutdown on each add-in, as the application closes.
    void beginShutdown();
    // OnDisconnection on each add-in, then releases them.
    void release();
    // Notes a problem found before loading (a registry that cannot be read).
    void noteProblem(std::string problem) { problems_.push_back(std::move(problem)); }

    const std::vector<ConnectedAddin>& connected() const { return addins_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct LoadedLibrary {
        sys::Library library;
        com::CanUnloadNowFunction* canUnloadNow = nullptr;
    };

    // The object of the add-in's class, from the library the registry names for it.
    std::shared_ptr<com::Unknown> createFromRegistry(const sys::Registry& registry,
                                                     const std::string& progId,
                                                     std::string& problem);

    std::vector<LoadedLibrary> libraries_;
    std::vector<ConnectedAddin> addins_;
    std::vector<std::string> problems_;
};

}  // namespace spreadsheet
