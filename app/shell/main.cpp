// quorvex: the program's entry point.

#include "app/common/AppConstants.h"
#include "app/common/ProgramLog.h"
#include "app/lists/MediaExaminer.h"
#include "app/shell/FirstPaintProbe.h"
#include "app/shell/ui/ProgramStart.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/system/QtSystemActions.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // libmpv needs the C library's numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    quorvex::InstallProgramLog();
    qCInfo(quorvex::logStartup).noquote() << quorvex::ProductName << quorvex::FullVersion << "starts, pid"
                                          << QCoreApplication::applicationPid();
    quorvex::QtUserDialogs dialogs(nullptr, quorvex::AppTitle());
    quorvex::QtSystemActions system;
    quorvex::ConverterMediaExaminer examiner;
    const std::unique_ptr<QWidget> mainWindow = quorvex::StartProgram(
        app.arguments().mid(1), dialogs, system, examiner,
        [&](quorvex::MainWindow& window) { dialogs.setParent(&window); });
    if (!mainWindow) {
        qCWarning(quorvex::logStartup) << "Start-up ended before the main window showed";
        return 1;
    }
    quorvex::ReportFirstPaintWhenAsked(mainWindow.get());
    const int status = app.exec();
    qCInfo(quorvex::logStartup) << "Exits with status" << status;
    return status;
}
