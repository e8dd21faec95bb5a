#pragma once
// What the capture windows (camera and recorder) need from the window that opens them: the main
// list's normal adding path, the application folder (help pages), and the dialogs and system
// actions. The main window implements it; tests pass a plain fake.

#include <QString>
#include <QStringList>

namespace quorvex {

class ISystemActions;
class IUserDialogs;

class ICaptureHost {
public:
    virtual ~ICaptureHost() = default;
    // Adds files to the main window's current list as its Add command does.
    virtual void addToMainList(const QStringList& paths) = 0;
    virtual QString applicationFolder() const = 0;
    virtual IUserDialogs& dialogs() = 0;
    virtual ISystemActions& system() = 0;
};

}  // namespace quorvex
