#pragma once
// A plain host for the camera window's tests: it records what the window hands to the main list.

#include "app/capture/CaptureHost.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

namespace quorvex {

class FakeCameraHost : public ICaptureHost {
public:
    explicit FakeCameraHost(QString folder = {}) : folder_(std::move(folder)) {}

    void addToMainList(const QStringList& paths) override { added << paths; }
    QString applicationFolder() const override { return folder_; }
    IUserDialogs& dialogs() override { return userDialogs; }
    ISystemActions& system() override { return systemActions; }

    ScriptedDialogs userDialogs;
    FakeSystemActions systemActions;
    QStringList added;

private:
    QString folder_;
};

}  // namespace quorvex
