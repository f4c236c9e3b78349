/*
 * Catches key events before the application's widgets and turns those that match a registered hot
 * key into messages for the window that owns it. A Qt key becomes a Chord through chordOf, and the
 * session looks up its owner. A match is claimed at the ShortcutOverride stage and delivered at
 * the key press that follows; everything else passes on unchanged.
 */
#include "app/hot_key_filter.h"

#include <QKeyEvent>

#include "app/qt_desktop.h"
#include "app/session.h"
#include "platform/sys/desktop.h"
#include "platform/ui/window_system.h"

namespace app {

// Letters, digits and F1 to F12 are worked out by their distance from the first of their run,
// which relies on Qt numbering them in sequence: F5 is 4 past F1 and gives function(5). Other keys
// go through the table, and one not listed has no chord.
std::optional<Chord> chordOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    int key = 0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        key = 'A' + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        key = '0' + (qtKey - Qt::Key_0);
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        key = sys::keys::function(1 + qtKey - Qt::Key_F1);
    else {
        switch (qtKey) {
            case Qt::Key_Left:
                key = sys::keys::left;
                break;
            case Qt::Key_Right:
                key = sys::keys::right;
                break;
            case Qt::Key_Up:
                key = sys::keys::up;
                break;
            case Qt::Key_Down:
                key = sys::keys::down;
                break;
            case Qt::Key_Home:
                key = sys::keys::home;
                break;
            case Qt::Key_End:
                key = sys::keys::end;
                break;
            case Qt::Key_PageUp:
                key = sys::keys::pageUp;
                break;
            case Qt::Key_PageDown:
                key = sys::keys::pageDown;
                break;
            case Qt::Key_Insert:
                key = sys::keys::insert;
                break;
            case Qt::Key_Delete:
                key = sys::keys::deleteKey;
                break;
            case Qt::Key_Space:
                key = sys::keys::space;
                break;
            case Qt::Key_Tab:
                key = sys::keys::tab;
                break;
            // Qt tells the main Return key from Enter on the keypad; both become the same key
            // here.
            case Qt::Key_Return:
            case Qt::Key_Enter:
                key = sys::keys::enter;
                break;
            case Qt::Key_Escape:
                key = sys::keys::escape;
                break;
            default:
                return std::nullopt;
        }
    }
    // Other modifiers, such as Qt's keypad flag, are dropped, so they make no difference to the
    // lookup.
    unsigned bits = 0;
    if (modifiers.testFlag(Qt::AltModifier)) bits |= sys::modAlt;
    if (modifiers.testFlag(Qt::ControlModifier)) bits |= sys::modControl;
    if (modifiers.testFlag(Qt::ShiftModifier)) bits |= sys::modShift;
    return Chord{bits, key};
}

HotKeyFilter::HotKeyFilter(Session& session, QObject* parent)
    : QObject(parent), session_(session) {}

bool HotKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    // Key events are left alone while the application is not active, and other kinds of event pass
    // straight through.
    if ((!press && event->type() != QEvent::ShortcutOverride) || !QtDesktop::applicationActive())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto chord = chordOf(key->key(), key->modifiers());
    auto target = chord ? session_.findHotKey(chord->modifiers, chord->virtualKey) : std::nullopt;
    // A hot key without an owner has no window to receive it, so the key keeps its ordinary
    // meaning.
    if (!target || !target->owner) return QObject::eventFilter(watched, event);
    if (!press) {
        // Taken before menus and shortcuts see it; the key press follows.
        event->accept();
        return true;
    }
    session_.windows().post(*target->owner,
                            ui::HotKey{target->id, chord->modifiers, chord->virtualKey});
    // Handles the posted message at once, so its effects are in place when delivered is emitted.
    session_.windows().pumpAll();
    emit delivered();
    return true;
}

}  // namespace app
