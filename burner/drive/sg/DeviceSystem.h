#pragma once
// The operating system's device services the transport needs: finding the optical and SCSI
// generic device nodes, opening them and issuing ioctls. Tests replace the whole thing, so no
// test ever opens a device node.

#include <memory>
#include <string>
#include <vector>

namespace tavrin {

class DeviceSystem {
public:
    virtual ~DeviceSystem() = default;
    // Optical block devices (/dev/srN), in device order (N ascending).
    virtual std::vector<std::string> OpticalDevices() = 0;
    // SCSI generic devices (/dev/sgN), in device order.
    virtual std::vector<std::string> GenericDevices() = 0;
    // Whether the SCSI generic driver is loaded at all.
    virtual bool GenericDriverPresent() = 0;
    // Always opens without blocking (O_NONBLOCK), so a drive without a disc never stalls the
    // open. Returns a descriptor or -1.
    virtual int Open(const std::string& path, bool readWrite) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual void Close(int fd) = 0;
};

// The real one (/dev, /proc, open, ioctl).
std::shared_ptr<DeviceSystem> MakeLinuxDeviceSystem();

}  // namespace tavrin
