// Draws the program's windows into PNG files, for people to look at. The program starts as
// main() starts it; each window is then opened through its command or button, the way a user
// opens it, and drawn once it shows what matters (the converter in the middle of a real run).
// Questions are answered by a script and nothing is opened on the desktop.
//   quorvex-window-pictures OUTPUT_FOLDER
// It expects the settings store, application folder and sample list that
// scripts/screenshots.sh prepares.

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/capture/camera/ui/CameraWindow.h"
#include "app/capture/recorder/ui/MicRecorderWindow.h"
#include "app/common/AppFolder.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/lists/MediaExaminer.h"
#include "app/lists/ui/ListsTree.h"
#include "app/shell/ui/ProgramStart.h"
#include "app/settings/OptionsPages.h"
#include "app/settings/ui/OptionsDialog.h"
#include "app/shell/ui/mainwindow/HelpWindow.h"
#include "app/shell/ui/mainwindow/MainWindow.h"
#include "platform/capture/camera/CameraControl.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <clocale>
#include <functional>

namespace quorvex {
namespace {

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

// Lets the program run until `ready` holds; false after `ms` milliseconds without it.
bool WaitFor(const std::function<bool()>& ready, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

void Settle(int ms) {
    WaitFor([] { return false; }, ms);
}

// Runs `open`, which shows a modal window and returns when it has closed, and calls `inside`
// with that window once it shows; `inside` must close it.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside) {
    QWidget* const before = QApplication::activeModalWidget();
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == before || !modal->isVisible()) return;
        timer.stop();
        inside(modal);
    });
    timer.start();
    open();
}

template <typename T>
T* Child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) Err() << "no " << name << " in " << window->objectName() << Qt::endl;
    return found;
}

// The external player's window, once one shows.
QWidget* ExternalPlayer() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle().endsWith(QLatin1String(" - External Player"))) return window;
    return nullptr;
}

bool Save(QWidget* window, const QString& path) {
    const bool ok = window->grab().save(path);
    Err() << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

class Pictures {
public:
    Pictures(MainWindow& main, ScriptedDialogs& dialogs, QString folder)
        : main_(main), dialogs_(dialogs), folder_(std::move(folder)) {}

    bool ok() const { return ok_; }

    // The converter window during a real run of the sample list, then the scenario editor
    // opened from it.
    void converter() {
        WithModal([&] { main_.runCommand(QStringLiteral("Converter")); },
                  [&](QWidget* window) {
                      if (!drawMidRun(window, QStringLiteral("converter-window"))) return fail(window);
                      if (auto* edit = Child<QAbstractButton>(window, "cmdEdit")) {
                          WithModal([&] { edit->click(); },
                                    [&](QWidget* editor) {
                                        Settle(200);
                                        keep(Save(editor, folder_ + QStringLiteral("/scenario-editor.png")));
                                        if (auto* exit = Child<QAbstractButton>(editor, "cmdExit"))
                                            exit->click();
                                        else
                                            editor->hide();
                                    });
                      } else {
                          keep(false);
                      }
                      if (auto* exit = Child<QAbstractButton>(window, "cmdExit"))
                          exit->click();
                      else
                          window->close();
                  });
    }

    // The joiner window while it bridges the sample list's first item (stage in bold).
    void joiner() {
        WithModal([&] { main_.runCommand(QStringLiteral("Joiner")); },
                  [&](QWidget* window) {
                      if (!drawMidRun(window, QStringLiteral("joiner-window"))) return fail(window);
                      if (auto* exit = Child<QAbstractButton>(window, "cmdExit"))
                          exit->click();
                      else
                          window->close();
                  });
    }

    // The splitter cutting the selected sample item into its six parts.
    void splitter() {
        WithModal([&] { main_.runCommand(QStringLiteral("Splitter")); },
                  [&](QWidget* window) {
                      if (!drawMidRun(window, QStringLiteral("splitter-window"))) return fail(window);
                      if (auto* exit = Child<QAbstractButton>(window, "cmdExit"))
                          exit->click();
                      else
                          window->close();
                  });
    }

    // The audio CD window burning the sample list to the virtual writer the script sets up,
    // drawn in the middle of the burn with its drive panel filled.
    void audioCd() {
        main_.runCommand(QStringLiteral("Audio Burner"));
        auto* window = main_.findChild<AudioCdWindow*>();
        if (window == nullptr) {
            Err() << "the audio CD window did not open" << Qt::endl;
            return keep(false);
        }
        Settle(300);
        bool drawn = false;
        // The picture is taken from the progress itself: every progress of the burner refreshes
        // the time left (the bars are thinned out, and a fast virtual burn can end between two of
        // them).
        QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, window, [&] {
            RunSession& session = window->run().session();
            if (drawn || !window->run().burning() || session.bars().current < 40) return;
            drawn = true;
            emit session.barsChanged(session.bars());  // show the latest figures, not the last thinned-out ones
            keep(Save(window, folder_ + QStringLiteral("/audio-cd-window.png")));
        });
        bool ended = false;
        QObject::connect(window, &AudioCdWindow::runFinished, window, [&](bool) { ended = true; });
        window->startButton()->click();
        if (!WaitFor([&] { return ended; }, 120000)) Err() << "the audio CD run did not end" << Qt::endl;
        if (!drawn) {
            Err() << "the burn ended before it could be drawn: " << window->currentLabel()->text() << Qt::endl;
            keep(false);
        }
        audioCdRefused(window);
        audioCdAborted(window);
        window->close();
        Settle(200);
    }

    // The audio CD window after Start was refused: the burn ejected its disc, so the tray is
    // open and nothing is converted.
    void audioCdRefused(AudioCdWindow* window) {
        window->refreshDrives();
        window->startButton()->click();
        Settle(200);
        if (window->run().busy()) {
            Err() << "Start was not refused: " << window->stateLabel()->text() << Qt::endl;
            return keep(false);
        }
        keep(Save(window, folder_ + QStringLiteral("/audio-cd-refused-start.png")));
    }

    // The audio CD window after a burn was aborted midway (on a fresh blank disc).
    void audioCdAborted(AudioCdWindow* window) {
        window->closeCdButton()->click();
        Settle(200);
        bool asked = false;
        const QMetaObject::Connection abortMidway =
            QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, window, [&] {
                if (asked || !window->run().burning() || window->run().session().bars().current < 20) return;
                asked = true;
                dialogs_.answerMessage(DialogAnswer::Yes);  // "Abort operation?"
                window->abortButton()->click();
            });
        bool ended = false;
        const QMetaObject::Connection end =
            QObject::connect(window, &AudioCdWindow::runFinished, window, [&](bool) { ended = true; });
        window->startButton()->click();
        if (!WaitFor([&] { return ended; }, 120000) || !asked) {
            Err() << "the burn to abort did not run: " << window->currentLabel()->text() << Qt::endl;
            keep(false);
        }
        QObject::disconnect(abortMidway);
        QObject::disconnect(end);
        Settle(200);
        keep(Save(window, folder_ + QStringLiteral("/audio-cd-aborted-burn.png")));
    }

    // Each page of the Options dialog, opened through the command that leads to it.
    void options() {
        const std::pair<const char*, OptionsPage> pages[] = {{"General", OptionsPage::General},
                                                             {"Events", OptionsPage::Events},
                                                             {"View", OptionsPage::View},
                                                             {"General", OptionsPage::Tags}};
        for (const auto& [command, page] : pages) {
            WithModal([&] { main_.runCommand(QString::fromLatin1(command)); },
                      [&](QWidget* window) {
                          auto* dialog = qobject_cast<OptionsDialog*>(window);
                          if (dialog == nullptr) return fail(window);
                          dialog->showPage(page);
                          Settle(200);
                          const QString name =
                              QString::fromLatin1(PageInfo(page).key).toLower().remove(QLatin1Char(' '));
                          keep(Save(dialog, folder_ + QStringLiteral("/options-") + name + QStringLiteral(".png")));
                          dialog->reject();
                      });
        }
    }

    // The main window over the list "Unplugged disk", one of whose items has no file: drawn
    // once the look at the sources has marked it missing.
    void missingItem() {
        ListsTree* tree = main_.tree();
        QTreeWidgetItem* list = nullptr;
        for (int i = 0; i < tree->listCount(); ++i)
            if (tree->listAt(i)->text(0) == QLatin1String("Unplugged disk")) list = tree->listAt(i);
        if (list == nullptr) {
            Err() << "no list \"Unplugged disk\"" << Qt::endl;
            return keep(false);
        }
        emit tree->nodeClicked(list);
        if (!WaitFor([&] { return main_.items().isSourceMissing(0); }, 10000)) {
            Err() << "the missing item was not marked" << Qt::endl;
            return keep(false);
        }
        Settle(300);
        keep(Save(&main_, folder_ + QStringLiteral("/main-window-missing-item.png")));
    }

    // The main window's File menu, open, with its keys.
    void fileMenu() {
        QMenu* menu = main_.menuByName(QStringLiteral("File"));
        if (menu == nullptr) return keep(false);
        menu->popup(main_.mapToGlobal(QPoint(10, 30)));
        Settle(300);
        keep(Save(menu, folder_ + QStringLiteral("/main-window-file-menu.png")));
        menu->hide();
    }

    // The camera window showing the synthetic camera's live picture.
    void camera() {
        qputenv(camera::kSyntheticCameraVariable, "1");
        main_.runCommand(QStringLiteral("Camera Capture"));
        qunsetenv(camera::kSyntheticCameraVariable);
        auto* window = main_.findChild<CameraWindow*>();
        if (window == nullptr) return keep(false);
        if (!window->useDevice(QStringLiteral("Synthetic camera (test picture)"))) return fail(window);
        if (!WaitFor([&] { return !window->cameraControl()->previewImage().isNull(); }, 10000)) return fail(window);
        Settle(300);
        keep(Save(window, folder_ + QStringLiteral("/camera-capture.png")));
        window->close();
    }

    // The effects window with two of the sample items joined and a few effects, then the effect
    // dialog editing its subtitle.
    void effects() {
        main_.runCommand(QStringLiteral("Video Effects (AVS Creator)"));
        auto* window = main_.findChild<EffectsWindow*>();
        if (window == nullptr) return keep(false);
        QStringList sources;
        for (int row = 0; row < qMin(2, main_.items().itemCount()); ++row)
            sources << main_.items().cell(row, ItemColumn::Source);
        dialogs_.answerOpenFiles(sources);
        window->addVideoFiles();
        if (!WaitFor([&] { return window->videos().itemCount() == sources.size(); }, 30000)) return fail(window);
        Settle(100);
        window->effectsMenu()->hide();
        const auto addEffect = [&](EffectPage page, std::initializer_list<std::pair<const char*, const char*>> fields) {
            window->openEffect(page);
            for (const auto& [name, text] : fields) {
                if (QLineEdit* box = window->filtersDialog()->field(QLatin1String(name)))
                    box->setText(QLatin1String(text));
            }
            window->filtersDialog()->okButton()->click();
        };
        addEffect(EffectPage::Crop, {{"txtCropLeft", "8"}, {"txtCropWidth", "144"}, {"txtCropHeight", "112"}});
        addEffect(EffectPage::SubTitle, {{"txtSubTitle", "Holiday 2026"},
                                         {"txtSubX", "10"},
                                         {"txtSubY", "20"},
                                         {"txtSubSize", "24"},
                                         {"txtSubColor", "16776960"}});
        addEffect(EffectPage::Fade, {});
        addEffect(EffectPage::AudioDub, {{"txtWavFile", "/home/user/Music/theme.wav"}});
        Settle(200);
        keep(Save(window, folder_ + QStringLiteral("/effects-window.png")));

        window->effectsGrid()->setCurrentCell(1, 1);
        window->editEffect();
        EffectFiltersDialog* dialog = window->filtersDialog();
        if (dialog == nullptr) return fail(window);
        Settle(200);
        keep(Save(dialog, folder_ + QStringLiteral("/effects-dialog.png")));
        dialog->reject();

        // Run with the crop and the subtitle (the fade starts black and the dub's sound file is
        // made up): the player shows the program's own rendering of the script.
        while (window->effectsGrid()->rowCount() > 2) {
            window->effectsGrid()->selectRow(window->effectsGrid()->rowCount() - 1);
            window->removeEffects();
        }
        QWidget* player = nullptr;
        if (auto* run = window->findChild<QAction*>(QStringLiteral("cmdRun"))) run->trigger();
        WaitFor([&] { return (player = ExternalPlayer()) != nullptr; }, 60000);
        if (player == nullptr) {
            Err() << "the script did not reach the player" << Qt::endl;
            return fail(window);
        }
        player->resize(560, 420);
        Settle(2500);  // a second of the rendering has played
        keep(Save(player, folder_ + QStringLiteral("/effects-preview.png")));
        player->close();
        window->close();
        Settle(100);
    }

    // The help pages: the contents of the index and a tool window's own page.
    void help() {
        for (const auto& [page, name] :
             {std::pair{"index.html", "help-index"}, std::pair{"Video Converter.html", "help-converter"}}) {
            auto* window = new HelpWindow(AppFolder() + QStringLiteral("/help/") + QLatin1String(page), &main_);
            window->resize(760, 560);
            window->show();
            Settle(400);
            keep(Save(window, folder_ + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
            window->close();
        }
    }

    // The recorder a moment into playing back what it has just recorded (screenshots.sh gives
    // it a sound server of its own with a tone playing into it, when one can be had).
    void recorder() {
        main_.runCommand(QStringLiteral("Audio Recorder"));
        auto* window = main_.findChild<MicRecorderWindow*>();
        if (window == nullptr) return keep(false);
        const QString take = AppFolder() + QStringLiteral("/Voice memo.wav");
        window->destinationBox()->setText(take);
        window->findChild<QComboBox*>(QStringLiteral("cboChannels"))->setCurrentText(QStringLiteral("Mono"));
        // The virtual microphone the tone plays into (the control keeps the list the window shows).
        for (int i = 0; i < window->deviceList()->count(); ++i) {
            WaveDeviceInfo info;
            if (window->control().GetDeviceInfo(kWaveInputDevices, i, info) && info.text == QLatin1String("virtmic"))
                window->deviceList()->setCurrentIndex(i);
        }
        if (auto* record = Child<QAbstractButton>(window, "cmdRecord")) record->click();
        Settle(1500);
        if (auto* stop = Child<QAbstractButton>(window, "cmdStopRecord")) stop->click();
        Settle(200);
        if (auto* play = Child<QAbstractButton>(window, "cmdPlay")) play->click();
        Settle(600);
        keep(Save(window, folder_ + QStringLiteral("/audio-recorder.png")));
        window->close();
        Settle(100);
    }

private:
    // Starts a tool window's run, draws it once its job is under way as `name`.png and aborts
    // what is left of the run. False when the window lacks its Start button or bar.
    bool drawMidRun(QWidget* window, const QString& name) {
        auto* start = Child<QAbstractButton>(window, "cmdStart");
        auto* bar = Child<QProgressBar>(window, "XP_ProgressBarCurrent");
        if (start == nullptr || bar == nullptr) return false;
        start->click();
        const bool running = WaitFor([&] { return bar->value() >= 30 || start->isEnabled(); }, 60000);
        if (!running || start->isEnabled()) Err() << "the run ended before it could be drawn" << Qt::endl;
        Settle(200);
        keep(Save(window, folder_ + QLatin1Char('/') + name + QStringLiteral(".png")));
        if (!start->isEnabled()) {
            dialogs_.answerMessage(DialogAnswer::Yes);  // "Abort operation?"
            if (auto* abort = Child<QAbstractButton>(window, "cmdAbort")) abort->click();
            WaitFor([&] { return start->isEnabled(); }, 30000);
        }
        return true;
    }

    void keep(bool ok) { ok_ = ok_ && ok; }
    void fail(QWidget* window) {
        ok_ = false;
        window->close();
    }

    MainWindow& main_;
    ScriptedDialogs& dialogs_;
    QString folder_;
    bool ok_ = true;
};

}  // namespace
}  // namespace quorvex

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2) {
        quorvex::Err() << "usage: quorvex-window-pictures OUTPUT_FOLDER" << Qt::endl;
        return 2;
    }
    quorvex::ScriptedDialogs dialogs;
    quorvex::FakeSystemActions system;
    quorvex::ConverterMediaExaminer examiner;
    quorvex::MainWindow* main = nullptr;
    const std::unique_ptr<QWidget> shown =
        quorvex::StartProgram({}, dialogs, system, examiner, [&](quorvex::MainWindow& window) { main = &window; });
    if (!shown || main == nullptr) return 1;
    quorvex::Settle(500);

    quorvex::Pictures pictures(*main, dialogs, QString::fromLocal8Bit(argv[1]));
    pictures.fileMenu();
    pictures.converter();
    pictures.joiner();
    pictures.splitter();
    pictures.audioCd();
    pictures.options();
    pictures.effects();
    pictures.help();
    pictures.recorder();
    pictures.camera();
    pictures.missingItem();

    dialogs.answerMessage(quorvex::DialogAnswer::Yes);  // "Are you sure you want to exit …"
    main->close();
    for (const QString& question : dialogs.unexpected()) quorvex::Err() << "unanswered: " << question << Qt::endl;
    return pictures.ok() ? 0 : 1;
}
