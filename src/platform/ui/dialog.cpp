/*
 * Holds a dialog's controls as plain state copied from a template and carries messages between the
 * user and the dialog's procedure. The procedure's setters write the state and then tell the
 * observer. The user's calls first check that the control can take input, then write the state and
 * send a command, without telling the observer. Once the dialog has ended, send delivers nothing
 * more, though the setters still work.
 */
#include "platform/ui/dialog.h"

namespace ui {
namespace {

// An edit keeps at most its template's number of characters.
void assignText(ControlState& control, std::string_view text) {
    std::string value(text);
    if (control.source.maxLength > 0 && int(value.size()) > control.source.maxLength)
        value.resize(std::size_t(control.source.maxLength));
    control.text = std::move(value);
}

// A combo box shows the selected entry in its edit field.
void assignSelection(ControlState& control, int index) {
    // An index outside the list selects nothing and leaves a combo box's text alone: with three
    // entries, index 3 gives selected -1 and the old text stays.
    bool inRange = index >= 0 && index < int(control.items.size());
    control.selected = inRange ? index : -1;
    if (inRange && control.source.kind == ControlKind::comboBox)
        control.text = control.items[std::size_t(index)];
}

}  // namespace

// Only the template's address is kept, so the template must outlive the dialog. The controls are
// copied, so changes to them never reach the template.
Dialog::Dialog(const DialogTemplate& source, DialogProc procedure, std::intptr_t parameter)
    : template_(&source), procedure_(std::move(procedure)), parameter_(parameter) {
    controls_.reserve(source.controls.size());
    for (const auto& control : source.controls) {
        ControlState state;
        state.source = control;
        state.text = control.text;
        // These style bits only give the starting state. The setters change the state and not
        // source.style, so the two can differ later.
        state.checked = (control.style & controlStyle::checked) != 0;
        state.enabled = (control.style & controlStyle::disabled) == 0;
        state.visible = (control.style & controlStyle::hidden) == 0;
        // List and combo boxes take their entries from the procedure, not from the text.
        if (control.kind == ControlKind::listBox || control.kind == ControlKind::ownerDrawnList)
            state.text.clear();
        controls_.push_back(std::move(state));
    }
}

ControlState* Dialog::find(int id) {
    // Labels and frames share this id, so a search for it would return whichever comes first.
    if (id == staticControlId) return nullptr;
    // When two controls have the same id, the first in template order is found.
    for (auto& control : controls_)
        if (control.source.id == id) return &control;
    return nullptr;
}

// The search writes nothing, so one body can serve both forms.
const ControlState* Dialog::find(int id) const { return const_cast<Dialog*>(this)->find(id); }

bool Dialog::takesInput(const ControlState* control) const {
    // Null is accepted, so callers can pass the result of find straight in and need no separate
    // check.
    return control && !ended_ && control->enabled && control->visible;
}

void Dialog::changed(int id) {
    // Runs after the state is written, so an observer that reads the dialog sees the new value. It
    // also runs when the new value equals the old one.
    if (observer_) observer_(id);
}

void Dialog::send(const DialogMessage& message) {
    if (!ended_ && procedure_) procedure_(*this, message);
}

std::string Dialog::text(int id) const {
    const auto* control = find(id);
    return control ? control->text : std::string();
}

void Dialog::setText(int id, std::string_view text) {
    auto* control = find(id);
    if (!control) return;
    assignText(*control, text);
    changed(id);
}

bool Dialog::isChecked(int id) const {
    const auto* control = find(id);
    return control && control->checked;
}

void Dialog::setChecked(int id, bool checked) {
    if (auto* control = find(id)) {
        control->checked = checked;
        changed(id);
    }
}

bool Dialog::isEnabled(int id) const {
    const auto* control = find(id);
    return control && control->enabled;
}

void Dialog::setEnabled(int id, bool enabled) {
    if (auto* control = find(id)) {
        control->enabled = enabled;
        changed(id);
    }
}

bool Dialog::isVisible(int id) const {
    const auto* control = find(id);
    return control && control->visible;
}

void Dialog::setVisible(int id, bool visible) {
    if (auto* control = find(id)) {
        control->visible = visible;
        changed(id);
    }
}

void Dialog::setFont(int id, FontDesc font) {
    if (auto* control = find(id)) {
        control->font = std::move(font);
        changed(id);
    }
}

void Dialog::setItemHeight(int id, int height) {
    if (auto* control = find(id)) {
        control->itemHeight = height;
        changed(id);
    }
}

void Dialog::setBackgroundColor(int id, Color color) {
    if (auto* control = find(id)) {
        control->background = color;
        changed(id);
    }
}

void Dialog::drawItem(const DrawListItem& item) {
    const auto* control = find(item.controlId);
    // Other kinds of control and a null canvas are dropped here, so the procedure can draw on
    // item.canvas without checking it.
    if (control && control->source.kind == ControlKind::ownerDrawnList && item.canvas) send(item);
}

const std::vector<std::string>& Dialog::items(int id) const {
    // The result is a reference, so a missing control needs an empty list that outlives the call.
    static const std::vector<std::string> none;
    const auto* control = find(id);
    return control ? control->items : none;
}

void Dialog::addItem(int id, std::string item) {
    if (auto* control = find(id)) {
        control->items.push_back(std::move(item));
        changed(id);
    }
}

void Dialog::clearItems(int id) {
    if (auto* control = find(id)) {
        control->items.clear();
        // The old index would point past the end of the emptied list. A combo box keeps the text
        // in its edit field.
        control->selected = -1;
        changed(id);
    }
}

int Dialog::selection(int id) const {
    const auto* control = find(id);
    return control ? control->selected : -1;
}

void Dialog::setSelection(int id, int index) {
    auto* control = find(id);
    if (!control) return;
    assignSelection(*control, index);
    changed(id);
}

void Dialog::end(int result) {
    // The first result stands: end(1) followed by end(2) leaves 1. cancel relies on this.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

void Dialog::start() { send(DialogInit{parameter_}); }

void Dialog::userSetText(int id, std::string_view text) {
    auto* control = find(id);
    // takesInput has to come first, because it rejects the null pointer that the style test would
    // read through.
    if (!takesInput(control) || (control->source.style & controlStyle::readOnly)) return;
    assignText(*control, text);
    // Typing into a combo box's edit field leaves no entry selected.
    if (control->source.kind == ControlKind::comboBox) control->selected = -1;
    send(DialogCommand{id, ControlEvent::changed});
}

void Dialog::userCheck(int id, bool checked) {
    auto* control = find(id);
    if (!takesInput(control)) return;
    if (control->source.kind == ControlKind::radioButton && checked) {
        // The group runs from its first radio button to the next one that starts a group.
        std::size_t index = std::size_t(control - controls_.data());
        // With buttons A (group), B, C (group) and D, ticking B walks back to A, clears A and B,
        // and stops at C. Controls of other kinds in between are passed over. If no button starts
        // a group, the walk ends at the first control.
        std::size_t first = index;
        while (first > 0 && !(controls_[first].source.kind == ControlKind::radioButton &&
                              (controls_[first].source.style & controlStyle::group)))
            --first;
        for (std::size_t i = first; i < controls_.size(); ++i) {
            auto& other = controls_[i];
            if (other.source.kind != ControlKind::radioButton) continue;
            if (i > first && (other.source.style & controlStyle::group)) break;
            other.checked = false;
        }
    }
    // Comes after the loop, which also clears the control being ticked. Unticking a radio button
    // leaves the others as they are.
    control->checked = checked;
    send(DialogCommand{id, ControlEvent::clicked});
}

void Dialog::userSelect(int id, int index) {
    auto* control = find(id);
    if (!takesInput(control)) return;
    // An index out of range still sends the command, and the procedure then reads a selection of
    // -1.
    assignSelection(*control, index);
    send(DialogCommand{id, ControlEvent::selectionChanged});
}

void Dialog::userPress(int id) {
    if (ended_) return;
    // Enter presses the default button, as the platform's dialog manager does.
    if (id == idOk && !find(idOk)) {
        // With several default buttons the last one wins. If that button is disabled or hidden,
        // the check below drops the press; with no default button, idOk itself is sent.
        for (const auto& control : controls_)
            if (control.source.style & controlStyle::defaultButton) id = control.source.id;
    }
    // Enter and Escape give idOk and idCancel whether or not a button carries them.
    if (id != idOk && id != idCancel && !takesInput(find(id))) return;
    send(DialogCommand{id, ControlEvent::clicked});
}

void Dialog::cancel() {
    // The procedure hears of it first and may end the dialog with a result of its own, which the
    // next call then leaves in place.
    send(DialogCommand{idCancel, ControlEvent::clicked});
    end(idCancel);
}

}  // namespace ui
