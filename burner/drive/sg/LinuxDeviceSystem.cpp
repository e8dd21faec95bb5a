/*
 * Implements DeviceSystem on Linux. It scans /dev for numbered sr and sg nodes, checks /proc for
 * the sg driver, and passes open, ioctl and close straight to the system calls.
 * MakeLinuxDeviceSystem hands it out as a shared_ptr, so targets such as SgIoTarget can keep it
 * alive while they hold descriptors.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "burner/drive/sg/DeviceSystem.h"

namespace tavrin {

namespace {

// "/dev/sr" + N for every N present, sorted by N (not by name: sr10 comes after sr9).
std::vector<std::string> NumberedNodes(const std::string& prefix) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    // If /dev cannot be opened, ec is set and the loop sees no entries, so the result is an empty
    // list rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        // A name must start with the prefix and be longer than it, so a bare "sr" is skipped and
        // the digit check never sees an empty suffix.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // Six digits at most keep std::stol within range, so the conversion cannot throw.
        if (digits.size() > 6) continue;
        found.emplace_back(std::stol(digits), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

class LinuxDeviceSystem final : public DeviceSystem {
public:
    std::vector<std::string> OpticalDevices() override { return NumberedNodes("sr"); }
    std::vector<std::string> GenericDevices() override { return NumberedNodes("sg"); }
    bool GenericDriverPresent() override {
        std::error_code ec;
        return std::filesystem::exists("/proc/scsi/sg/version", ec);
    }
    int Open(const std::string& path, bool readWrite) override {
        // O_CLOEXEC keeps the descriptor out of child processes, and a call interrupted by a
        // signal is retried until it gives a real result.
        const int flags = (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
        int fd;
        do {
            fd = ::open(path.c_str(), flags);
        } while (fd < 0 && errno == EINTR);
        return fd;
    }
    int Ioctl(int fd, unsigned long request, void* argument) override { return ::ioctl(fd, request, argument); }
    void Close(int fd) override {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::shared_ptr<DeviceSystem> MakeLinuxDeviceSystem() { return std::make_shared<LinuxDeviceSystem>(); }

}  // namespace tavrin
