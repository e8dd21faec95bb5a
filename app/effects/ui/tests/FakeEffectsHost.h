#pragma once
// A plain host for the effects window's tests: it records what the window hands to the main
// window and answers media questions with a fixed examiner (or the real converter).

#include "app/effects/EffectsHost.h"
#include "app/lists/MediaExaminer.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

namespace quorvex {

// Every file is readable and one second long.
class FixedExaminer : public IMediaExaminer {
public:
    MediaFacts examine(const QString&) override {
        MediaFacts facts;
        facts.result = 0;
        facts.lengthText = QStringLiteral("0:00:01");
        return facts;
    }
};

class FakeEffectsHost : public IEffectsHost {
public:
    explicit FakeEffectsHost(QString folder, IMediaExaminer* examiner = nullptr)
        : folder_(std::move(folder)), examiner_(examiner ? examiner : &fixed_) {}

    void addToMainList(const QStringList& paths) override { added << paths; }
    void playExternal(const QString& path) override { played << path; }
    QString applicationFolder() const override { return folder_; }
    IMediaExaminer& examiner() override { return *examiner_; }
    IUserDialogs& dialogs() override { return userDialogs; }
    ISystemActions& system() override { return systemActions; }
    bool scriptRendererAvailable() const override { return rendererAvailable; }

    ScriptedDialogs userDialogs;
    FakeSystemActions systemActions;
    QStringList added;
    QStringList played;
    bool rendererAvailable = true;

private:
    QString folder_;
    FixedExaminer fixed_;
    IMediaExaminer* examiner_;
};

}  // namespace quorvex
