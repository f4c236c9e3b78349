#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/addin.h"
#include "platform/com/server.h"

namespace vellumax {

// The COM class `Application`: the add-in object the application creates through the class
// factory, with the interfaces it calls. The services of the host process come from
// sys::processServices() and the add-in file is the library that holds this code.
std::shared_ptr<com::Unknown> createApplicationObject();
// The same object around an add-in built by the caller, for hosts that link the add-in.
std::shared_ptr<com::Unknown> createApplicationObject(Platform platform);

// The add-in inside an object made here, for tests of the add-in itself.
Addin& addinOf(com::Unknown& object);

// For the tests and benchmarks that link the add-in: makes the object in process, as the host
// would through the class factory, with the add-in file at addinFile; `addin` follows the add-in
// of the last object made.
std::function<std::shared_ptr<com::Unknown>(ui::WindowSystem&, sys::Desktop&)> linkedAddinMaker(
    Addin*& addin, std::string addinFile = {});

// How many objects are alive, for the server's unloading.
int liveApplicationObjects();

}  // namespace vellumax
