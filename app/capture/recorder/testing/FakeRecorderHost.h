#pragma once
// The recorder window's host as a test sees it: what is added is recorded, questions come
// from a script, system actions are only recorded.

#include "app/capture/CaptureHost.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QList>

namespace quorvex {

class FakeRecorderHost : public ICaptureHost {
public:
    QList<QStringList> added;
    ScriptedDialogs userDialogs;
    FakeSystemActions systemActions;

    void addToMainList(const QStringList& paths) override { added << paths; }
    QString applicationFolder() const override { return QStringLiteral("/opt/quorvex"); }
    IUserDialogs& dialogs() override { return userDialogs; }
    ISystemActions& system() override { return systemActions; }
};

}  // namespace quorvex
