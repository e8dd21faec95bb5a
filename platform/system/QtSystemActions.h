#pragma once
// The system actions on a Linux desktop: xdg "open" through QDesktopServices, detached
// processes, Qt Multimedia for sounds and logind over D-Bus for powering off.

#include "platform/system/SystemActions.h"

#include <QStringList>

#include <memory>

class QMediaPlayer;
class QAudioOutput;
class QSoundEffect;

namespace quorvex {

class QtSystemActions : public ISystemActions {
public:
    QtSystemActions();
    ~QtSystemActions() override;

    bool shellOpen(const QString& pathOrUrl) override;
    bool runCommandLine(const QString& commandLine, const QString& workingFolder) override;
    void playSound(const QString& path) override;
    void stopSound() override;
    PowerOffResult powerOff() override;
    void notify(const QString& title, const QString& body) override;
    QString mountPointOf(const QString& device) override;

private:
    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

// A command line split into program and arguments the way a shell would (quotes group, a
// backslash escapes); empty when there is nothing to run.
QStringList SplitCommandLine(const QString& commandLine);

// Failure codes of powering off, counted from the object error base 0x80040000.
inline constexpr qint64 kObjectErrorBase = 0x80040000LL;
inline constexpr int kShutdownFailedCode = int(kObjectErrorBase + 1579);
inline constexpr int kNoShutdownPrivilegeCode = int(kObjectErrorBase + 1582);

// The result reported when logind refused: an access problem is a missing privilege,
// anything else a failed request. systemMessage is cut to 255 characters.
PowerOffResult PowerOffFailure(bool accessDenied, const QString& systemMessage);

}  // namespace quorvex
