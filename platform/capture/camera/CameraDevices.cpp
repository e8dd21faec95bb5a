/*
 * Finds the video4linux2 capture nodes under /dev and reads each one's frame sizes, rates and
 * adjustable controls through ioctl, and can change a control. A synthetic camera, described by a
 * parsed "key=value" text, is appended after the real ones; it has fixed sizes and rates and no
 * controls. Every query opens the node afresh through DeviceNode, which closes it on scope exit,
 * so no descriptor is kept between calls. All device calls go through Ioctl, which retries calls
 * cut short by a signal.
 */
#include "platform/capture/camera/CameraDevices.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvex::camera {
namespace {

// Repeats the call while it fails with EINTR, so a signal arriving mid-call does not end an
// enumeration loop early; any other failure returns a negative value with errno set.
int Ioctl(int fd, unsigned long request, void* arg) {
    int result = 0;
    do {
        result = ::ioctl(fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

// An open device node, closed on scope exit.
class DeviceNode {
public:
    // Opened non-blocking so the listing does not wait on a slow or busy device; close-on-exec
    // keeps the descriptor out of child processes. A failed open leaves fd_ negative, which ok()
    // reports.
    explicit DeviceNode(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~DeviceNode() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is deleted so that exactly one object closes the descriptor.
    DeviceNode(const DeviceNode&) = delete;
    DeviceNode& operator=(const DeviceNode&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// When the driver sets V4L2_CAP_DEVICE_CAPS, `capabilities` covers the whole physical device and
// can claim capture for a node that does not capture, so device_caps is used instead. `card` is
// written only when true is returned.
bool CapturesVideo(int fd, std::string& card) {
    v4l2_capability caps{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &caps) < 0) return false;
    const unsigned device = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    if (!(device & V4L2_CAP_VIDEO_CAPTURE)) return false;
    card = reinterpret_cast<const char*>(caps.card);
    return true;
}

// Reads the digits after the "video" prefix, e.g. "video12" gives 12; the caller has already
// checked the prefix and that something follows it. atoi gives 0 when no digits follow.
int NodeNumber(const std::string& name) { return std::atoi(name.c_str() + std::strlen("video")); }

// Rates are whole frames per second from integer division of the interval: 1/30 s gives 30, and
// 1001/30000 s gives 29.
std::vector<int> RatesAt(int fd, unsigned pixelFormat, int width, int height) {
    std::vector<int> rates;
    v4l2_frmivalenum interval{};
    interval.pixel_format = pixelFormat;
    interval.width = static_cast<unsigned>(width);
    interval.height = static_cast<unsigned>(height);
    // The driver answers indices from 0 upward until one fails, so the loop ends at the first
    // failing index.
    for (interval.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            if (interval.discrete.numerator != 0)
                rates.push_back(static_cast<int>(interval.discrete.denominator / interval.discrete.numerator));
        } else {
            // A continuous range: offer the usual rates that fall inside it.
            const auto& range = interval.stepwise;
            // The slowest rate is the reciprocal of the longest interval (max) and the fastest
            // that of the shortest (min); a zero numerator falls back to 1 and 30. Example: min
            // 1/60, max 1/5 gives 5..60, so all seven common rates are offered.
            const double slowest = range.max.numerator ? double(range.max.denominator) / range.max.numerator : 1;
            const double fastest = range.min.numerator ? double(range.min.denominator) / range.min.numerator : 30;
            for (int rate : {5, 10, 15, 20, 25, 30, 60})
                if (rate >= slowest && rate <= fastest) rates.push_back(rate);
            // A stepwise or continuous answer comes only at index 0, so nothing further is
            // enumerated.
            break;
        }
    }
    // Sorted and deduplicated; zeros, which intervals longer than one second produce (2/1 gives
    // 0), are dropped.
    std::sort(rates.begin(), rates.end());
    rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
    rates.erase(std::remove(rates.begin(), rates.end(), 0), rates.end());
    return rates;
}

}  // namespace

// `source` is reset first, so keys left out keep their defaults, and a rejected text may leave it
// partly filled. Empty text gives false (no synthetic camera); "1" gives true with the defaults.
bool ParseSyntheticSource(const std::string& text, SyntheticSource& source) {
    source = SyntheticSource{};
    if (text.empty() || text == "1") return !text.empty();
    std::stringstream items(text);
    std::string item;
    // Each comma-separated item must be key=value; an item without '=' or with an unknown key
    // rejects the whole text. A repeated key keeps its last value.
    while (std::getline(items, item, ',')) {
        const auto equals = item.find('=');
        if (equals == std::string::npos) return false;
        const std::string key = item.substr(0, equals);
        const std::string value = item.substr(equals + 1);
        char* end = nullptr;
        if (key == "size") {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The trailing %c catches extra characters: "640x480" fills three fields, while
            // "640x480p" fills four and is rejected, as is "640 x 480", whose separator is read as
            // a space.
            if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
                w > 7680 || h > 4320)
                return false;
            source.width = w;
            source.height = h;
        } else if (key == "rate") {
            const long rate = std::strtol(value.c_str(), &end, 10);
            // `end` must have moved and must stop at the terminator, so an empty value or "30fps"
            // is rejected.
            if (end == value.c_str() || *end || rate < 1 || rate > 240) return false;
            source.rate = static_cast<int>(rate);
        } else if (key == "duration") {
            const double seconds = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end || seconds < 0) return false;
            source.duration = seconds;
        } else if (key == "realtime") {
            if (value != "0" && value != "1") return false;
            source.realtime = value == "1";
        } else if (key == "sound") {
            if (value != "own" && value != "input") return false;
            source.ownSound = value == "own";
        } else {
            return false;
        }
    }
    return true;
}

// Nodes are collected with their number and sorted afterwards because directory_iterator gives no
// order; without this, video10 could come before video2. If /dev cannot be read, the error lands
// in `ignored` and no real camera is listed.
std::vector<CameraDevice> ListCameraDevices(const std::string& synthetic) {
    std::vector<std::pair<int, CameraDevice>> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ignored)) {
        const std::string name = entry.path().filename().string();
        // Skips names that do not start with "video" and the bare "video", which has no number.
        if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
        DeviceNode node(entry.path().string());
        std::string card;
        if (!node.ok() || !CapturesVideo(node.fd(), card)) continue;
        CameraDevice device;
        device.path = entry.path().string();
        // E.g. "USB Camera (video0)"; only the node name when the driver reports no card name.
        device.name = card.empty() ? name : card + " (" + name + ")";
        found.emplace_back(NodeNumber(name), device);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CameraDevice> devices;
    for (auto& [number, device] : found) devices.push_back(std::move(device));
    SyntheticSource source;
    if (ParseSyntheticSource(synthetic, source)) {
        CameraDevice device;
        device.name = "Synthetic camera (test picture)";
        device.synthetic = true;
        device.source = source;
        devices.push_back(device);
    }
    return devices;
}

// The synthetic camera offers four fixed sizes, each at 10, 15, 25 and 30 frames per second.
std::vector<FrameSize> DeviceFrameSizes(const CameraDevice& device) {
    std::vector<FrameSize> sizes;
    if (device.synthetic) {
        for (auto [w, h] : {std::pair{320, 240}, {640, 480}, {800, 600}, {1280, 720}})
            sizes.push_back(FrameSize{w, h, {10, 15, 25, 30}});
        return sizes;
    }
    DeviceNode node(device.path);
    if (!node.ok()) return sizes;
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Sizes are merged across all pixel formats: a size offered by two formats gets one entry with
    // the union of their rates.
    for (format.index = 0; Ioctl(node.fd(), VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
        v4l2_frmsizeenum size{};
        size.pixel_format = format.pixelformat;
        for (size.index = 0; Ioctl(node.fd(), VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            std::vector<std::pair<int, int>> candidates;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                candidates.emplace_back(size.discrete.width, size.discrete.height);
            } else {
                // For a stepwise or continuous size range, the common sizes within the min and max
                // bounds are offered; the step between sizes is not checked.
                for (auto [w, h] : {std::pair{320, 240}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}})
                    if (unsigned(w) >= size.stepwise.min_width && unsigned(w) <= size.stepwise.max_width &&
                        unsigned(h) >= size.stepwise.min_height && unsigned(h) <= size.stepwise.max_height)
                        candidates.emplace_back(w, h);
            }
            for (auto [w, h] : candidates) {
                auto same = std::find_if(sizes.begin(), sizes.end(),
                                         [w = w, h = h](const FrameSize& s) { return s.width == w && s.height == h; });
                std::vector<int> rates = RatesAt(node.fd(), format.pixelformat, w, h);
                if (same == sizes.end()) {
                    sizes.push_back(FrameSize{w, h, rates});
                } else {
                    same->rates.insert(same->rates.end(), rates.begin(), rates.end());
                    std::sort(same->rates.begin(), same->rates.end());
                    same->rates.erase(std::unique(same->rates.begin(), same->rates.end()), same->rates.end());
                }
            }
            // A stepwise answer comes only at index 0, so the size loop stops after it.
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
        }
    }
    // Ordered by pixel count, smallest first; std::sort is not stable, so sizes of equal area may
    // come in either order.
    std::sort(sizes.begin(), sizes.end(),
              [](const FrameSize& a, const FrameSize& b) { return a.width * a.height < b.width * b.height; });
    return sizes;
}

// V4L2_CTRL_FLAG_NEXT_CTRL asks the driver for the first control after the given id, so the loop
// walks every control in id order without knowing the ids, and ends when the driver has none left.
std::vector<DeviceSetting> DeviceSettings(const CameraDevice& device) {
    std::vector<DeviceSetting> settings;
    if (device.synthetic) return settings;
    DeviceNode node(device.path);
    if (!node.ok()) return settings;
    v4l2_queryctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(node.fd(), VIDIOC_QUERYCTRL, &query) == 0) {
        // Only controls that are neither disabled nor read-only and are integer, boolean or menu
        // controls are kept; buttons, strings and other types are skipped.
        const bool usable = !(query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) &&
                            (query.type == V4L2_CTRL_TYPE_INTEGER || query.type == V4L2_CTRL_TYPE_BOOLEAN ||
                             query.type == V4L2_CTRL_TYPE_MENU);
        if (usable) {
            DeviceSetting setting;
            setting.id = query.id;
            setting.name = reinterpret_cast<const char*>(query.name);
            setting.kind = query.type == V4L2_CTRL_TYPE_BOOLEAN ? DeviceSetting::Kind::Boolean
                           : query.type == V4L2_CTRL_TYPE_MENU  ? DeviceSetting::Kind::Menu
                                                                : DeviceSetting::Kind::Integer;
            setting.minimum = query.minimum;
            setting.maximum = query.maximum;
            // A reported step of 0 becomes 1, so a spin box built from it always moves.
            setting.step = query.step > 0 ? query.step : 1;
            v4l2_control control{query.id, 0};
            // If the current value cannot be read, the control's default value is used.
            setting.value = Ioctl(node.fd(), VIDIOC_G_CTRL, &control) == 0 ? control.value : query.default_value;
            if (setting.kind == DeviceSetting::Kind::Menu) {
                v4l2_querymenu item{};
                item.id = query.id;
                // Menu indices may have gaps; indices the driver refuses are skipped, so there may
                // be fewer choices than maximum - minimum + 1.
                for (int i = query.minimum; i <= query.maximum; ++i) {
                    item.index = static_cast<unsigned>(i);
                    if (Ioctl(node.fd(), VIDIOC_QUERYMENU, &item) == 0)
                        setting.choices.emplace_back(i, reinterpret_cast<const char*>(item.name));
                }
            }
            settings.push_back(setting);
        }
        // `query.id` now holds the id of the control just returned; adding the flag asks for the
        // one after it.
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return settings;
}

// Opens the node anew for each change; false for the synthetic camera, for a node that cannot be
// opened, and for a value the driver refuses.
bool SetDeviceSetting(const CameraDevice& device, unsigned id, int value) {
    if (device.synthetic) return false;
    DeviceNode node(device.path);
    v4l2_control control{id, value};
    return node.ok() && Ioctl(node.fd(), VIDIOC_S_CTRL, &control) == 0;
}

}  // namespace quorvex::camera
