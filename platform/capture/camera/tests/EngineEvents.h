#pragma once
// What the capture engine reports, collected from whichever thread reports it, and the
// synthetic camera a test asks for.

#include "platform/capture/camera/CaptureEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvex::camera::testing {

// Records what the engine reports, from whichever thread it reports it.
class EventLog {
public:
    CaptureEvents events() {
        return CaptureEvents{[this](int code, const std::string& text) {
                                 std::lock_guard<std::mutex> hold(lock_);
                                 errors_.emplace_back(code, text);
                                 changed_.notify_all();
                             },
                             [this](bool recording) {
                                 std::lock_guard<std::mutex> hold(lock_);
                                 states_.push_back(recording);
                                 changed_.notify_all();
                             }};
    }
    // Waits until the engine reported `count` captures that ended.
    bool waitForEnd(std::chrono::seconds limit, long count = 1) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, limit,
                                 [this, count] { return std::count(states_.begin(), states_.end(), false) >= count; });
    }
    std::vector<std::pair<int, std::string>> errors() {
        std::lock_guard<std::mutex> hold(lock_);
        return errors_;
    }
    std::vector<bool> states() {
        std::lock_guard<std::mutex> hold(lock_);
        return states_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::pair<int, std::string>> errors_;
    std::vector<bool> states_;
};

// Waits up to `limit` for the next picture the engine hands to its preview with a number of at
// least `atLeast` in its source, and returns that number (-1 when none came). The synthetic
// camera numbers its pictures in its time base, one picture per step; a picture the preview
// takes after a capture started is one the capture has written.
inline std::int64_t WaitForPicture(CaptureEngine& engine, std::int64_t atLeast = 0,
                                   std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ff::FramePtr picture = engine.takePreviewFrame()) {
            if (picture->best_effort_timestamp >= atLeast) return picture->best_effort_timestamp;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return -1;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline CameraDevice Synthetic(const std::string& settings) {
    CameraDevice device;
    device.synthetic = true;
    EXPECT_TRUE(ParseSyntheticSource(settings, device.source));
    return device;
}

}  // namespace quorvex::camera::testing
