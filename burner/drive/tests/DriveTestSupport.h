#pragma once
// Shared pieces of the drive tests: a device system without devices (or with scripted ones),
// a drive that records what it is sent and answers from a script, and a fixture that puts the
// transport on them so that no test ever reaches a real device or sleeps for real.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "burner/drive/AttachedDrives.h"
#include "burner/drive/HostWait.h"
#include "burner/drive/ScsiTarget.h"
#include "burner/drive/cCDROM.h"
#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin::testing {

// Devices by path; ioctls answered by the test. Records every open and every SG_IO request.
class FakeDeviceSystem : public DeviceSystem {
public:
    std::vector<std::string> optical, generic;
    bool genericDriver = false;
    // ioctl handler: (path, request, argument) -> result
    std::function<int(const std::string&, unsigned long, void*)> onIoctl = [](const std::string&, unsigned long,
                                                                              void*) { return -1; };
    struct OpenRecord {
        std::string path;
        bool readWrite;
    };
    std::vector<OpenRecord> opens;
    std::vector<std::string> ioctlPaths;

    std::vector<std::string> OpticalDevices() override { return optical; }
    std::vector<std::string> GenericDevices() override { return generic; }
    bool GenericDriverPresent() override { return genericDriver; }
    int Open(const std::string& path, bool readWrite) override {
        opens.push_back({path, readWrite});
        const int fd = nextFd_++;
        paths_[fd] = path;
        return fd;
    }
    int Ioctl(int fd, unsigned long request, void* argument) override {
        ioctlPaths.push_back(paths_[fd]);
        return onIoctl(paths_[fd], request, argument);
    }
    void Close(int fd) override { paths_.erase(fd); }

private:
    int nextFd_ = 100;
    std::map<int, std::string> paths_;
};

struct RecordedCommand {
    std::vector<std::uint8_t> cdb;
    bool dataIn;
    std::uint32_t bufferLength;
    std::uint32_t timeoutSeconds;
    std::vector<std::uint8_t> dataOut;  // what a data-out command carried
};

// Answers every command with GOOD and no data unless a responder says otherwise.
class RecordingDrive : public ScsiTarget {
public:
    using Responder = std::function<ScsiOutcome(const ScsiCommand&, std::vector<std::uint8_t>& answer)>;
    std::vector<RecordedCommand> commands;
    Responder respond;

    ScsiOutcome Execute(const ScsiCommand& c) override {
        RecordedCommand r{{c.cdb, c.cdb + c.cdbLength}, c.dataIn, c.bufferLength, c.timeoutSeconds, {}};
        if (!c.dataIn && c.buffer) r.dataOut.assign(c.buffer, c.buffer + c.bufferLength);
        commands.push_back(r);
        std::vector<std::uint8_t> answer;
        ScsiOutcome outcome = respond ? respond(c, answer) : ScsiOutcome::Good();
        if (c.dataIn && c.buffer && outcome.status == 0) {
            const std::size_t n = std::min<std::size_t>(answer.size(), c.bufferLength);
            std::copy(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(n), c.buffer);
            outcome.transferred = static_cast<std::uint32_t>(n);
        }
        return outcome;
    }
};

// An empty folder of the running test's own (prefix + process + suite + test name), so that
// tests running in parallel never share files; the caller removes it again.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        (prefix + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// What a shell command prints on its standard output (used to read disc images with outside
// tools such as cd-info and bchunk).
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Puts the transport on a fake device system with no real devices, clears attached drives,
// and records sleeps instead of sleeping.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_shared<FakeDeviceSystem>();
        DetachAllDrives();
        cCDROM::Instance().SetDeviceSystem(devices);
        SetSleepFunction([this](unsigned ms) { sleeps.push_back(ms); });
    }
    void TearDown() override {
        DetachAllDrives();
        cCDROM::Instance().SetDeviceSystem(std::make_shared<FakeDeviceSystem>());
        SetSleepFunction(nullptr);
        SetMessagePump(nullptr);
    }
    std::shared_ptr<RecordingDrive> AttachRecorder(char letter) {
        auto drive = std::make_shared<RecordingDrive>();
        AttachDrive(letter, drive);
        return drive;
    }
    unsigned TotalSleep() const {
        unsigned total = 0;
        for (unsigned s : sleeps) total += s;
        return total;
    }

    std::shared_ptr<FakeDeviceSystem> devices;
    std::vector<unsigned> sleeps;
};

// Mode sense answer: 8-byte header (no block descriptors) + page.
inline std::vector<std::uint8_t> ModeAnswer(std::vector<std::uint8_t> page) {
    std::vector<std::uint8_t> a(8, 0);
    a.insert(a.end(), page.begin(), page.end());
    a[0] = static_cast<std::uint8_t>((a.size() - 2) >> 8);
    a[1] = static_cast<std::uint8_t>(a.size() - 2);
    return a;
}

}  // namespace tavrin::testing
