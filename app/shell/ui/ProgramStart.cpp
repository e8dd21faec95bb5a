/*
 * Runs Startup with a factory that builds the real MainWindow, passing it the caller's dialogs,
 * system actions and examiner, and routing its loading steps to the splash status line.
 */
#include "app/shell/ui/ProgramStart.h"

#include "app/shell/ui/Startup.h"
#include "app/shell/ui/mainwindow/MainWindow.h"

namespace quorvex {

std::unique_ptr<QWidget> StartProgram(const QStringList& arguments, IUserDialogs& dialogs, ISystemActions& system,
                                      IMediaExaminer& examiner, const std::function<void(MainWindow&)>& created) {
    Startup startup(dialogs, [&](Startup& s) -> std::unique_ptr<QWidget> {
        MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        services.splashStatus = [&s](const QString& text) { s.splashStatus(text); };
        auto window = std::make_unique<MainWindow>(std::move(services));
        // Runs before Startup::run shows or hides the window.
        if (created) created(*window);
        return window;
    });
    return startup.run(arguments);
}

}  // namespace quorvex
