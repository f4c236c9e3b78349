// Version 12: the pane in a custom task pane.
#include "host/addin.h"
#include "host/handler_edge.h"
#include "host/task_pane_events_sink.h"
#include "platform/office/task_pane.h"
#include "platform/ui/window.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr const char* kContentControlClassId = "{774F1F3E-5FA8-4627-91E3-FB9CB8BA9A61}";
constexpr const char* kTaskPaneTitle = "Vellumax System";

}  // namespace

// Creates the task pane, finds the host windows from it, docks it on the stored side and finally
// shows the pane's own window inside. The result does not tell which steps succeeded.
HResult Addin::ctpFactoryAvailable(office::CTPFactoryPtr factory) {
    atHandlerEdge([&] {
        if (!host_.userControl) return;
        if (factory)
            host_.customTaskPane = absentOnError(
                [&] { return factory->createCTP(kContentControlClassId, kTaskPaneTitle); });
        if (auto& pane = host_.customTaskPane) {
            absentOnError([&] {
                pane->setVisible(true);
                pane->setDockPositionRestrict(office::dockRestrict::noHorizontal);
            });
            // Events are connected before the stored side is applied, so that move can already
            // reach onDockPositionStateChange.
            pane->connectEvents(ctpEventsSink_.get());
            if (auto control = absentOnError([&] { return pane->contentControl(); })) {
                auto window = control->getWindowProperty(office::dispatchIdWindowHandle,
                                                         office::localeSystemDefault);
                // The property holds the content control's own window; its parent is the one the
                // pane goes into.
                if (window && *window) host_.ctpHostWindow = (*window)->parent();
            }
            // Climbing to the window without a parent yields the application's main window.
            if (ui::Window* top = host_.ctpHostWindow) {
                while (top->parent()) top = top->parent();
                host_.excelMainWindow = top;
            }
            const int side = options_->option(OptionKey::paneSide);
            // Any other stored value leaves the dock position as created.
            if (side == 0 || side == 1) {
                absentOnError([&] {
                    pane->setDockPosition(side == 1 ? office::dockPosition::right
                                                    : office::dockPosition::left);
                });
            }
        }
        // Comes last because it reads ctpHostWindow, set above.
        showPaneInHost();
    });
    return HResult::ok;
}

void Addin::onDockPositionStateChange() {
    auto& pane = host_.customTaskPane;
    if (!pane) return;
    const int position = pane->dockPosition();
    // Left stores 0; top, right, bottom and floating store 1, and a position outside that range
    // changes nothing.
    if (position == office::dockPosition::left)
        options_->option(OptionKey::paneSide) = 0;
    else if (position >= office::dockPosition::top && position <= office::dockPosition::floating)
        options_->option(OptionKey::paneSide) = 1;
}

}  // namespace vellumax
