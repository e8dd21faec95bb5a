// quorvex-scenario-editor-snapshot <application folder> <scenario name> <output.png>
// Writes a picture of the scenario editor showing the scenario; exit status 1 when the folder
// holds no scenario or the picture cannot be written.

#include "app/scenarios/ui/ScenarioEditorSnapshot.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 4) {
        err << "usage: quorvex-scenario-editor-snapshot <application folder> <scenario name> <output.png>\n";
        return 2;
    }
    const QImage image =
        quorvex::DrawScenarioEditor(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (image.isNull()) {
        err << "no scenarios in " << argv[1] << "/Scens\n";
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        err << "cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
