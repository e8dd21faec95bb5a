// quorvex: the program's entry point.

#include "app/common/AppConstants.h"
#include "app/common/ProgramLog.h"
#include "app/lists/MediaExaminer.h"
#include "app/shell/FirstPaintProbe.h"
#include "app/shell/StartupArguments.h"
#include "app/shell/QuitOnSignals.h"
#include "app/shell/ui/ProgramStart.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/system/QtSystemActions.h"

#include <QApplication>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Answered before the application object exists: a terminal without a display still gets
    // the usage or the version, and no window or splash appears.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> answer = quorvex::InformationRequested(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // libmpv needs the C library's numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    quorvex::InstallProgramLog();
    qCInfo(quorvex::logStartup).noquote()
        << quorvex::ProductName << quorvex::FullVersion << "starts, pid" << QCoreApplication::applicationPid();
    quorvex::QtUserDialogs dialogs(nullptr, quorvex::AppTitle());
    quorvex::QtSystemActions system;
    quorvex::ConverterMediaExaminer examiner;
    quorvex::MainWindow* shown = nullptr;
    const std::unique_ptr<QWidget> mainWindow =
        quorvex::StartProgram(app.arguments().mid(1), dialogs, system, examiner, [&](quorvex::MainWindow& window) {
            dialogs.setParent(&window);
            shown = &window;
        });
    if (!mainWindow) {
        qCWarning(quorvex::logStartup) << "Start-up ended before the main window showed";
        return 1;
    }
    // A logout or a kill ends the runs as closing does: jobs stopped, their temporaries removed.
    quorvex::QuitOnSignals([&shown] {
        if (shown) shown->quitNow();
        QCoreApplication::quit();
    });
    quorvex::ReportFirstPaintWhenAsked(mainWindow.get());
    const int status = app.exec();
    qCInfo(quorvex::logStartup) << "Exits with status" << status;
    return status;
}
