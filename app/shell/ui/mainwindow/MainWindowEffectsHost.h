#pragma once
// What the effects window sees of the main window (see app/effects/EffectsHost.h): the normal
// adding path into the current list, the external player, and the main window's services.

#include "app/common/AppFolder.h"
#include "app/effects/EffectsHost.h"
#include "app/shell/ui/mainwindow/MainWindow.h"

namespace quorvex {

class MainWindow::EffectsHost final : public IEffectsHost {
public:
    explicit EffectsHost(MainWindow& window) : window_(window) {}

    void addToMainList(const QStringList& paths) override { window_.AddVideoFilesToList(paths); }
    void playExternal(const QString& path) override { window_.preview_->playExternal(path); }
    QString applicationFolder() const override { return AppFolder(); }
    IMediaExaminer& examiner() override { return *window_.services_.examiner; }
    IUserDialogs& dialogs() override { return window_.dialogs_; }
    ISystemActions& system() override { return window_.system_; }
    // The converter renders effects scripts itself (platform/converter, AvsFilterGraph).
    bool scriptRendererAvailable() const override { return true; }

private:
    MainWindow& window_;
};

}  // namespace quorvex
