/*
 * Holds the command bars as a tree of shared models and hands out short-lived handles to them.
 * Control runs from makeCommandBars to CommandBarsImpl, then BarImpl, then ControlsImpl, and
 * makeControl picks ButtonImpl or PopupImpl for a leaf. The bar list and the control lists own the
 * models, while a handle keeps only a weak pointer and locks it on use, so two handles to one
 * control share its state and a handle to a deleted one throws ObjectDeleted. Setters that can
 * move windows write the model first and then call changed(), which runs the listener at once.
 */
#include <algorithm>
#include <string_view>

#include "platform/excel/error.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/office_model.h"
#include "spreadsheet/detail/text.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

// Appends to the parent's list, so the order of the calls in the constructor is the order of the
// controls and their index in the collection.
std::shared_ptr<ControlModel> builtInControl(int id, std::string caption, int type,
                                             const std::shared_ptr<ControlList>& parent) {
    auto control = std::make_shared<ControlModel>();
    control->id = id;
    control->type = type;
    control->builtIn = true;
    control->caption = std::move(caption);
    // The link upwards is weak because the parent already owns the control; two owning links would
    // keep both alive for good.
    control->parent = parent;
    parent->controls.push_back(control);
    return control;
}

// Drops every ampersand, including both of a doubled one, so "R&&D" becomes "RD". Captions are
// compared after both sides have gone through this.
std::string withoutAmpersands(std::string_view caption) {
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}

}  // namespace

OfficeModel::OfficeModel() {
    menuBar = std::make_shared<BarModel>();
    menuBar->name = "Worksheet Menu Bar";
    menuBar->builtIn = true;
    menuBar->menuBar = true;
    bars.push_back(menuBar);
    const int popup = office::controlType::popup, button = office::controlType::button;
    // The order here decides the menu positions, not the ids: Data (30011) comes before Window
    // (30009). Popups that get no buttons below start with an empty control list.
    auto file = builtInControl(30002, "&File", popup, menuBar);
    auto edit = builtInControl(30003, "&Edit", popup, menuBar);
    auto view = builtInControl(30004, "&View", popup, menuBar);
    auto insert = builtInControl(30005, "&Insert", popup, menuBar);
    auto format = builtInControl(30006, "F&ormat", popup, menuBar);
    auto tools = builtInControl(30007, "&Tools", popup, menuBar);
    auto data = builtInControl(30011, "&Data", popup, menuBar);
    auto window = builtInControl(30009, "&Window", popup, menuBar);
    auto help = builtInControl(30010, "&Help", popup, menuBar);
    (void)file;
    (void)edit;
    (void)view;
    (void)tools;
    (void)window;
    (void)help;
    // These buttons sit one level down, inside popups, so a lookup by id has to descend into the
    // popups to reach them.
    builtInControl(956, "&Define Name...", button, insert);
    builtInControl(1577, "Hyperl&ink...", button, insert);
    builtInControl(848, "S&heet...", button, format);
    builtInControl(3058, "Con&ditional Formatting...", button, format);
    builtInControl(2034, "Va&lidation...", button, data);
    builtInControl(1604, "&PivotTable Report...", button, data);

    auto standard = std::make_shared<BarModel>();
    standard->name = "Standard";
    standard->builtIn = true;
    // The menu bar keeps the default row 1 on the same side, so this bar goes below it. The next
    // bar docked at the top then gets row 3.
    standard->rowIndex = 2;
    bars.push_back(standard);
}

// Takes the highest row on that side plus one, hidden bars included. With rows 1 and 2 taken the
// result is 3, and on a side without bars it is 1. The bar passed as except is left out, so a bar
// that is already last does not move past itself.
int OfficeModel::nextRow(int position, const BarModel* except) const {
    int last = 0;
    for (const auto& bar : bars)
        if (bar.get() != except && bar->position == position) last = std::max(last, bar->rowIndex);
    return last + 1;
}

namespace {

class ControlsImpl;

office::CommandBarControlPtr makeControl(std::shared_ptr<Engine> engine,
                                         std::shared_ptr<ControlModel> control);

// Common ground of the button and popup handles: it keeps the engine alive through a shared
// pointer but not the control.
class ControlBase {
public:
    ControlBase(std::shared_ptr<Engine> engine, std::weak_ptr<ControlModel> control)
        : engine_(std::move(engine)), control_(std::move(control)) {}

protected:
    // The returned shared pointer keeps the model alive while the caller uses it, even if the
    // control leaves its list meanwhile.
    std::shared_ptr<ControlModel> model() const {
        auto control = control_.lock();
        if (!control) throw Error(ErrorCode::ObjectDeleted, "the control has been deleted");
        return control;
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<ControlModel> control_;
};

// Declared ahead because PopupImpl::controls needs it, while the ControlsImpl it creates depends
// in turn on makeControl, which creates popups.
office::CommandBarControlsPtr makeControls(std::shared_ptr<Engine> engine,
                                           std::weak_ptr<ControlList> list);

// The members of every control, for both buttons and popups.
template <class Interface>
class ControlImpl : public Interface, protected ControlBase {
public:
    using ControlBase::ControlBase;

    int id() const override { return model()->id; }
    bool builtIn() const override { return model()->builtIn; }
    int type() const override { return model()->type; }
    std::string caption() const override { return model()->caption; }
    void setCaption(std::string_view caption) override { model()->caption = caption; }
    std::string tag() const override { return model()->tag; }
    void setTag(std::string_view tag) override { model()->tag = tag; }
    bool visible() const override { return model()->visible; }
    void setVisible(bool visible) override {
        model()->visible = visible;
        engine_->office().changed();
    }
    bool beginGroup() const override { return model()->beginGroup; }
    void setBeginGroup(bool beginGroup) override { model()->beginGroup = beginGroup; }
    int width() const override { return model()->width; }
    void setWidth(int width) override {
        model()->width = width;
        engine_->office().changed();
    }
    int height() const override { return model()->height; }
    void setHeight(int height) override {
        model()->height = height;
        engine_->office().changed();
    }
    void remove() override {
        // This local copy keeps the model alive while its entry is erased from the parent's list.
        // When it goes out of scope, the handles can no longer lock the model unless something
        // else still holds it.
        auto control = model();
        // A control whose parent is gone is in no list, so there is nothing to erase.
        if (auto parent = control->parent.lock()) std::erase(parent->controls, control);
        engine_->office().changed();
    }
};

// Needs shared_from_this because execute passes the button itself to the sinks. That works only
// for an object held by a shared pointer, which makeControl ensures.
class ButtonImpl final : public ControlImpl<office::CommandBarButton>,
                         public std::enable_shared_from_this<ButtonImpl> {
public:
    using ControlImpl::ControlImpl;

    int faceId() const override { return model()->faceId; }
    void setFaceId(int faceId) override { model()->faceId = faceId; }
    int style() const override { return model()->style; }
    void setStyle(int style) override { model()->style = style; }
    sys::PicturePtr picture() const override { return model()->picture; }
    void setPicture(sys::PicturePtr picture) override { model()->picture = std::move(picture); }
    sys::PicturePtr mask() const override { return model()->mask; }
    void setMask(sys::PicturePtr mask) override { model()->mask = std::move(mask); }
    // Null and already connected sinks are ignored, so one click reaches a sink once. The list is
    // part of the model: a sink connected through one handle is called when another handle to the
    // same control executes. The pointers are not owned, so a sink must be disconnected before it
    // is destroyed.
    void connectClick(office::ButtonClickSink* sink) override {
        auto control = model();
        if (sink && std::find(control->clickSinks.begin(), control->clickSinks.end(), sink) ==
                        control->clickSinks.end())
            control->clickSinks.push_back(sink);
    }
    // Does nothing for a sink that is not connected, but throws like the other members once the
    // control is deleted.
    void disconnectClick(office::ButtonClickSink* sink) override {
        std::erase(model()->clickSinks, sink);
    }
    void execute() override {
        auto control = model();
        // A built-in control has no behaviour here; its id is recorded with the engine and the
        // sinks are not called.
        if (control->builtIn) {
            engine_->recordBuiltin(BuiltinRecord::control, control->id);
            return;
        }
        // Iterates over a copy, since a handler may connect or disconnect sinks and that would
        // invalidate iterators into the model's list. A sink connected during the click first
        // hears the next one.
        auto sinks = control->clickSinks;
        bool cancelDefault = false;
        for (office::ButtonClickSink* sink : sinks) sink->click(shared_from_this(), cancelDefault);
    }
};

class PopupImpl final : public ControlImpl<office::CommandBarPopup> {
public:
    using ControlImpl::ControlImpl;

    office::CommandBarControlsPtr controls() override {
        // A popup's model is itself a ControlList, so the collection works directly on it and
        // fails with ObjectDeleted once the popup is gone.
        return makeControls(engine_, std::static_pointer_cast<ControlList>(model()));
    }
    // Executing a custom popup does nothing; there are no sinks to call on a popup.
    void execute() override {
        auto control = model();
        if (control->builtIn) engine_->recordBuiltin(BuiltinRecord::control, control->id);
    }
};

office::CommandBarControlPtr makeControl(std::shared_ptr<Engine> engine,
                                         std::shared_ptr<ControlModel> control) {
    // A null model gives a null handle rather than an object that throws on first use.
    if (!control) return nullptr;
    if (control->type == office::controlType::popup)
        return std::make_shared<PopupImpl>(std::move(engine), control);
    // Whatever is not a popup becomes a button. ControlsImpl::add lets only these two types in,
    // and the constructor's controls use the same two.
    return std::make_shared<ButtonImpl>(std::move(engine), control);
}

class ControlsImpl final : public office::CommandBarControls {
public:
    ControlsImpl(std::shared_ptr<Engine> engine, std::weak_ptr<ControlList> list)
        : engine_(std::move(engine)), list_(std::move(list)) {}

    int count() const override { return int(list()->controls.size()); }
    // Indexes start at 1, and an index outside the list gives null instead of an error. On the
    // initial menu bar with its nine menus, 9 is Help, while 0 and 10 give null.
    office::CommandBarControlPtr item(int index) override {
        auto l = list();
        if (index < 1 || index > int(l->controls.size())) return nullptr;
        return makeControl(engine_, l->controls[std::size_t(index - 1)]);
    }
    // Finds "F&ormat" when asked for "Format". Looks only at this list, not inside its popups, and
    // the first match wins.
    office::CommandBarControlPtr item(std::string_view caption) override {
        auto l = list();
        for (const auto& control : l->controls)
            if (equalsFolded(withoutAmpersands(control->caption), withoutAmpersands(caption)))
                return makeControl(engine_, control);
        return nullptr;
    }
    office::CommandBarControlPtr add(int type, std::optional<int> id, std::optional<std::string>,
                                     std::optional<int> before,
                                     std::optional<bool> temporary) override {
        // All checks come before the insertion, so a refused call leaves the list as it was.
        if (type != office::controlType::button && type != office::controlType::popup)
            throw Error(ErrorCode::InvalidArgument, "control type must be 1 or 10");
        auto l = list();
        auto control = std::make_shared<ControlModel>();
        control->type = type;
        control->temporary = temporary.value_or(false);
        control->parent = l;
        // Id 1 is what custom controls carry, so passing 1 means the same as passing no id. Any
        // other id makes a built-in control; its caption stays empty until it is set.
        if (id && *id != 1) {
            control->id = *id;
            control->builtIn = true;
        }
        std::size_t position = l->controls.size();
        if (before) {
            // Before may be one past the end, which appends. With three controls, 1 to 4 are
            // accepted: 2 inserts at offset 1, between the first and the second, and 4 inserts
            // after the third.
            if (*before < 1 || *before > int(l->controls.size()) + 1)
                throw Error(ErrorCode::InvalidArgument, "Before is outside the controls");
            position = std::size_t(*before - 1);
        }
        l->controls.insert(l->controls.begin() + long(position), control);
        engine_->office().changed();
        return makeControl(engine_, control);
    }

private:
    std::shared_ptr<ControlList> list() const {
        auto l = list_.lock();
        if (!l) throw Error(ErrorCode::ObjectDeleted, "the command bar has been deleted");
        return l;
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<ControlList> list_;
};

office::CommandBarControlsPtr makeControls(std::shared_ptr<Engine> engine,
                                           std::weak_ptr<ControlList> list) {
    return std::make_shared<ControlsImpl>(std::move(engine), std::move(list));
}

// Handle to one bar. The geometry and row setters only store numbers; laying out windows is left
// to whoever listens to changed().
class BarImpl final : public office::CommandBar {
public:
    BarImpl(std::shared_ptr<Engine> engine, std::weak_ptr<BarModel> bar)
        : engine_(std::move(engine)), bar_(std::move(bar)) {}

    std::string name() const override { return bar()->name; }
    void setName(std::string_view name) override {
        bar()->name = name;
        engine_->office().changed();
    }
    bool builtIn() const override { return bar()->builtIn; }
    office::CommandBarControlsPtr controls() override {
        return makeControls(engine_, std::static_pointer_cast<ControlList>(bar()));
    }
    int left() const override { return bar()->left; }
    void setLeft(int left) override {
        bar()->left = left;
        engine_->office().changed();
    }
    int top() const override { return bar()->top; }
    void setTop(int top) override {
        bar()->top = top;
        engine_->office().changed();
    }
    int width() const override { return bar()->width; }
    int height() const override { return bar()->height; }
    int rowIndex() const override { return bar()->rowIndex; }
    void setRowIndex(int rowIndex) override {
        auto b = bar();
        auto& office = engine_->office();
        // The two special values are tested before the lower bound, which would otherwise reject
        // them.
        if (rowIndex == office::barRow::last) {
            // The bar itself is left out of the count: with other bars in rows 1 and 2 and this
            // one in 3, it stays in 3 instead of moving to 4.
            b->rowIndex = office.nextRow(b->position, b.get());
        } else if (rowIndex == office::barRow::first) {
            // The bars already on that side move down a row.
            for (const auto& other : office.bars)
                if (other != b && other->position == b->position) ++other->rowIndex;
            // If the others were in rows 1 and 2 and this bar in 3, they are now in 2 and 3 and
            // this one is in 1.
            b->rowIndex = 1;
        } else if (rowIndex < 1) {
            throw Error(ErrorCode::InvalidArgument, "RowIndex must be a row, 0 or -1");
        } else {
            // The other bars keep their rows, so several bars can share one.
            b->rowIndex = rowIndex;
        }
        engine_->office().changed();
    }
    int position() const override { return bar()->position; }
    void setPosition(int position) override {
        auto b = bar();
        // A bar is a popup or not from its creation.
        if (position < office::barPosition::left || position > office::barPosition::floating ||
            b->position == office::barPosition::popup)
            throw Error(ErrorCode::InvalidArgument, "bar position must be 0 to 4");
        // Setting the same side again must not send the bar to a new row or notify anyone.
        if (b->position == position) return;
        b->position = position;
        // The bar goes after the last row of its new side, and the side it left is not renumbered.
        // A bar moved to a side without bars gets row 1.
        b->rowIndex = engine_->office().nextRow(position, b.get());
        engine_->office().changed();
    }
    int protection() const override { return bar()->protection; }
    void setProtection(int protection) override { bar()->protection = protection; }
    bool visible() const override { return bar()->visible; }
    void setVisible(bool visible) override {
        bar()->visible = visible;
        engine_->office().changed();
    }
    void remove() override {
        auto b = bar();
        // Refusing built-in bars also keeps the menu bar in the list, which activeMenuBar hands
        // out separately.
        if (b->builtIn) throw Error(ErrorCode::NotAvailable, "a built-in bar cannot be deleted");
        // The list's pointer is dropped here and the local one on return. The bar's controls go
        // with it, since the bar owns them.
        std::erase(engine_->office().bars, b);
        engine_->office().changed();
    }
    void showPopup(std::optional<int> x, std::optional<int> y) override {
        auto b = bar();
        if (b->position != office::barPosition::popup)
            throw Error(ErrorCode::NotAvailable, "only a popup bar can be shown as a menu");
        // Without a host there is nothing to show the menu on, and the call ends without an error.
        if (!engine_->popupMenuHost) return;
        PopupMenu menu{b->name, x, y, {}};
        // Hidden controls are passed along with their flag, not left out, so that the index the
        // host returns is also an index into the bar's controls.
        for (const auto& control : b->controls)
            menu.items.push_back({control->caption, control->visible, control->beginGroup,
                                  control->faceId, control->picture, control->mask});
        auto chosen = engine_->popupMenuHost(menu);
        // The host chose among what it was shown; a handler may have changed the bar since.
        if (!chosen || *chosen >= b->controls.size()) return;
        // Holding the control by shared pointer keeps it alive if its own handler deletes it or
        // the bar.
        auto control = b->controls[*chosen];
        // Checked again at this point, so a control that was hidden while the menu was open does
        // not run. Execution goes through a normal handle, the same path as a direct call.
        if (control->visible) makeControl(engine_, control)->execute();
    }

private:
    std::shared_ptr<BarModel> bar() const {
        auto b = bar_.lock();
        if (!b) throw Error(ErrorCode::ObjectDeleted, "the command bar has been deleted");
        return b;
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<BarModel> bar_;
};

// Searches depth first and tests a control before its children. For 1577 it passes the empty File,
// Edit and View, enters Insert, skips 956 and then matches. Buttons have empty lists, which ends
// the recursion. Custom controls share id 1, so looking for 1 gives the first of them.
std::shared_ptr<ControlModel> findIn(const ControlList& list, int id) {
    for (const auto& control : list.controls) {
        if (control->id == id) return control;
        if (auto found = findIn(*control, id)) return found;
    }
    return nullptr;
}

class CommandBarsImpl final : public office::CommandBars {
public:
    explicit CommandBarsImpl(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}

    int count() const override { return int(engine_->office().bars.size()); }
    office::CommandBarPtr item(int index) override {
        auto& bars = engine_->office().bars;
        if (index < 1 || index > int(bars.size())) return nullptr;
        return std::make_shared<BarImpl>(engine_, bars[std::size_t(index - 1)]);
    }
    // Bar names are not forced to be unique; the first match in list order is returned.
    office::CommandBarPtr item(std::string_view name) override {
        for (const auto& bar : engine_->office().bars)
            if (equalsFolded(bar->name, name)) return std::make_shared<BarImpl>(engine_, bar);
        return nullptr;
    }
    office::CommandBarControlPtr findControl(int id) override {
        for (const auto& bar : engine_->office().bars)
            if (auto control = findIn(*bar, id)) return makeControl(engine_, control);
        return nullptr;
    }
    office::CommandBarPtr add(std::optional<std::string> name, std::optional<int> position,
                              std::optional<bool> menuBar, std::optional<bool> temporary) override {
        auto bar = std::make_shared<BarModel>();
        bar->name = name.value_or("");
        // A missing and an empty name are treated alike. The counter only goes up, so the first
        // unnamed bar is "Custom 1" and a number is not reused after its bar is deleted.
        if (bar->name.empty())
            bar->name = "Custom " + std::to_string(++engine_->office().customBars);
        if (position) {
            // The popup position is allowed here but not in BarImpl::setPosition, so a popup bar
            // has to be created as one.
            if (*position < office::barPosition::left || *position > office::barPosition::popup)
                throw Error(ErrorCode::InvalidArgument, "bar position must be 0 to 5");
            bar->position = *position;
        }
        bar->menuBar = menuBar.value_or(false);
        bar->temporary = temporary.value_or(false);
        // Overrides the model's default of visible: a new bar stays hidden until the caller shows
        // it.
        bar->visible = false;
        // The bar is not in the list yet, so there is none to leave out of the count.
        bar->rowIndex = engine_->office().nextRow(bar->position, nullptr);
        engine_->office().bars.push_back(bar);
        engine_->office().changed();
        return std::make_shared<BarImpl>(engine_, bar);
    }
    // Returns the model's menuBar pointer and does not search the bars for the menuBar flag.
    office::CommandBarPtr activeMenuBar() override {
        return std::make_shared<BarImpl>(engine_, engine_->office().menuBar);
    }

private:
    std::shared_ptr<Engine> engine_;
};

}  // namespace

// The state is in the engine's OfficeModel, so collections from separate calls show the same bars.
office::CommandBarsPtr makeCommandBars(std::shared_ptr<Engine> engine) {
    return std::make_shared<CommandBarsImpl>(std::move(engine));
}

}  // namespace spreadsheet::detail
