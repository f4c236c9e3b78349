#include "host/addin_object.h"

#include <atomic>

#include "host/pane_inspection.h"
#include "pane/pane.h"
#include "platform/office/addin_interfaces.h"
#include "platform/sys/library.h"
#include "platform/sys/process_services.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Objects alive in this library, the server's own count.
std::atomic<int> liveObjects = 0;

class ApplicationObject final : public com::Unknown,
                                public office::IDTExtensibility2,
                                public IPaneInspection,
                                public std::enable_shared_from_this<ApplicationObject> {
public:
    explicit ApplicationObject(Platform platform) : addin_(std::move(platform)) { ++liveObjects; }
    ~ApplicationObject() override { --liveObjects; }

    std::shared_ptr<void> queryInterface(std::string_view iid) override {
        auto self = shared_from_this();
        if (iid == office::IDTExtensibility2::iid)
            return std::shared_ptr<office::IDTExtensibility2>(self, this);
        if (iid == IPaneInspection::iid) return std::shared_ptr<IPaneInspection>(self, this);
        return nullptr;
    }

    com::HResult onConnection(excel::ApplicationPtr application,
                              office::ConnectMode mode) override {
        return result(addin_.onConnection(std::move(application), mode));
    }
    com::HResult onDisconnection() override { return result(addin_.onDisconnection()); }
    com::HResult onAddInsUpdate() override { return result(addin_.onAddInsUpdate()); }
    com::HResult onStartupComplete() override { return result(addin_.onStartupComplete()); }
    com::HResult onBeginShutdown() override { return result(addin_.onBeginShutdown()); }

    const PaneWindows& paneWindows() override { return addin_.pane().windows; }
    const TooltipWindows& tooltipWindows() override { return addin_.pane().tooltips; }
    const std::map<std::int32_t, std::int32_t>& optionEntries() override {
        return addin_.options().entries();
    }
    void onClick(std::string_view caption) override { addin_.pane().dispatcher.onClick(caption); }
    void setUpdateAddress(const std::string& address) override {
        addin_.host().updateAddress = address;
    }
    void attachToHostWindow(ui::Window* hostWindow) override {
        addin_.attachToHostWindow(hostWindow);
    }
    void paneLayout() override { addin_.pane().paneLayout(); }

private:
    static com::HResult result(HResult value) { return static_cast<com::HResult>(value); }

    Addin addin_;
};

}  // namespace

std::shared_ptr<com::Unknown> createApplicationObject() {
    const auto services = sys::processServices();
    if (!services.windows || !services.desktop) return nullptr;
    return createApplicationObject(
        Platform{*services.windows, *services.desktop, sys::modulePathOf(&liveObjects)});
}

std::shared_ptr<com::Unknown> createApplicationObject(Platform platform) {
    return std::make_shared<ApplicationObject>(std::move(platform));
}

int liveApplicationObjects() { return liveObjects; }

}  // namespace vellumax
