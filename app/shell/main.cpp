// quorvex: the program's entry point.

#include "app/shell/AppConstants.h"
#include "app/shell/ui/Startup.h"
#include "platform/dialogs/QtUserDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quorvex::QtUserDialogs dialogs(nullptr, quorvex::AppTitle());
    quorvex::Startup startup(dialogs);
    const std::unique_ptr<QWidget> mainWindow = startup.run(app.arguments().mid(1));
    if (!mainWindow) return 1;
    return app.exec();
}
