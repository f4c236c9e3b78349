#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ui {

class WindowSystem;
class Window;

// A second user-interface thread, as the platform lets an add-in start one:
// its own queue of messages (calls), handled one at a time in order. It
// reaches the host's windows only through WindowSystem::sendFromThread, and
// every wait of the host's thread for it serves those calls, so neither
// thread can block the other for good.
class UiThread {
public:
    explicit UiThread(WindowSystem& windows);
    // Stops the thread as stop() does; its windows forget it.
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Starts the thread; false when it cannot be started. The thread ends
    // when a message arrives while quitNow() holds, without handling it.
    bool start(std::function<bool()> quitNow);
    bool running() const;
    // Queues a message for the thread; from any thread. Dropped when the thread is not running.
    void post(std::function<void()> message);
    // From the host's thread: has the thread handle the message and waits for
    // it, serving the calls the thread sends back; false when the thread is
    // not running or ended before handling it.
    bool send(std::function<void()> message);
    // From the host's thread: waits until the thread has handled every message
    // queued so far (or has ended), serving the calls it sends back.
    void waitUntilIdle();
    // Ends the thread after the message it is handling and waits for it; the
    // messages still queued are dropped.
    void stop();

    // From the host's thread: the window's messages, sent or posted through
    // the WindowSystem, are handled on this thread from now on (none once it
    // has ended), as a window's messages go to the thread that made it. Its
    // state stays the host's: the procedure changes it through
    // WindowSystem::sendFromThread. The window is not destroyed before this object.
    void adopt(Window& window);

private:
    void loop();
    bool idle() const;

    WindowSystem& windows_;
    std::function<bool()> quitNow_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    std::thread thread_;
    std::vector<Window*> adopted_;
};

}  // namespace ui
