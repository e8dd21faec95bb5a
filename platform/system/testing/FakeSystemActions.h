#pragma once
// The machine, as a test sees it: every action is recorded, nothing happens.

#include "platform/system/SystemActions.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace quorvex {

class FakeSystemActions : public ISystemActions {
public:
    struct CommandLine {
        QString commandLine;
        QString workingFolder;
    };

    QStringList opened;               // shellOpen paths, in order
    QList<CommandLine> commandLines;  // runCommandLine calls, in order
    QStringList sounds;               // playSound paths, in order
    int stopSoundCalls = 0;
    int powerOffCalls = 0;
    QList<QStringList> notices;  // notify calls as {title, body}, in order

    bool commandLineStarts = true;  // what runCommandLine answers
    PowerOffResult powerOffAnswer{true, 0, {}};

    bool shellOpenWorks = true;     // what shellOpen answers
    QMap<QString, QString> mounts;  // device -> mount point, for mountPointOf

    bool shellOpen(const QString& pathOrUrl) override {
        opened << pathOrUrl;
        return shellOpenWorks;
    }
    bool runCommandLine(const QString& commandLine, const QString& workingFolder) override;
    void playSound(const QString& path) override { sounds << path; }
    void stopSound() override { ++stopSoundCalls; }
    PowerOffResult powerOff() override;
    void notify(const QString& title, const QString& body) override { notices.append({title, body}); }
    QString mountPointOf(const QString& device) override { return mounts.value(device); }
};

}  // namespace quorvex
