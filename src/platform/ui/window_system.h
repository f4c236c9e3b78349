#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace ui {

class TreeView;
class TabControl;
class Toolbar;
class Edit;
class TextMeasure;

// Where controls are created when no rectangle is given: x 10, y 0, 100 × 100.
inline constexpr Rect defaultControlRect{10, 0, 110, 100};

// Owns every window, the posted-message queue, the timers, the mouse capture
// and the keyboard focus. Everything runs on the host's user-interface
// thread (the one that created the system); only post(), sendFromThread()
// and wakeHost() may be called from another thread. The messages of a window
// that a UiThread has adopted are handled on that thread.
//
// Timers and the clock: the host owns the clock.
// - Tests and the runner give a sys::VirtualClock and call advance(ms): the
//   system moves that clock from due tick to due tick and delivers each tick
//   with the clock standing at the tick's time, pumping the posted messages
//   after each one; at the end the clock stands at start + ms.
// - A host with another clock calls advance(ms, moveClockTo), which does the
//   same but moves the clock through the host's function (absolute elapsed ms).
// - The desktop program, on a real clock, calls runDueTimers() whenever its
//   event loop wakes (nextTimerDue() says when); ticks missed while it slept
//   are coalesced into one, as the platform does.
class WindowSystem {
public:
    explicit WindowSystem(sys::Clock& clock);
    explicit WindowSystem(sys::VirtualClock& clock);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    sys::Clock& clock() const { return clock_; }

    // Visible when the style holds wsVisible.
    Window& createWindow(std::string className, std::string text, Window* parent, Rect r,
                         std::uint32_t style = 0, std::uint32_t exStyle = 0);
    // Class names: "TreeView", "TabControl", "Toolbar", "Edit".
    TreeView& createTreeView(Window* parent, std::uint32_t style, Rect r = defaultControlRect);
    TabControl& createTabControl(Window* parent, std::uint32_t style = wsChild | wsVisible,
                                 Rect r = defaultControlRect);
    Toolbar& createToolbar(Window* parent, std::uint32_t style = wsChild | wsVisible,
                           Rect r = defaultControlRect);
    Edit& createEdit(Window* parent, std::string text, std::uint32_t style = wsChild | wsVisible,
                     std::uint32_t exStyle = 0, Rect r = defaultControlRect);
    // Destroys the window and its children: their timers, posted messages,
    // capture and focus go with them. Throws std::logic_error for a window
    // whose thread (UiThread::adopt) is still there.
    void destroyWindow(Window& window);
    // Every live window in creation order.
    std::vector<Window*> windows() const;
    // The deepest shown window under a screen point, the topmost (last
    // created) top-level window first; null over the bare desktop.
    Window* windowAt(Point screenPoint) const;

    // Calls the window's procedure now; on its own thread for an adopted
    // window, waiting for it (0 once that thread has ended).
    Result send(Window& window, const Message& message);
    // Queues the message; safe from any thread.
    void post(Window& window, Message message);
    // From another thread: runs the call on the host's thread at its next pump,
    // before any posted message, and waits for it, as the platform delivers a
    // message sent between threads; an exception it throws is thrown here. On
    // the host's thread the call runs at once.
    void sendFromThread(const std::function<void()>& call);
    // On the host's thread: serves the calls other threads send until done()
    // holds, sleeping while there are none. A thread that changes what done()
    // reads calls wakeHost() afterwards.
    void serveSentCallsUntil(const std::function<bool()>& done);
    void wakeHost();
    // Told on the sending thread whenever a call waits, so that a host that
    // sleeps in its own event loop pumps; empty for none.
    void setSentCallListener(std::function<void()> listener);

    // Serves a call sent from another thread, else delivers the oldest posted
    // message; false when there was neither.
    bool pumpOne();
    // Delivers posted messages until the queue is empty, including ones posted while pumping.
    void pumpAll();
    std::size_t pendingMessages() const;

    // Starts or restarts a timer: the first tick is periodMs after now.
    void setTimer(Window& window, int id, int periodMs);
    void killTimer(Window& window, int id);
    bool hasTimer(const Window& window, int id) const;
    // Requires the VirtualClock constructor (else throws std::logic_error).
    void advance(std::int64_t ms);
    void advance(std::int64_t ms, const std::function<void(std::int64_t elapsedMs)>& moveClockTo);
    // Delivers the ticks due at the clock's present time (real-clock hosts).
    void runDueTimers();
    // Elapsed ms at which the next tick is due; nullopt without timers.
    std::optional<std::int64_t> nextTimerDue() const;

    // Sends CaptureChanged to the window that loses the capture (after the change).
    void setCapture(Window* window);
    void releaseCapture();
    Window* capture() const { return capture_; }

    // Tells the windows that lose and gain the focus; a tree view notifies setFocus to its parent.
    void setFocus(Window* window);
    Window* focus() const { return focus_; }

    // The host's text measure (not owned); null for the deterministic metric.
    void setTextMeasure(const TextMeasure* measure) { textMeasure_ = measure; }
    Size measureText(const FontDesc& font, std::string_view text) const;

    // The mouse cursor's shape: a cursor resource id, or 0 for the arrow. Hosts show it.
    // The system's left-right sizing arrow has an id of its own.
    static constexpr int sizeLeftRightCursor = 32644;
    void setCursor(int cursorId) { cursor_ = cursorId; }
    int cursor() const { return cursor_; }

    Size screenSize() const { return screenSize_; }
    void setScreenSize(Size size) { screenSize_ = size; }

    // Solid brushes for CtlColorEdit answers; ids start at 1.
    int createBrush(Color color);
    std::optional<Color> brushColor(int brushId) const;

private:
    struct Timer {
        Window* window;
        int id;
        int periodMs;
        std::int64_t due;
        std::uint64_t sequence;
    };
    struct Posted {
        Window* window;
        Message message;
    };
    struct SentCall {
        const std::function<void()>* call;
        std::exception_ptr failure;
        bool done = false;
    };

    template <typename T, typename... Args>
    T& adopt(Args&&... args);
    int nextId() { return ++lastId_; }
    Timer* nextDueTimer(std::int64_t limit);
    void deliverTick(Timer& timer);
    void forget(Window& window);
    bool serveOneSentCall();

    sys::Clock& clock_;
    sys::VirtualClock* virtualClock_ = nullptr;
    std::vector<std::unique_ptr<Window>> windows_;
    mutable std::mutex queueMutex_;
    std::deque<Posted> queue_;
    const std::thread::id hostThread_ = std::this_thread::get_id();
    std::mutex sentMutex_;
    std::condition_variable sentArrived_;
    std::condition_variable sentDone_;
    std::deque<SentCall*> sentCalls_;
    std::function<void()> sentCallListener_;
    std::vector<Timer> timers_;
    std::uint64_t timerSequence_ = 0;
    Window* capture_ = nullptr;
    Window* focus_ = nullptr;
    Size screenSize_{1280, 1024};
    int cursor_ = 0;
    const TextMeasure* textMeasure_ = nullptr;
    std::vector<Color> brushes_;
    int lastId_ = 0;
};

}  // namespace ui
