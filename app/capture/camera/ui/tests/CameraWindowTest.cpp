/*
 * Checks the camera window in two ways. Against a fake control and host that record every call and
 * dialog, it pins down which control call each button, link and device choice makes. With no
 * control, the window builds a real one and records from the synthetic camera until the preview is
 * clicked. Each test holds the window in a QPointer and sets WA_DeleteOnClose, so closing shows up
 * as the pointer turning null.
 */
#include "app/capture/camera/testing/FakeCameraControl.h"
#include "app/capture/camera/testing/FakeCameraHost.h"
#include "app/capture/camera/testing/PreviewChanges.h"
#include "app/capture/camera/ui/CameraWindow.h"
#include "testing/QtApplication.h"
#include "platform/capture/camera/CameraControl.h"
#include "platform/capture/camera/tests/CapturedFile.h"
#include "platform/registry/UserSettings.h"
#include "testing/Eventually.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

class CameraWindowTest : public ::testing::Test {
protected:
    // XDG_CONFIG_HOME, which Qt reads on Linux for the user's configuration folder, points at a
    // fresh temporary folder for each test and is cleared in TearDown. The validity assert comes
    // first so an invalid folder is never set.
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(config_.isValid());
        ::setenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir config_;
    QTemporaryDir files_;
};

TEST_F(CameraWindowTest, ButtonsAndLinksDriveTheControlAndClosingStoresTheTypedDestination) {
    FakeCameraControl control;
    control.devices = {"Cam A", "Cam B"};
    FakeCameraHost host;
    // The stored destination is set before the window is built, and the box is expected to open
    // with it.
    SetCaptureFile("/videos/cam.avi");
    auto* window = new CameraWindow(host, nullptr, &control);
    QPointer<CameraWindow> alive(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_EQ(window->objectName(), "g_frmCamera");
    EXPECT_EQ(window->windowTitle(), "Camera Capture");
    EXPECT_EQ(window->devicesBox()->count(), 2);
    EXPECT_EQ(window->devicesBox()->currentIndex(), 0);
    EXPECT_EQ(window->destinationBox()->text(), "/videos/cam.avi");
    EXPECT_TRUE(window->audioBox()->isChecked());
    // Opening alone lists the devices and connects the first one, with a Disconnect before the
    // Connect.
    EXPECT_EQ(control.calls, (QStringList{"GetDevices", "Disconnect", "Connect 0"}));

    control.calls.clear();
    for (const char* name : {"cmdFormat", "cmdSource", "cmdCompression", "cmdAudioFormat"})
        window->findChild<QPushButton*>(name)->click();
    // Choosing another device while connected makes no call; only the Disconnect and Connect links
    // after it switch the control to index 1.
    window->devicesBox()->setCurrentIndex(1);  // still connected: nothing changes
    emit window->findChild<QLabel*>("lblDisconnect")->linkActivated("#");
    emit window->findChild<QLabel*>("lblConnect")->linkActivated("#");
    EXPECT_EQ(control.calls, (QStringList{"ShowFormatDialog", "ShowSourceDialog", "ShowCompressionDialog",
                                          "ShowAudioFormatDialog", "Disconnect", "Connect 1"}));

    // While a capture runs, neither another capture nor Add can start.
    control.setCapturing(true);
    // Flipping the fake's capturing state is enough for both buttons to follow it, with no click.
    EXPECT_FALSE(window->captureButton()->isEnabled());
    EXPECT_FALSE(window->addButton()->isEnabled());
    control.setCapturing(false);
    EXPECT_TRUE(window->captureButton()->isEnabled());

    // The box as typed is what Capture uses and what closing stores; unticked sound goes along.
    const QString typed = files_.path() + "/typed.avi";
    window->destinationBox()->clear();
    QTest::keyClicks(window->destinationBox(), typed);
    window->audioBox()->click();
    // Capture asks a question before it starts, and this scripted Ok lets it go on.
    host.userDialogs.answerMessage(DialogAnswer::Ok);
    control.calls.clear();
    window->captureButton()->click();
    // The typed path reaches the control before the start call, and the start arguments are
    // compared exactly as the window passes them.
    EXPECT_EQ(control.calls, (QStringList{"SetCaptureFile " + typed, "StartCapture 15,0,30,0,0,1,1,1,-1"}));
    // A failure reported by the control comes back as one message: "Error: ", the text, then the
    // code in brackets.
    control.fail(3, "The capture device stopped: it sends no more pictures. The capture ended.");
    EXPECT_EQ(host.userDialogs.messageTexts().last(),
              "Error: The capture device stopped: it sends no more pictures. The capture ended.(3)");

    window->findChild<QPushButton*>("cmdExit")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000));
    EXPECT_EQ(control.calls.last(), "Disconnect");
    // Closing stored the typed destination, not the one set at the start.
    EXPECT_EQ(CaptureFile(), typed);
    EXPECT_TRUE(host.userDialogs.unexpected().isEmpty());
}

TEST_F(CameraWindowTest, RecordsFromTheSyntheticCameraUntilThePreviewIsClickedAndAddsTheRecording) {
    FakeCameraHost host;
    ::setenv(camera::kSyntheticCameraVariable, "size=320x240", 1);
    // With no control the window builds a real CameraControl, and the synthetic camera variable is
    // set only while it is built.
    auto* window = new CameraWindow(host, nullptr, nullptr);
    ::unsetenv(camera::kSyntheticCameraVariable);
    QPointer<CameraWindow> alive(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The synthetic camera comes after any real one.
    ASSERT_TRUE(window->useDevice("Synthetic camera (test picture)"));
    CameraControl* camera = window->cameraControl();
    ASSERT_NE(camera, nullptr);
    ASSERT_EVENTUALLY(!camera->previewImage().isNull(), 20000);

    const QString path = files_.path() + "/clip.avi";
    window->destinationBox()->setText(path);
    host.userDialogs.answerMessage(DialogAnswer::Ok);
    window->capture();
    ASSERT_EVENTUALLY(window->session().capturing(), 20000);
    // Right after the start, the elapsed time is under ten seconds.
    EXPECT_TRUE(window->statusLabel()->text().startsWith("Capturing 0:00:0"))
        << window->statusLabel()->text().toStdString();
    // The elapsed time moves while capturing.
    ASSERT_EVENTUALLY(window->statusLabel()->text().startsWith("Capturing 0:00:01"), 20000);
    // Twenty new pictures: the first may have come before the start, the rest are in the file.
    testing::PreviewChanges shown(*camera);
    // Counting starts here, so the twenty changes happen while the capture runs; up to 60 s is
    // allowed.
    ASSERT_EVENTUALLY(shown.count() >= 20, 60000);
    QTest::mouseClick(window->preview(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!window->session().capturing(), 20000);
    EXPECT_TRUE(window->captureButton()->isEnabled());
    // After stopping: how long and how much was written, and where.
    const QString status = window->statusLabel()->text();
    // The status must read "Captured", a duration under ten minutes, a size in KB or MB, and the
    // path. The path is escaped because it holds characters such as dots that a regex would read
    // as patterns.
    EXPECT_TRUE(
        QRegularExpression("^Captured 0:0\\d:\\d\\d, [0-9.]+ (KB|MB) to " + QRegularExpression::escape(path) + "\\.$")
            .match(status)
            .hasMatch())
        << status.toStdString();

    const auto file = camera::testing::ReadCapturedFile(path.toStdString());
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.width, 320);
    // With twenty changes seen, more than fifteen pictures leaves room for pictures shown before
    // the start. More than 22050 sound samples is over half a second at 44100 per second.
    EXPECT_GT(file.pictures, 15);
    EXPECT_GT(file.soundSamples, 44100 / 2);

    window->addButton()->click();
    // Add hands exactly the recorded path to the host, then closes the window.
    EXPECT_EQ(host.added, QStringList{path});
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000));
    // Any error during the run would have added a second message.
    EXPECT_EQ(host.userDialogs.messageTexts().size(), 1) << "only the start question, no error";
}

}  // namespace
}  // namespace quorvex
