#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/office/fwd.h"
#include "platform/sys/picture.h"

namespace office {

// Values of CommandBars::add position and CommandBar::position().
namespace barPosition {
inline constexpr int left = 0;
inline constexpr int top = 1;
inline constexpr int right = 2;
inline constexpr int bottom = 3;
inline constexpr int floating = 4;
// A popup menu (a context menu), shown with CommandBar::showPopup.
inline constexpr int popup = 5;
}  // namespace barPosition

// Values of CommandBar::setRowIndex that name a row by its place.
namespace barRow {
inline constexpr int first = 0;
inline constexpr int last = -1;
}  // namespace barRow

// Values of CommandBarControls::add type and CommandBarControl::type().
namespace controlType {
inline constexpr int button = 1;
inline constexpr int popup = 10;
}  // namespace controlType

// Values of CommandBarButton::style().
namespace buttonStyle {
inline constexpr int automatic = 0;
inline constexpr int icon = 1;
inline constexpr int caption = 2;
inline constexpr int iconAndCaption = 3;
}  // namespace buttonStyle

// Values of CommandBar::protection(), a sum of these bits.
namespace barProtection {
inline constexpr int none = 0;
inline constexpr int noCustomize = 1;
inline constexpr int noResize = 2;
inline constexpr int noMove = 4;
inline constexpr int noChangeVisible = 8;
inline constexpr int noChangeDock = 16;
}  // namespace barProtection

// Ids of the application's built-in controls that the add-in finds and executes.
namespace builtinControlId {
inline constexpr int defineName = 956;
inline constexpr int formatSheet = 848;
inline constexpr int conditionalFormatting = 3058;
inline constexpr int validation = 2034;
inline constexpr int pivotTableReport = 1604;
inline constexpr int hyperlink = 1577;
}  // namespace builtinControlId

// The application's command bars (toolbars and menu bars).
class CommandBars {
public:
    virtual ~CommandBars() = default;
    virtual int count() const = 0;
    // Null when the index is out of range.
    virtual CommandBarPtr item(int index) = 0;
    // Null when no bar has that name.
    virtual CommandBarPtr item(std::string_view name) = 0;
    // The first control anywhere on the bars with this built-in Id (Type, Tag
    // and Visible omitted); null when there is none.
    virtual CommandBarControlPtr findControl(int id) = 0;
    // Adds a bar; position is barPosition.
    virtual CommandBarPtr add(std::optional<std::string> name = std::nullopt,
                              std::optional<int> position = std::nullopt,
                              std::optional<bool> menuBar = std::nullopt,
                              std::optional<bool> temporary = std::nullopt) = 0;
    // The menu bar of the worksheet window.
    virtual CommandBarPtr activeMenuBar() = 0;
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual std::string name() const = 0;
    virtual void setName(std::string_view name) = 0;
    // One of the application's own bars rather than one an add-in or the user made.
    virtual bool builtIn() const = 0;
    virtual CommandBarControlsPtr controls() = 0;
    virtual int left() const = 0;
    virtual void setLeft(int left) = 0;
    virtual int top() const = 0;
    virtual void setTop(int top) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The docked bar's row, counted from 1; setting barRow::first or
    // barRow::last puts it before or after the other bars on its side.
    virtual int rowIndex() const = 0;
    virtual void setRowIndex(int rowIndex) = 0;
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
    virtual int protection() const = 0;
    virtual void setProtection(int protection) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void remove() = 0;
    // Shows a popup bar as a menu at the screen point (at the mouse when
    // omitted) and returns when it closes, after the chosen button's Click
    // event has run. Fails for a bar that is not a popup.
    virtual void showPopup(std::optional<int> x = std::nullopt,
                           std::optional<int> y = std::nullopt) = 0;
};

class CommandBarControls {
public:
    virtual ~CommandBarControls() = default;
    virtual int count() const = 0;
    // Null when the index is out of range.
    virtual CommandBarControlPtr item(int index) = 0;
    // The control with this caption (ignoring "&"); null when there is none.
    virtual CommandBarControlPtr item(std::string_view caption) = 0;
    // Adds a control of controlType before the 1-based position `before`
    // (at the end when omitted). The result is a CommandBarButton for
    // controlType::button and a CommandBarPopup for controlType::popup.
    virtual CommandBarControlPtr add(int type, std::optional<int> id = std::nullopt,
                                     std::optional<std::string> parameter = std::nullopt,
                                     std::optional<int> before = std::nullopt,
                                     std::optional<bool> temporary = std::nullopt) = 0;
};

// Any control on a bar. Buttons and popups are downcasts.
class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    // The built-in Id; 1 for a custom control.
    virtual int id() const = 0;
    // One of the application's own controls rather than one an add-in or the user made.
    virtual bool builtIn() const = 0;
    virtual int type() const = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
    virtual std::string tag() const = 0;
    virtual void setTag(std::string_view tag) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool beginGroup() const = 0;
    virtual void setBeginGroup(bool beginGroup) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    virtual int height() const = 0;
    virtual void setHeight(int height) = 0;
    // Runs the control's action (for built-in controls, the application's
    // own command).
    virtual void execute() = 0;
    virtual void remove() = 0;
};

// The Click event of a button.
class ButtonClickSink {
public:
    virtual ~ButtonClickSink() = default;
    virtual void click(CommandBarButtonPtr control, bool& cancelDefault) = 0;
};

class CommandBarButton : public CommandBarControl {
public:
    virtual int faceId() const = 0;
    virtual void setFaceId(int faceId) = 0;
    // buttonStyle.
    virtual int style() const = 0;
    virtual void setStyle(int style) = 0;
    // The button's own picture and the mask that makes its white parts
    // transparent; null when it has none (then the face shows).
    virtual sys::PicturePtr picture() const = 0;
    virtual void setPicture(sys::PicturePtr picture) = 0;
    virtual sys::PicturePtr mask() const = 0;
    virtual void setMask(sys::PicturePtr mask) = 0;
    // Connects a click sink; the caller keeps it alive while connected.
    virtual void connectClick(ButtonClickSink* sink) = 0;
    virtual void disconnectClick(ButtonClickSink* sink) = 0;
};

class CommandBarPopup : public CommandBarControl {
public:
    virtual CommandBarControlsPtr controls() = 0;
};

}  // namespace office
