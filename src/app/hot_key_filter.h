#pragma once

#include <QObject>
#include <optional>

namespace app {

class Session;

// A key chord as the platform names it: modifier bits and a virtual key.
struct Chord {
    unsigned modifiers = 0;
    int virtualKey = 0;
};

// The chord of a Qt key event; nullopt for keys the platform's hot keys cannot name.
std::optional<Chord> chordOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Hot keys while the program is the active application: a chord that a pane
// window registered is posted to it as a hot-key message and goes no further.
// Installed on the application, so it sees every key event of every window.
class HotKeyFilter : public QObject {
    Q_OBJECT
public:
    HotKeyFilter(Session& session, QObject* parent = nullptr);

signals:
    void delivered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
};

}  // namespace app
