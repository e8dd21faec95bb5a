// The tool windows the main window opens, and what they see of the main window (IToolHost):
// the current list, the scenario lists, the one working scenario, the scenario editor, the
// Convert command and the caption.

#include "app/shell/ui/mainwindow/MainWindowToolHost.h"

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/capture/camera/ui/CameraWindow.h"
#include "app/capture/recorder/ui/MicRecorderWindow.h"
#include "app/common/AppFolder.h"
#include "app/common/ui/HelpBinding.h"
#include "platform/system/SystemActions.h"
#include "app/common/HelpPages.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/lists/ListSaver.h"
#include "app/lists/ui/ItemGridView.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "app/settings/ui/EndEventsUi.h"
#include "app/shell/ui/mainwindow/MainWindowCaptureHost.h"
#include "app/shell/ui/mainwindow/MainWindowEffectsHost.h"
#include "app/tools/ui/ConverterWindow.h"
#include "app/tools/ui/JoinerWindow.h"
#include "app/tools/ui/SplitterWindow.h"

namespace quorvex {

void MainWindow::loadToolWindows() {
    toolHost_ = std::make_unique<ToolHost>(*this);
    // A run over a list the user has left has ended: its results go to that list's file.
    heldLists_.released = [this](const QString& list, std::vector<ItemRow> items) {
        if (list != currentListPath()) saver_->save(list, std::move(items));
    };
    effectsHost_ = std::make_unique<EffectsHost>(*this);
    captureHost_ = std::make_unique<CaptureHost>(*this);
    setCommandOpener(QStringLiteral("Converter"), [this] { OpenConverterWindow(*toolHost_, this); });
    setCommandOpener(QStringLiteral("Joiner"), [this] { OpenJoinerWindow(*toolHost_, this); });
    setCommandOpener(QStringLiteral("Splitter"),
                     [this] { OpenSplitterWindow(*toolHost_, qMax(0, grid_->selectedRow()), this); });
    setCommandOpener(QStringLiteral("Audio Burner"), [this] { OpenAudioCdWindow(*toolHost_, this); });
    setCommandOpener(QStringLiteral("Video Effects (AVS Creator)"), [this] { openEffects(false); });
    setCommandOpener(QStringLiteral("Edit Effects"), [this] { openEffects(true); });
    setCommandOpener(QStringLiteral("RCEdit Effects"), [this] { openEffects(true); });
    setCommandOpener(QStringLiteral("Camera Capture"), [this] { OpenCameraWindow(*captureHost_, this); });
    setCommandOpener(QStringLiteral("Audio Recorder"), [this] { OpenMicRecorderWindow(*captureHost_, this); });
    for (const char* key : {"General", "Events", "Destination", "View"}) {
        const QString command = QString::fromLatin1(key);
        setCommandOpener(command, [this, command] { openOptions(command); });
    }
    // Every window's help falls back on this window's help viewer.
    SetHelpWindowOpener([this](const QString& page) { showHelpWindow(page); });
    // After a turn-off request the program closes as if the user had confirmed it.
    SetEndProgramAction([this] {
        closeConfirmed_ = true;
        close();
    });
}

void MainWindow::deleteRunningToolWindows() {
    qDeleteAll(findChildren<AudioCdWindow*>(QString(), Qt::FindDirectChildrenOnly));
}

QString MainWindow::busyToolTitle() const {
    for (AudioCdWindow* window : findChildren<AudioCdWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (window->run().burning()) return QStringLiteral("Video To Audio CD Burner");
    }
    return {};
}

ScenarioEditorWindow& MainWindow::scenarioEditor() {
    // Built when first opened, not at start-up (where it cost a tenth of an empty start), and
    // then kept, hidden, until exit: its state is the working scenario.
    if (!editor_) {
        editor_ = new ScenarioEditorWindow(working_, AppFolder(), scenarios_, dialogs_, this);
        editor_->openHelp = [this] {
            system_.shellOpen(HelpPagePath(AppFolder(), QStringLiteral("Scenario Editor.html")));
        };
    }
    return *editor_;
}

void MainWindow::openEffects(bool editSelected) {
    QString script;
    if (editSelected) {
        if (!listHasItems()) return;
        script = model_.cell(qMax(0, grid_->selectedRow()), ItemColumn::Source);
    }
    OpenEffectsWindow(*effectsHost_, this, script);
}

}  // namespace quorvex
