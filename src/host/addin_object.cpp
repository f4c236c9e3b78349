/*
 * Wraps an Addin in the COM object the application works with. ApplicationObject holds the add-in
 * by value and forwards the interface calls to it, its pane or its options. queryInterface picks
 * an interface by its id and hands out a pointer that shares the object's ownership, so the add-in
 * lives until the last such pointer is gone. The factory functions build the object from the
 * process services or from a Platform given by the caller, and an atomic counter follows how many
 * objects exist.
 */
#include "host/addin_object.h"

#include <atomic>

#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/office/addin_interfaces.h"
#include "platform/sys/library.h"
#include "platform/sys/process_services.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Objects alive in this library, the server's own count.
std::atomic<int> liveObjects = 0;

// The enumerators already carry the COM codes (0, 1, 0x80004003), so a cast is enough.
com::HResult result(HResult value) { return static_cast<com::HResult>(value); }

// Must be owned by a shared_ptr, because queryInterface relies on shared_from_this. IApplication
// and IPaneInspection have protected destructors, so the object cannot be deleted through them,
// only released through its shared owners.
class ApplicationObject final : public com::Unknown,
                                public office::IDTExtensibility2,
                                public office::IRibbonExtensibility,
                                public office::ICustomTaskPaneConsumer,
                                public IApplication,
                                public IPaneInspection,
                                public std::enable_shared_from_this<ApplicationObject> {
public:
    // The count rises after addin_ is built. If building it throws, the destructor does not run
    // either, and the count stays right.
    explicit ApplicationObject(Platform platform) : addin_(std::move(platform)) { ++liveObjects; }
    ~ApplicationObject() override { --liveObjects; }

    Addin& addin() { return addin_; }

    // An unknown id gives null. The pointer returned is untyped and addresses the base that was
    // asked for, so the caller must cast it back to exactly that interface.
    std::shared_ptr<void> queryInterface(std::string_view iid) override {
        if (iid == office::IDTExtensibility2::iid) return as<office::IDTExtensibility2>();
        if (iid == office::IRibbonExtensibility::iid) return as<office::IRibbonExtensibility>();
        if (iid == office::ICustomTaskPaneConsumer::iid)
            return as<office::ICustomTaskPaneConsumer>();
        if (iid == IApplication::iid) return as<IApplication>();
        if (iid == IPaneInspection::iid) return as<IPaneInspection>();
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

    com::HResult getCustomUI(std::string_view ribbonId, std::string* xml) override {
        return result(addin_.getCustomUI(ribbonId, xml));
    }
    com::HResult ctpFactoryAvailable(office::CTPFactoryPtr factory) override {
        return result(addin_.ctpFactoryAvailable(std::move(factory)));
    }
    com::HResult btnClick(const office::RibbonControlPtr& control) override {
        return result(addin_.btnClick(control));
    }

    // This and the next accessors return references into the add-in: they show later changes and
    // must not be used after the object is gone.
    const HostState& hostState() override { return addin_.host(); }
    const PaneWindows& paneWindows() override { return addin_.pane().windows; }
    const PaneItems& paneItems() override { return addin_.pane().items; }
    const TooltipWindows& tooltipWindows() override { return addin_.pane().tooltips; }
    const std::map<std::int32_t, std::int32_t>& optionEntries() override {
        return addin_.options().entries();
    }
    void onClick(std::string_view caption) override { addin_.pane().dispatcher.onClick(caption); }
    void setUpdateAddress(const std::string& address) override {
        // Replaces the built-in address that the Addin constructor has set.
        addin_.host().updateAddress = address;
    }
    void paneLayout() override { addin_.pane().paneLayout(); }
    ui::Window* searchDialog() override { return addin_.pane().search.searchDialog; }
    ui::Edit* searchDialogEdit() override { return addin_.pane().search.searchDialogEdit; }
    std::string searchText() override { return addin_.pane().search.searchText(); }
    void typeSearchText(std::string_view text) override { addin_.pane().search.typeText(text); }
    void typeSearchBackspace() override { addin_.pane().search.typeBackspace(); }
    void clearSearch() override { addin_.pane().search.clearSearch(); }
    void waitUntilSearchIdle() override { addin_.pane().search.waitUntilIdle(); }

private:
    // The interface as a handle that shares the object's ownership.
    template <class Interface>
    std::shared_ptr<void> as() {
        // The conversion to Interface must come before the one to void. The bases lie at different
        // addresses within the object, and a void pointer made straight from the object would miss
        // the right one.
        return std::shared_ptr<Interface>(shared_from_this(), this);
    }

    Addin addin_;
};

}  // namespace

std::shared_ptr<com::Unknown> createApplicationObject() {
    const auto services = sys::processServices();
    // The Platform holds references, so both services must be there; without them the caller gets
    // null and has to test for it.
    if (!services.windows || !services.desktop) return nullptr;
    // The address of liveObjects, a static variable of this library, tells modulePathOf which
    // module is meant.
    return createApplicationObject(
        Platform{*services.windows, *services.desktop, sys::modulePathOf(&liveObjects)});
}

std::shared_ptr<com::Unknown> createApplicationObject(Platform platform) {
    return std::make_shared<ApplicationObject>(std::move(platform));
}

// Throws std::bad_cast for an object of another class. The reference lasts only as long as the
// object.
Addin& addinOf(com::Unknown& object) { return dynamic_cast<ApplicationObject&>(object).addin(); }

std::function<std::shared_ptr<com::Unknown>(ui::WindowSystem&, sys::Desktop&)> linkedAddinMaker(
    Addin*& addin, std::string addinFile) {
    // addin is captured by reference, so the caller's pointer must outlive the returned function;
    // the file name is copied. Each call overwrites the pointer, which owns nothing and is not
    // cleared when its object is released.
    return [&addin, addinFile](ui::WindowSystem& windows, sys::Desktop& desktop) {
        auto object = createApplicationObject({windows, desktop, addinFile});
        addin = &addinOf(*object);
        return object;
    };
}

int liveApplicationObjects() { return liveObjects; }

}  // namespace vellumax
