#pragma once

#include <memory>

#include "host/addin.h"
#include "platform/com/server.h"

namespace vellumax {

// The COM class `Application`: the add-in object the application creates through the class
// factory, with the interfaces it calls. The services of the host process come from
// sys::processServices() and the add-in file is the library that holds this code.
std::shared_ptr<com::Unknown> createApplicationObject();
// The same object around an add-in built by the caller, for hosts that link the add-in.
std::shared_ptr<com::Unknown> createApplicationObject(Platform platform);

// How many objects are alive, for the server's unloading.
int liveApplicationObjects();

}  // namespace vellumax
