#pragma once
// Actions on the machine outside the program. Tests replace them with
// platform/system/testing/FakeSystemActions.h: a test never powers off, plays or opens anything.

#include <QString>

namespace quorvex {

struct PowerOffResult {
    bool ok = false;
    int code = 0;  // 0 on success, otherwise the failure code shown to the user
    QString text;  // the failure text shown to the user
};

class ISystemActions {
public:
    virtual ~ISystemActions() = default;
    // The desktop's "open" on a folder, document or address; false when nothing could be
    // started for it (callers that have another way to show it use that).
    virtual bool shellOpen(const QString& pathOrUrl) = 0;
    // Starts a command line without waiting for it; false when it could not be started.
    virtual bool runCommandLine(const QString& commandLine, const QString& workingFolder) = 0;
    // Plays a sound file asynchronously; failures are ignored.
    virtual void playSound(const QString& path) = 0;
    // Stops a sound started by playSound that is still playing.
    virtual void stopSound() {}
    virtual PowerOffResult powerOff() = 0;
    // A desktop notification; nothing happens where no notification service runs.
    virtual void notify(const QString& /*title*/, const QString& /*body*/) {}
    // Where the file system on a block device ("/dev/sr0") is mounted; empty when it is not.
    virtual QString mountPointOf(const QString& /*device*/) { return {}; }
};

}  // namespace quorvex
