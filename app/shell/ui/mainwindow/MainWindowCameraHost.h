#pragma once
// What the camera window sees of the main window (see app/capture/camera/CameraHost.h): the
// normal adding path into the current list and the main window's services.

#include "app/capture/camera/CameraHost.h"
#include "app/common/AppFolder.h"
#include "app/shell/ui/mainwindow/MainWindow.h"

namespace quorvex {

class MainWindow::CameraHost final : public ICameraHost {
public:
    explicit CameraHost(MainWindow& window) : window_(window) {}

    void addToMainList(const QStringList& paths) override { window_.AddVideoFilesToList(paths); }
    QString applicationFolder() const override { return AppFolder(); }
    IUserDialogs& dialogs() override { return window_.dialogs_; }
    ISystemActions& system() override { return window_.system_; }

private:
    MainWindow& window_;
};

}  // namespace quorvex
