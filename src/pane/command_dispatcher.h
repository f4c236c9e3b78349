#pragma once

#include <string_view>

namespace vellumax {

class Addin;
class Pane;

// The one routine every menu item, command-bar button and ribbon button ends
// in: it chooses the operation by the text it is given (a menu caption with
// its "&" and "...", or a ribbon id), first the pane-wide commands, then those
// of the tree that is shown. A caption that matches nothing does nothing.
class CommandDispatcher {
public:
    CommandDispatcher(Addin& addin, Pane& pane) : addin_(addin), pane_(pane) {}

    void onClick(std::string_view caption);

private:
    // Selects the tab whose text is exactly name, as a click on it does.
    void selectTab(std::string_view name);
    void homeCommand(std::string_view caption);
    void sheetsCommand(std::string_view caption);
    void favoritesCommand(std::string_view caption);
    void historyCommand(std::string_view caption);

    Addin& addin_;
    Pane& pane_;
};

}  // namespace vellumax
