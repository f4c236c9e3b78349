#include "pane/caption_click_sink.h"

#include "host/handler_edge.h"
#include "pane/command_dispatcher.h"

namespace vellumax {

CaptionClickSink::~CaptionClickSink() {
    // A button deleted since (by the user or the next start-up) has nothing to disconnect.
    for (const auto& button : buttons_) absentOnError([&] { button->disconnectClick(this); });
}

void CaptionClickSink::connect(const office::CommandBarButtonPtr& button) {
    button->connectClick(this);
    buttons_.push_back(button);
}

void CaptionClickSink::click(office::CommandBarButtonPtr button, bool&) {
    atHandlerEdge([&] { dispatcher_.onClick(button->caption()); });
}

}  // namespace vellumax
