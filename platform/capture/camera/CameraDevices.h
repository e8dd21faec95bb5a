#pragma once
// The capture devices a camera window can offer: the video4linux2 cameras present, plus an
// optional synthetic camera (a moving test picture with a tone) that tests and benchmarks use
// where no camera exists. No Qt.

#include <string>
#include <vector>

namespace quorvex::camera {

// The synthetic camera's picture and sound:
// "size=640x480,rate=30,duration=0,realtime=1,sound=own" (each key optional; duration 0 runs
// until stopped; realtime paces it like a real device; sound=input makes it a camera without
// sound of its own, recorded with the sound input as a real camera is).
struct SyntheticSource {
    int width = 640;
    int height = 480;
    int rate = 30;
    double duration = 0;
    bool realtime = true;
    bool ownSound = true;
};

// Reads "key=value,key=value" (or "1" for the defaults); false for a text it cannot read.
bool ParseSyntheticSource(const std::string& text, SyntheticSource& source);

// Where a synthetic camera is asked for outside the program's own arguments.
inline constexpr char kSyntheticCameraVariable[] = "QUORVEX_SYNTHETIC_CAMERA";

struct CameraDevice {
    std::string name;  // shown in the device list
    std::string path;  // "/dev/video0"; empty for the synthetic camera
    bool synthetic = false;
    SyntheticSource source;  // the synthetic camera's settings
};

// The cameras of the machine in device-number order (nodes that cannot capture video are left
// out), then the synthetic camera when `synthetic` is not empty.
std::vector<CameraDevice> ListCameraDevices(const std::string& synthetic);

struct FrameSize {
    int width = 0;
    int height = 0;
    std::vector<int> rates;  // whole frames per second the device offers at this size
};

// The picture sizes and rates a device offers (its discrete sizes; for stepwise ranges a few
// common sizes inside the range).
std::vector<FrameSize> DeviceFrameSizes(const CameraDevice& device);

// One adjustable setting of a device (brightness, contrast, ...).
struct DeviceSetting {
    enum class Kind { Integer, Boolean, Menu };
    unsigned id = 0;
    std::string name;
    Kind kind = Kind::Integer;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    int value = 0;
    std::vector<std::pair<int, std::string>> choices;  // for menus: value and its name
};

// The device's adjustable settings with their current values; none for the synthetic camera.
std::vector<DeviceSetting> DeviceSettings(const CameraDevice& device);
// Changes one; false when the device refuses.
bool SetDeviceSetting(const CameraDevice& device, unsigned id, int value);

}  // namespace quorvex::camera
