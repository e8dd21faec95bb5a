/*
 * Drives CameraSession against a fake control that logs every call and a fake host whose scripted
 * dialogs answer in queue order. The tests check the order of control calls, the exact wording of
 * each question, and what reaches the main list. The fixture points XDG_CONFIG_HOME at a temporary
 * folder, so the capture file that open reads and close stores lives there. Table-driven tests
 * build their own control, host and session per case.
 */
#include "app/capture/camera/CameraSession.h"
#include "app/capture/camera/testing/FakeCameraControl.h"
#include "app/capture/camera/testing/FakeCameraHost.h"
#include "platform/registry/UserSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

class CameraSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        ::setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
        control.devices = {"Cam A", "Cam B"};
    }
    // Clears the variable so the temporary config location does not leak into later tests.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // With bytes at -1 only the path is made and no file exists. Otherwise a file of that many 'x'
    // bytes is written, so file("old.avi", 100) is an existing 100-byte recording.
    QString file(const QString& name, int bytes = -1) {
        const QString path = files_.path() + "/" + name;
        if (bytes >= 0) {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(bytes, 'x'));
        }
        return path;
    }

    QTemporaryDir config_;
    QTemporaryDir files_;
    FakeCameraControl control;
    // The folder only shapes the help path checked at the end: "/opt/quorvex" plus "/help/Camera
    // Capture.html".
    FakeCameraHost host{"/opt/quorvex"};
    // Declared after control and host, so both exist before the session's constructor sets its
    // event handlers and takes the host's dialogs.
    CameraSession session{control, host};
};

TEST_F(CameraSessionTest, OpeningConnectsTheFirstDeviceAndLoadsTheStoredDestination) {
    SetCaptureFile("/videos/cam.avi");
    int busy = 0;
    // Adds 1 for each busy-on and 10 for each busy-off, so 11 means exactly one of each.
    session.onBusy = [&](bool on) { busy += on ? 1 : 10; };
    session.open();
    // The Disconnect before Connect 0 comes from open always releasing the control first.
    EXPECT_EQ(control.calls, (QStringList{"GetDevices", "Disconnect", "Connect 0"}));
    EXPECT_EQ(session.devices(), (QStringList{"Cam A", "Cam B"}));
    EXPECT_EQ(session.selectedDevice(), 0);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(busy, 11) << "the wait cursor is shown and taken back";
    EXPECT_EQ(session.destination(), "/videos/cam.avi");
    EXPECT_TRUE(session.includeAudio());
}

TEST_F(CameraSessionTest, WithoutADeviceTheListStaysEmptyAndNothingConnects) {
    control.devices.clear();
    session.open();
    // Neither call reaches the control: selected_ is -1, and index 0 is outside the empty list.
    session.connectDevice();
    session.chooseDevice(0);
    EXPECT_EQ(control.calls, (QStringList{"GetDevices", "Disconnect"}));
    EXPECT_TRUE(session.devices().isEmpty());
    EXPECT_EQ(session.selectedDevice(), -1);
    EXPECT_FALSE(session.connected());
}

TEST_F(CameraSessionTest, AnotherDeviceIsConnectedOnlyAfterDisconnecting) {
    session.open();
    control.calls.clear();
    // Choosing Cam B while Cam A is connected only moves the selection. connectDevice then returns
    // at once, because connected_ is still true.
    session.chooseDevice(1);
    session.connectDevice();
    EXPECT_TRUE(control.calls.isEmpty()) << "the old connection stays";
    EXPECT_EQ(session.selectedDevice(), 1);
    session.disconnectDevice();
    EXPECT_FALSE(session.connected());
    session.connectDevice();
    EXPECT_EQ(control.calls, (QStringList{"Disconnect", "Connect 1"}));
    EXPECT_TRUE(session.connected());
}

// A camera that cannot be opened is left disconnected: its error is shown, and Connect tries
// it again (once it works) without a Disconnect first.
TEST_F(CameraSessionTest, AFailedConnectionLeavesTheCameraDisconnectedAndConnectTriesAgain) {
    control.connectFails = true;
    session.open();
    EXPECT_FALSE(session.connected());
    // The single message is the fake's connect error, passed through the session's error handler.
    EXPECT_EQ(host.userDialogs.messages().size(), 1);
    control.connectFails = false;
    control.calls.clear();
    session.connectDevice();
    // connected_ stayed false after the failure, so this Connect is not skipped and needs no
    // Disconnect before it.
    EXPECT_EQ(control.calls, QStringList{"Connect 0"});
    EXPECT_TRUE(session.connected());
}

TEST_F(CameraSessionTest, CaptureAsksBeforeOverwritingAndBeforeStarting) {
    const QString existing = file("old.avi", 100);
    const QString fresh = file("new.avi");
    const QString start =
        "Click OK to start capture of sequence video to:\r\n%1\r\n\r\n"
        "* Mouse click on the 'camera preview' will stop the capture mode *";
    const QString overwrite = "The file:%1 already exists.\r\n\r\nOverwrite it?";
    struct Case {
        QString path;
        QList<DialogAnswer> answers;
        QStringList questions;
        QStringList calls;
    };
    // The four cases: a fresh file is started; a fresh file is cancelled after hand-over; an
    // existing file is kept, so nothing reaches the control; an existing file is overwritten and
    // then started.
    const QList<Case> cases = {
        {fresh,
         {DialogAnswer::Ok},
         {start.arg(fresh)},
         {"SetCaptureFile " + fresh, "StartCapture 15,0,30,1,0,1,1,1,-1"}},
        {fresh, {DialogAnswer::Cancel}, {start.arg(fresh)}, {"SetCaptureFile " + fresh}},
        {existing, {DialogAnswer::No}, {overwrite.arg(existing)}, {}},
        {existing,
         {DialogAnswer::Yes, DialogAnswer::Ok},
         {overwrite.arg(existing), start.arg(existing)},
         {"SetCaptureFile " + existing, "StartCapture 15,0,30,1,0,1,1,1,-1"}},
    };
    for (const Case& c : cases) {
        // A new control, host and session per case, shadowing the fixture's, so handedOver_ and
        // the dialog script start empty each time.
        FakeCameraControl control;
        FakeCameraHost host;
        CameraSession session(control, host);
        session.setDestination(c.path);
        for (DialogAnswer answer : c.answers) host.userDialogs.answerMessage(answer);
        session.capture();
        EXPECT_EQ(host.userDialogs.messageTexts(), c.questions) << c.path.toStdString();
        EXPECT_EQ(control.calls, c.calls) << c.path.toStdString();
        // Every queued answer must have been used, so a skipped question shows up here.
        EXPECT_TRUE(host.userDialogs.scriptDone());
    }
}

TEST_F(CameraSessionTest, TheFileIsHandedOverOnlyWhenItChangedAndTheAudioChoiceGoesWithTheCapture) {
    const QString path = file("a.avi");
    session.setDestination(path);
    session.setIncludeAudio(false);
    // Three Ok answers for three starts. No overwrite question comes, because neither file is
    // created.
    for (int i = 0; i < 3; ++i) host.userDialogs.answerMessage(DialogAnswer::Ok);
    session.capture();
    session.capture();
    session.setDestination(file("b.avi"));
    session.capture();
    // The second capture to a.avi has no SetCaptureFile, and each StartCapture's fourth field is 0
    // for the audio choice.
    EXPECT_EQ(control.calls, (QStringList{"SetCaptureFile " + path, "StartCapture 15,0,30,0,0,1,1,1,-1",
                                          "StartCapture 15,0,30,0,0,1,1,1,-1", "SetCaptureFile " + file("b.avi"),
                                          "StartCapture 15,0,30,0,0,1,1,1,-1"}));
}

TEST_F(CameraSessionTest, AddTakesOnlyRecordingsLongerThan64Bytes) {
    struct Case {
        QString path;
        bool added;
        QString message;
    };
    // The 64/65 pair pins the size boundary. The directory and the empty path both fail the
    // existence check; the empty one gives "The source file: was not found."
    const QList<Case> cases = {
        {file("big.avi", 65), true, {}},
        {file("small.avi", 64), false, "The file:" + file("small.avi") + " is empty."},
        {file("zero.avi", 0), false, "The file:" + file("zero.avi") + " is empty."},
        {file("missing.avi"), false, "The source file:" + file("missing.avi") + " was not found."},
        {files_.path(), false, "The source file:" + files_.path() + " was not found."},
        {"", false, "The source file: was not found."},
    };
    for (const Case& c : cases) {
        FakeCameraControl control;
        FakeCameraHost host;
        CameraSession session(control, host);
        session.setDestination(c.path);
        EXPECT_EQ(session.add(), c.added) << c.path.toStdString();
        EXPECT_EQ(host.added, c.added ? QStringList{c.path} : QStringList{}) << c.path.toStdString();
        EXPECT_EQ(host.userDialogs.messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

TEST_F(CameraSessionTest, SelectFileAsksForAnAviFileAndAboutOneThatExists) {
    const QString existing = file("there.avi", 10);
    session.setDestination("/start.avi");
    // An empty answer stands for a cancelled dialog: the destination is kept and no question
    // follows.
    host.userDialogs.answerSaveFile("");  // cancelled
    session.selectFile();
    EXPECT_EQ(session.destination(), "/start.avi");
    ASSERT_EQ(host.userDialogs.saveRequests().size(), 1);
    EXPECT_EQ(host.userDialogs.saveRequests()[0].title, "Save as AVI file");
    EXPECT_EQ(host.userDialogs.saveRequests()[0].filter, "Audio Video Interleave (*.avi)|*.avi");

    host.userDialogs.answerSaveFile(existing);
    // No to the overwrite question keeps /start.avi; the Yes below takes the existing file.
    host.userDialogs.answerMessage(DialogAnswer::No);
    session.selectFile();
    EXPECT_EQ(session.destination(), "/start.avi");
    EXPECT_EQ(host.userDialogs.messageTexts(),
              QStringList{"The file " + existing + " is already exists, overwrite it?"});

    host.userDialogs.answerSaveFile(existing);
    host.userDialogs.answerMessage(DialogAnswer::Yes);
    session.selectFile();
    EXPECT_EQ(session.destination(), existing);

    // A name without a suffix, with no file of that name on disk, gets .avi added and no question
    // is asked.
    host.userDialogs.answerSaveFile(files_.path() + "/clip");
    session.selectFile();
    EXPECT_EQ(session.destination(), files_.path() + "/clip.avi") << "the default extension";
    // No dialog was shown beyond those scripted.
    EXPECT_TRUE(host.userDialogs.unexpected().isEmpty());
}

TEST_F(CameraSessionTest, CaptureErrorsAreShownWithTheirCode) {
    // Works without open, because the constructor sets the event handlers.
    control.fail(5, "The capture file could not be written: No space left on device");
    EXPECT_EQ(host.userDialogs.messageTexts(),
              QStringList{"Error: The capture file could not be written: No space left on device(5)"});
    EXPECT_EQ(host.userDialogs.messages()[0].buttons, MessageButtons::Ok);
    // Only the state flag is checked here, not the capture clock or the status text.
    control.setCapturing(true);
    EXPECT_TRUE(session.capturing());
    control.setCapturing(false);
    EXPECT_FALSE(session.capturing());
}

TEST_F(CameraSessionTest, ClosingStoresTheDestinationAndReleasesTheDevice) {
    session.open();
    session.setDestination("/videos/next.avi");
    control.calls.clear();
    // close stores the destination through the settings, read back by CaptureFile below, and makes
    // only one call on the control.
    session.close();
    EXPECT_EQ(control.calls, QStringList{"Disconnect"});
    EXPECT_EQ(CaptureFile(), "/videos/next.avi");
    session.help();
    EXPECT_EQ(host.systemActions.opened, QStringList{"/opt/quorvex/help/Camera Capture.html"});
}

}  // namespace
}  // namespace quorvex
