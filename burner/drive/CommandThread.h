#pragma once
// One helper thread that carries the long drive commands (writes, closing a track or the
// session) of a thread whose host pumps messages, so that the host's messages keep running
// while the drive works. The thread is made once and serves every command of its owner: a
// burn sends thousands of WRITE(10)s, and a thread per command cost more than the write.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrin {

class CommandThread {
public:
    CommandThread();
    ~CommandThread();
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;

    // Runs work on the helper and returns when it has ended; while it runs, whileWaiting is
    // called on the caller's thread every pollMilliseconds. Only the owning thread calls this.
    // False (work not run) when the helper is busy already: whileWaiting itself sent a long
    // command, which the caller then runs directly.
    bool Run(const std::function<void()>& work, const std::function<void()>& whileWaiting,
             unsigned pollMilliseconds = 10);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* job_ = nullptr;
    bool done_ = false;
    bool stop_ = false;
    bool busy_ = false;  // owner's side: a Run is in progress
    std::thread thread_;
};

}  // namespace tavrin
