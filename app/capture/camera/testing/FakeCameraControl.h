#pragma once
// A camera control for tests: the devices are whatever the test says, and every call is
// recorded as a line ("Connect 0", "StartCapture 15,0,30,1,0,1,1,1,-1") so the order shows.

#include "platform/capture/camera/ICameraControl.h"

namespace quorvex {

class FakeCameraControl : public ICameraControl {
public:
    QStringList devices;
    QStringList calls;
    Events events;

    void setEvents(Events e) override { events = std::move(e); }
    QStringList GetDevices() override {
        calls << QStringLiteral("GetDevices");
        return devices;
    }
    // A connection fails, as an unplugged or busy camera does, while this is set.
    bool connectFails = false;
    bool Connect(int index) override {
        calls << QStringLiteral("Connect %1").arg(index);
        if (connectFails) fail(1, QStringLiteral("The capture device cannot be opened."));
        return !connectFails;
    }
    void Disconnect() override { calls << QStringLiteral("Disconnect"); }
    void ShowFormatDialog() override { calls << QStringLiteral("ShowFormatDialog"); }
    void ShowSourceDialog() override { calls << QStringLiteral("ShowSourceDialog"); }
    void ShowCompressionDialog() override { calls << QStringLiteral("ShowCompressionDialog"); }
    void ShowAudioFormatDialog() override { calls << QStringLiteral("ShowAudioFormatDialog"); }
    void SetCaptureFile(const QString& path) override { calls << QStringLiteral("SetCaptureFile ") + path; }
    void StartCapture(int a, bool b, int c, bool d, bool e, bool f, bool g, bool h, int i) override {
        calls << QStringLiteral("StartCapture %1,%2,%3,%4,%5,%6,%7,%8,%9")
                     .arg(a)
                     .arg(int(b))
                     .arg(c)
                     .arg(int(d))
                     .arg(int(e))
                     .arg(int(f))
                     .arg(int(g))
                     .arg(int(h))
                     .arg(i);
    }

    // What the real control reports from its capture.
    void fail(qint32 code, const QString& text) {
        if (events.CaptureError) events.CaptureError(code, text);
    }
    void setCapturing(bool on) {
        if (events.capturing) events.capturing(on);
    }
};

}  // namespace quorvex
