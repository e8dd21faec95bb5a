#pragma once
// The camera window without widgets: the device list and the connection, the destination file
// and its per-user setting, the capture questions, Add (only recordings longer than 64 bytes go
// to the list), Help, closing, and the control's errors as messages.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorvex {

class ICameraControl;
class ICaptureHost;
class IUserDialogs;

class CameraSession {
public:
    CameraSession(ICameraControl& control, ICaptureHost& host);
    // Where its questions and messages go: the host's, until the window gives its own.
    void setDialogs(IUserDialogs& dialogs) { dialogs_ = &dialogs; }

    // Opening the window: the devices (the first selected), a fresh connection to it, and the
    // destination file from the settings.
    void open();
    // Closing the window: the destination to the settings, the device released.
    void close();

    const QStringList& devices() const { return devices_; }
    int selectedDevice() const { return selected_; }
    // Another device chosen in the list: connects it unless a device is connected already.
    void chooseDevice(int index);
    // "Connect": nothing while connected.
    void connectDevice();
    // "Disconnect".
    void disconnectDevice();
    bool connected() const { return connected_; }
    bool capturing() const { return capturing_; }

    QString destination() const { return destination_; }
    void setDestination(const QString& path) { destination_ = path; }
    bool includeAudio() const { return includeAudio_; }
    void setIncludeAudio(bool on) { includeAudio_ = on; }

    // "Select File".
    void selectFile();
    // "Capture".
    void capture();
    // "Add": true when the recording went to the list and the window should close.
    bool add();
    // "Help".
    void help();

    // What the window's status line says: while capturing, the time so far; after a capture,
    // its length and what was written ("Captured 0:00:12, 1.52 MB to /home/u/capture.avi.").
    QString statusText() const;

    // Called around a connection that may take a while (the window shows the wait cursor).
    std::function<void(bool busy)> onBusy;
    // The destination, the connection or the capture state changed.
    std::function<void()> onChanged;

private:
    void changed();

    ICameraControl& control_;
    ICaptureHost& host_;
    IUserDialogs* dialogs_;
    QStringList devices_;
    int selected_ = -1;
    bool loaded_ = false;
    bool connected_ = false;
    bool capturing_ = false;
    QString destination_;
    bool includeAudio_ = true;
    QString handedOver_;  // the file name last given to the control
    QElapsedTimer captureClock_;
    qint64 capturedSeconds_ = -1;  // the last capture's length; -1 before the first one
};

}  // namespace quorvex
