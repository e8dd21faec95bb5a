/*
 * Widget tests for the recorder window, using a fake capture host and a fake wave recorder. Open
 * hands the fake control to the window and keeps a raw pointer to it, so the tests can read the
 * calls it received and emit its signals. The first test checks names, defaults, reuse of the open
 * window, how the chosen format reaches RecordStart, the meter relay, log scrolling and the stop
 * order on Exit. The second checks that Add passes the file to the host and that the window
 * deletes itself.
 */
#include "app/capture/recorder/ui/MicRecorderWindow.h"

#include "app/capture/recorder/testing/FakeRecorderHost.h"
#include "testing/QtApplication.h"
#include "platform/capture/recorder/testing/FakeWaveRecorder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// window is a QPointer so it becomes null once the window is deleted; control is owned by the
// window and must not be used after that.
struct Opened {
    QPointer<MicRecorderWindow> window;
    FakeWaveRecorder* control = nullptr;
};

Opened Open(FakeRecorderHost& host, QWidget* owner) {
    auto control = std::make_unique<FakeWaveRecorder>();
    // Two inputs let the test switch to device 1 and see that index in RecordStart.
    control->inputs = {{"Built-in Microphone", "mic", 2, 48000}, {"Line In", "line", 2, 44100}};
    FakeWaveRecorder* raw = control.get();
    return {OpenMicRecorderWindow(host, owner, std::move(control)), raw};
}

QPushButton* Button(QWidget* window, const char* name) { return window->findChild<QPushButton*>(name); }

TEST(MicRecorderWindowTest, OpensWithDefaultsAndRecordsTheChosenFormat) {
    testing::EnsureApplication();
    FakeRecorderHost host;
    QWidget owner;
    Opened opened = Open(host, &owner);
    MicRecorderWindow* window = opened.window;
    EXPECT_EQ(window->objectName(), "g_frmMicRecorder");
    EXPECT_EQ(window->windowTitle(), "Audio Recorder");
    // A null control is accepted here because the visible window is returned and no new control is
    // needed.
    EXPECT_EQ(OpenMicRecorderWindow(host, &owner, nullptr), window);  // raised, not a second one
    EXPECT_EQ(window->deviceList()->currentText(), "0 - Built-in Microphone - 48000");
    EXPECT_EQ(window->findChild<QComboBox*>("cboBits")->currentText(), "16");
    EXPECT_EQ(window->findChild<QComboBox*>("cboSamples")->currentText(), "44100");
    EXPECT_EQ(window->findChild<QComboBox*>("cboChannels")->currentText(), "Stereo");
    EXPECT_TRUE(window->destinationBox()->text().endsWith("/wave_file.wav"));
    EXPECT_EQ(window->positionLabel()->text(), "0:00:00");
    EXPECT_EQ(window->totalLabel()->text(), "0:00:00");
    EXPECT_EQ(window->meter()->maximum(), 120);
    EXPECT_EQ(Button(window, "cmdRecord")->toolTip(), "Record");
    EXPECT_EQ(Button(window, "cmdUnpausePlay")->toolTip(), "Unpause Play");

    window->deviceList()->setCurrentIndex(1);
    window->findChild<QComboBox*>("cboBits")->setCurrentText("8");
    window->findChild<QComboBox*>("cboSamples")->setCurrentText("22050");
    window->findChild<QComboBox*>("cboChannels")->setCurrentText("Mono");
    window->destinationBox()->setText("/rec/take.wav");
    // Sixty clicks fill the log beyond the box's height, so the scroll and caret checks below mean
    // something; calls.at(2) is the first RecordStart.
    for (int i = 0; i < 60; ++i) Button(window, "cmdRecord")->click();
    EXPECT_EQ(opened.control->calls.at(2), "RecordStart 1 /rec/take.wav 1600");
    // For 8 bits mono, one frame is 8/8 × 1 = 1 byte, and 22050 samples per second × 1 byte gives
    // 22050 bytes per second.
    EXPECT_EQ(opened.control->lastFormat.nBlockAlign, 1);
    EXPECT_EQ(opened.control->lastFormat.nAvgBytesPerSec, 22050u);
    // The fake's level signal must pass through MicRecorder::meterChanged to reach the bar.
    emit opened.control->MeterLevel(90);
    EXPECT_EQ(window->meter()->value(), 90);

    // Sixty lines: the box shows the newest, with the caret after it.
    const QStringList lines = window->logBox()->toPlainText().split('\n');
    // Sixty entries, each ending in a line break, split into 61 pieces with the last one empty, so
    // index 59 is the newest entry.
    EXPECT_EQ(lines.size(), 61);
    EXPECT_TRUE(lines.at(59).endsWith(": Recording started.")) << lines.at(59).toStdString();
    EXPECT_EQ(window->logBox()->textCursor().position(), window->logBox()->toPlainText().size());
    QScrollBar* scroll = window->logBox()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum());

    // Clearing first leaves only the calls made while the window shuts down.
    opened.control->calls.clear();
    Button(window, "cmdExit")->click();
    // Exit must stop playback, then recording, then close everything, in that order.
    EXPECT_EQ(opened.control->calls, (QStringList{"PlaybackStop", "RecordStop", "CloseAll"}));
}

TEST(MicRecorderWindowTest, AddHandsTheRecordingToTheMainListAndCloses) {
    testing::EnsureApplication();
    // The destination is a real 100-byte file in a temporary folder, so Add finds the file.
    QTemporaryDir dir;
    const QString take = dir.filePath("take.wav");
    QFile file(take);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    FakeRecorderHost host;
    QWidget owner;
    Opened opened = Open(host, &owner);
    opened.window->destinationBox()->setText(take);
    Button(opened.window, "cmdAdd")->click();
    EXPECT_EQ(host.added, QList<QStringList>{{take}});
    // No message box means Add accepted the file without complaint.
    EXPECT_TRUE(host.userDialogs.messageTexts().isEmpty());
    // WA_DeleteOnClose deletes through deleteLater, so deferred deletes must be dispatched before
    // the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.window.isNull());
}

}  // namespace
}  // namespace quorvex
