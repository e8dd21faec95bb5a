// The baseline of the start-up benchmark: a bare Qt Widgets program that opens one empty main
// window, started and timed exactly like quorvex (see measure_startup.sh).

#include "app/shell/FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    quorvex::ReportFirstPaintWhenAsked(&window);
    window.show();
    return app.exec();
}
