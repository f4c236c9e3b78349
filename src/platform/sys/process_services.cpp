#include "platform/sys/process_services.h"

namespace sys {
namespace {

// Once per process: the platform is one shared library for the host and its add-ins.
ProcessServices services;

}  // namespace

void setProcessServices(ProcessServices newServices) { services = newServices; }

ProcessServices processServices() { return services; }

}  // namespace sys
