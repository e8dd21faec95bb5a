#pragma once
// Start-up: constants, the settings root check, the splash with its status lines, the options,
// the main window, and the "-st" switch.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvex {

class IUserDialogs;
class SplashWindow;

class Startup {
public:
    using MainWindowFactory = std::function<std::unique_ptr<QWidget>(Startup&)>;

    // The main window comes from `createMainWindow`; by default an empty window with the
    // program's caption.
    explicit Startup(IUserDialogs& dialogs, MainWindowFactory createMainWindow = {});
    ~Startup();

    // Runs start-up with the command-line arguments (program name excluded). Returns the
    // main window, shown (or hidden for "-st"), or null when the program must end: the
    // settings root is missing and the user has been told.
    std::unique_ptr<QWidget> run(const QStringList& arguments);

    // Shows a status line on the splash, when the options ask for the splash.
    void splashStatus(const QString& text);
    // Every status line the splash showed, in order.
    const QStringList& splashLines() const { return splashLines_; }

private:
    IUserDialogs& dialogs_;
    MainWindowFactory createMainWindow_;
    std::unique_ptr<SplashWindow> splash_;
    QStringList splashLines_;
};

// Until the real main window is plugged in: an empty window captioned "Quorvex 1.0" at the
// stored size.
std::unique_ptr<QWidget> CreateEmptyMainWindow(Startup& startup);

}  // namespace quorvex
