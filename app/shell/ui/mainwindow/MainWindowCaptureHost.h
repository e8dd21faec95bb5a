#pragma once
// What the capture windows see of the main window (see app/capture/CaptureHost.h): the normal
// adding path into the current list and the main window's services.

#include "app/capture/CaptureHost.h"
#include "app/common/AppFolder.h"
#include "app/shell/ui/mainwindow/MainWindow.h"

namespace quorvex {

class MainWindow::CaptureHost final : public ICaptureHost {
public:
    explicit CaptureHost(MainWindow& window) : window_(window) {}

    void addToMainList(const QStringList& paths) override { window_.AddVideoFilesToList(paths); }
    QString applicationFolder() const override { return AppFolder(); }
    IUserDialogs& dialogs() override { return window_.dialogs_; }
    ISystemActions& system() override { return window_.system_; }

private:
    MainWindow& window_;
};

}  // namespace quorvex
