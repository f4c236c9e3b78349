/*
 * Keeps the windows of one interface and moves messages to their procedures. Posted messages wait
 * in queue_ until the host pumps them, while send() runs the procedure directly or through the
 * window's UiThread. Calls sent from other threads wait in sentCalls_, and pumpOne() serves those
 * before the queue. Timer ticks go out through send(), followed by a full pump, so the effects of
 * one tick are handled before the next. queueMutex_ and sentMutex_ guard only the two queues and
 * the listener; windows, timers, capture and focus have no lock and belong to the host's thread.
 */
#include "platform/ui/window_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/ui_thread.h"

namespace ui {
namespace {

// The platform's smallest timer period.
constexpr int minimumPeriodMs = 10;

Result callProcedure(Window& window, const std::shared_ptr<const WindowProc>& procedure,
                     const Message& message) {
    return procedure ? (*procedure)(window, message) : Window::defaultProcedure(window, message);
}

}  // namespace

WindowSystem::WindowSystem(sys::Clock& clock) : clock_(clock) {}

// Both members refer to the same clock; the pointer is what lets advance(ms) move it.
WindowSystem::WindowSystem(sys::VirtualClock& clock) : clock_(clock), virtualClock_(&clock) {}

WindowSystem::~WindowSystem() {
    // Children before parents, so that no window outlives the ones it points at.
    while (!windows_.empty()) {
        windows_.back()->parent_ = nullptr;
        windows_.back()->children_.clear();
        windows_.pop_back();
    }
}

template <typename T, typename... Args>
T& WindowSystem::adopt(Args&&... args) {
    // The window lives on the heap, so the returned reference stays good when windows_ grows. Ids
    // count up from 1 and are not reused after a window is destroyed.
    auto window = std::make_unique<T>(CreateKey{}, *this, nextId(), std::forward<Args>(args)...);
    T& result = *window;
    windows_.push_back(std::move(window));
    return result;
}

Window& WindowSystem::createWindow(std::string className, std::string text, Window* parent, Rect r,
                                   std::uint32_t style, std::uint32_t exStyle) {
    return adopt<Window>(std::move(className), std::move(text), parent, r, style, exStyle);
}

TreeView& WindowSystem::createTreeView(Window* parent, std::uint32_t style, Rect r) {
    return adopt<TreeView>(parent, r, style);
}

TabControl& WindowSystem::createTabControl(Window* parent, std::uint32_t style, Rect r) {
    return adopt<TabControl>(std::string("TabControl"), std::string(), parent, r, style,
                             std::uint32_t{0});
}

Toolbar& WindowSystem::createToolbar(Window* parent, std::uint32_t style, Rect r) {
    return adopt<Toolbar>(std::string("Toolbar"), std::string(), parent, r, style,
                          std::uint32_t{0});
}

Edit& WindowSystem::createEdit(Window* parent, std::string text, std::uint32_t style,
                               std::uint32_t exStyle, Rect r) {
    return adopt<Edit>(std::string("Edit"), std::move(text), parent, r, style, exStyle);
}

// Drops the pointers to the window held here, without sending CaptureChanged or a focus change to
// a window about to go.
void WindowSystem::forget(Window& window) {
    {
        std::lock_guard lock(queueMutex_);
        std::erase_if(queue_, [&](const Posted& p) { return p.window == &window; });
    }
    std::erase_if(timers_, [&](const Timer& t) { return t.window == &window; });
    if (capture_ == &window) capture_ = nullptr;
    if (focus_ == &window) focus_ = nullptr;
}

// Children go first, each leaving children_ through its own setParent(nullptr), which is what ends
// the loop. The erase comes last because it deletes the object that window refers to.
void WindowSystem::destroyWindow(Window& window) {
    // Its thread may hold messages for it still.
    if (window.thread_) throw std::logic_error("a window goes after the thread that owns it");
    while (!window.children_.empty()) destroyWindow(*window.children_.back());
    forget(window);
    window.setParent(nullptr);
    std::erase_if(windows_, [&](const std::unique_ptr<Window>& w) { return w.get() == &window; });
}

std::vector<Window*> WindowSystem::windows() const {
    std::vector<Window*> result;
    result.reserve(windows_.size());
    for (const auto& w : windows_) result.push_back(w.get());
    return result;
}

Window* WindowSystem::windowAt(Point screenPoint) const {
    // Later children are tried first, as they lie on top. The search enters a child only if it is
    // shown and holds the point, so a hidden child hides its whole subtree, and a part of a child
    // outside its parent is not found.
    const auto deepest = [&](auto& self, Window* w) -> Window* {
        for (auto it = w->children_.rbegin(); it != w->children_.rend(); ++it)
            if ((*it)->isVisible() && (*it)->screenRect().contains(screenPoint))
                return self(self, *it);
        return w;
    };
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        Window* w = it->get();
        if (!w->parent_ && w->isVisible() && w->screenRect().contains(screenPoint))
            return deepest(deepest, w);
    }
    return nullptr;
}

Result WindowSystem::send(Window& window, const Message& message) {
    // This copy keeps the procedure alive while it runs, even if the handler gives the window
    // another one.
    std::shared_ptr<const WindowProc> procedure = window.procedure_;
    if (UiThread* thread = window.thread_) {
        // Its thread handles it while this one waits, serving the calls it sends back.
        Result result = 0;
        thread->send([&] { result = callProcedure(window, procedure, message); });
        return result;
    }
    return callProcedure(window, procedure, message);
}

void WindowSystem::post(Window& window, Message message) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({&window, std::move(message)});
}

void WindowSystem::sendFromThread(const std::function<void()>& call) {
    // The host's thread is the one that serves sent calls, so waiting here would block it on
    // itself.
    if (std::this_thread::get_id() == hostThread_) {
        call();
        return;
    }
    // The record stays on this thread's stack and the queue holds only its address; that works
    // because this function does not return before done is set.
    SentCall sent{&call, nullptr};
    std::function<void()> listener;
    {
        std::lock_guard lock(sentMutex_);
        sentCalls_.push_back(&sent);
        listener = sentCallListener_;
    }
    sentArrived_.notify_all();
    // The listener is a copy called outside the lock, so it can use functions that take sentMutex_
    // themselves.
    if (listener) listener();
    std::unique_lock lock(sentMutex_);
    sentDone_.wait(lock, [&] { return sent.done; });
    if (sent.failure) std::rethrow_exception(sent.failure);
}

bool WindowSystem::serveOneSentCall() {
    SentCall* sent = nullptr;
    {
        std::lock_guard lock(sentMutex_);
        if (sentCalls_.empty()) return false;
        sent = sentCalls_.front();
        sentCalls_.pop_front();
    }
    // The call runs without the lock, so other threads can queue more meanwhile. Its exception is
    // kept for the sender rather than thrown into the host's pump.
    std::exception_ptr failure;
    try {
        (*sent->call)();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // Once done is set and the lock released, the sender may return and its record vanish, so
        // sent is not touched after this block.
        std::lock_guard lock(sentMutex_);
        sent->failure = failure;
        sent->done = true;
    }
    sentDone_.notify_all();
    return true;
}

void WindowSystem::serveSentCallsUntil(const std::function<bool()>& done) {
    for (;;) {
        while (serveOneSentCall()) {
        }
        std::unique_lock lock(sentMutex_);
        // The check and the wait share one lock, so a call queued in between is not missed. done()
        // runs with sentMutex_ held and must not take it, for example through wakeHost().
        if (done()) return;
        if (sentCalls_.empty()) sentArrived_.wait(lock);
    }
}

// Taking and releasing the lock makes the caller wait until the host is either before its done()
// check or already asleep. Without it the notification could fall between the two and be lost.
void WindowSystem::wakeHost() {
    { std::lock_guard lock(sentMutex_); }
    sentArrived_.notify_all();
}

void WindowSystem::setSentCallListener(std::function<void()> listener) {
    std::lock_guard lock(sentMutex_);
    sentCallListener_ = std::move(listener);
}

bool WindowSystem::pumpOne() {
    if (serveOneSentCall()) return true;
    std::optional<Posted> next;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) return false;
        // The message leaves the queue and the lock is released before it is handled, so that a
        // handler can post further messages.
        next.emplace(std::move(queue_.front()));
        queue_.pop_front();
    }
    Window& window = *next->window;
    if (UiThread* thread = window.thread_) {
        // An adopted window's message is handed over without waiting, together with the procedure
        // the window has now. pumpAll() can therefore return before that thread has handled it.
        thread->post([&window, procedure = window.procedure_, message = std::move(next->message)] {
            callProcedure(window, procedure, message);
        });
        return true;
    }
    send(window, next->message);
    return true;
}

void WindowSystem::pumpAll() {
    while (pumpOne()) {
    }
}

std::size_t WindowSystem::pendingMessages() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

void WindowSystem::setTimer(Window& window, int id, int periodMs) {
    // The lower bound also keeps every period positive, so each tick moves due forward and the
    // loops in advance() and runDueTimers() can pass their limit.
    const int period = std::max(periodMs, minimumPeriodMs);
    const std::int64_t due = clock_.elapsedMs() + period;
    for (Timer& t : timers_) {
        if (t.window == &window && t.id == id) {
            t.periodMs = period;
            t.due = due;
            // A restarted timer takes a new sequence and so goes behind the others due at the same
            // time.
            t.sequence = ++timerSequence_;
            return;
        }
    }
    timers_.push_back({&window, id, period, due, ++timerSequence_});
}

void WindowSystem::killTimer(Window& window, int id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == &window && t.id == id; });
}

bool WindowSystem::hasTimer(const Window& window, int id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.window == &window && t.id == id; });
}

// Picks the earliest due time up to the limit, and on a tie the timer set first. The pointer leads
// into timers_, so it holds only until a timer is added or removed.
WindowSystem::Timer* WindowSystem::nextDueTimer(std::int64_t limit) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (t.due > limit) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.sequence < best->sequence))
            best = &t;
    }
    return best;
}

void WindowSystem::deliverTick(Timer& timer) {
    // The handler may set or kill timers: take what is needed before sending.
    Window& window = *timer.window;
    const int id = timer.id;
    send(window, TimerTick{id});
    pumpAll();
}

void WindowSystem::advance(std::int64_t ms) {
    if (!virtualClock_)
        throw std::logic_error("WindowSystem::advance(ms) needs the VirtualClock constructor");
    advance(ms, [this](std::int64_t elapsed) {
        virtualClock_->advance(elapsed - virtualClock_->elapsedMs());
    });
}

void WindowSystem::advance(std::int64_t ms,
                           const std::function<void(std::int64_t elapsedMs)>& moveClockTo) {
    // A negative ms counts as 0, which still delivers ticks already due. With a timer of 50 ms set
    // at 0, advance(120) ticks at 50 and 100, then leaves the clock at 120 and the next tick at
    // 150.
    const std::int64_t end = clock_.elapsedMs() + std::max<std::int64_t>(ms, 0);
    while (Timer* timer = nextDueTimer(end)) {
        // A tick that is already late goes out at the present time, since the clock is not moved
        // back.
        if (timer->due > clock_.elapsedMs()) moveClockTo(timer->due);
        // The next due time is set before delivery, because the handler may restart or kill this
        // very timer and the pointer may not hold afterwards.
        timer->due += timer->periodMs;
        deliverTick(*timer);
    }
    if (clock_.elapsedMs() < end) moveClockTo(end);
    pumpAll();
}

void WindowSystem::runDueTimers() {
    const std::int64_t now = clock_.elapsedMs();
    while (Timer* timer = nextDueTimer(now)) {
        timer->due += timer->periodMs;
        // With period 50, due 50 and now 170, the next due time would be 100, so it becomes 220
        // and the missed ticks merge into one. With due 150 it becomes 200 and the rhythm is kept.
        if (timer->due <= now) timer->due = now + timer->periodMs;
        deliverTick(*timer);
    }
}

std::optional<std::int64_t> WindowSystem::nextTimerDue() const {
    std::optional<std::int64_t> due;
    for (const Timer& t : timers_)
        if (!due || t.due < *due) due = t.due;
    return due;
}

// The change is made before the message, so the old window's handler already sees the new capture.
// Setting the same window again sends nothing.
void WindowSystem::setCapture(Window* window) {
    Window* old = capture_;
    capture_ = window;
    if (old && old != window) send(*old, CaptureChanged{window});
}

void WindowSystem::releaseCapture() {
    Window* old = capture_;
    capture_ = nullptr;
    if (old) send(*old, CaptureChanged{nullptr});
}

void WindowSystem::setFocus(Window* window) {
    if (window == focus_) return;
    Window* old = focus_;
    focus_ = window;
    if (old) old->focusChanged(false);
    // The old window's handler may have moved the focus elsewhere; the window is then not told of
    // a focus it no longer has.
    if (window && focus_ == window) window->focusChanged(true);
}

int WindowSystem::createBrush(Color color) {
    brushes_.push_back(color);
    // The id is the count after adding, so the first brush gets 1 and its color sits at index 0.
    return static_cast<int>(brushes_.size());
}

std::optional<Color> WindowSystem::brushColor(int brushId) const {
    if (brushId < 1 || brushId > static_cast<int>(brushes_.size())) return std::nullopt;
    return brushes_[static_cast<std::size_t>(brushId - 1)];
}

Size WindowSystem::measureText(const FontDesc& font, std::string_view text) const {
    // The ui:: prefix is needed, as the member of the same name hides the free function.
    return textMeasure_ ? textMeasure_->measure(font, text) : ui::measureText(font, text);
}

}  // namespace ui
