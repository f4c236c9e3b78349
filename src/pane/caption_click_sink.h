#pragma once

#include <vector>

#include "platform/office/command_bars.h"

namespace vellumax {

class CommandDispatcher;

// The Click sink of the add-in's command-bar buttons and menu items: the clicked
// button's caption goes to the command dispatcher. It disconnects from every
// button it was connected to when it goes, since the application may outlive it.
class CaptionClickSink final : public office::ButtonClickSink {
public:
    explicit CaptionClickSink(CommandDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    ~CaptionClickSink() override;
    CaptionClickSink(const CaptionClickSink&) = delete;
    CaptionClickSink& operator=(const CaptionClickSink&) = delete;

    void connect(const office::CommandBarButtonPtr& button);
    void click(office::CommandBarButtonPtr button, bool& cancelDefault) override;

private:
    CommandDispatcher& dispatcher_;
    std::vector<office::CommandBarButtonPtr> buttons_;
};

}  // namespace vellumax
