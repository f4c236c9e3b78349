/*
 * Runs queued calls one at a time on a second thread, while the host's thread waits for it by
 * serving the calls it sends back. One mutex guards the queue and the flags for running, busy and
 * stopping; it is released while a message runs, so a message may post others. After each message,
 * and when the loop ends, the host is woken to test its wait condition again.
 */
#include "platform/ui/ui_thread.h"

#include <memory>
#include <system_error>

#include "platform/ui/window.h"
#include "platform/ui/window_system.h"

namespace ui {

UiThread::UiThread(WindowSystem& windows) : windows_(windows) {}

UiThread::~UiThread() {
    stop();
    for (Window* window : adopted_) window->thread_ = nullptr;
}

void UiThread::adopt(Window& window) {
    window.thread_ = this;
    adopted_.push_back(&window);
}

bool UiThread::start(std::function<bool()> quitNow) {
    if (thread_.joinable()) return false;
    quitNow_ = std::move(quitNow);
    {
        // The flags are set before the thread exists, so that a message posted right after start
        // returns is accepted; a failed creation takes running_ back.
        std::lock_guard lock(mutex_);
        running_ = true;
        stopRequested_ = false;
    }
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        running_ = false;
        return false;
    }
    return true;
}

bool UiThread::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void UiThread::loop() {
    for (;;) {
        std::function<void()> message;
        {
            std::unique_lock lock(mutex_);
            arrived_.wait(lock, [this] { return !queue_.empty() || stopRequested_; });
            // quitNow_ is called with the mutex held, so it must not call post, running or
            // anything else here that locks it.
            if (stopRequested_ || (quitNow_ && quitNow_())) break;
            message = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the removal, or idle could see an empty queue while the
            // message is still unhandled.
            busy_ = true;
        }
        message();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        windows_.wakeHost();
    }
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        busy_ = false;
        queue_.clear();
    }
    windows_.wakeHost();
}

void UiThread::post(std::function<void()> message) {
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        queue_.push_back(std::move(message));
    }
    arrived_.notify_one();
}

bool UiThread::send(std::function<void()> message) {
    auto handled = std::make_shared<bool>(false);
    {
        std::lock_guard lock(mutex_);
        if (!running_) return false;
        queue_.push_back([this, handled, message = std::move(message)] {
            message();
            std::lock_guard lock(mutex_);
            *handled = true;
        });
    }
    arrived_.notify_one();
    windows_.serveSentCallsUntil([&] {
        std::lock_guard lock(mutex_);
        return *handled || !running_;
    });
    std::lock_guard lock(mutex_);
    return *handled;
}

bool UiThread::idle() const {
    std::lock_guard lock(mutex_);
    return !running_ || (queue_.empty() && !busy_);
}

void UiThread::waitUntilIdle() {
    windows_.serveSentCallsUntil([this] { return idle(); });
}

void UiThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    arrived_.notify_one();
    if (!thread_.joinable()) return;
    // Calls are served before joining: the message being handled may be waiting for the host, and
    // a plain join would then never return.
    windows_.serveSentCallsUntil([this] { return !running(); });
    thread_.join();
}

}  // namespace ui
