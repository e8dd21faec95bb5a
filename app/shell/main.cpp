// quorvex: the program's entry point.

#include "app/lists/MediaExaminer.h"
#include "app/common/AppConstants.h"
#include "app/shell/ui/Startup.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/system/QtSystemActions.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // libmpv needs the C library's numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    quorvex::QtUserDialogs dialogs(nullptr, quorvex::AppTitle());
    quorvex::QtSystemActions system;
    quorvex::ConverterMediaExaminer examiner;
    quorvex::Startup startup(dialogs, [&](quorvex::Startup& s) -> std::unique_ptr<QWidget> {
        quorvex::MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        services.splashStatus = [&s](const QString& text) { s.splashStatus(text); };
        auto window = std::make_unique<quorvex::MainWindow>(std::move(services));
        dialogs.setParent(window.get());
        return window;
    });
    const std::unique_ptr<QWidget> mainWindow = startup.run(app.arguments().mid(1));
    if (!mainWindow) return 1;
    return app.exec();
}
