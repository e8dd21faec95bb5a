// Scripts made through the effects window, converted by the real engine: what the effects do to
// the picture's size, the length of a join, and the dubbed sound.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "testing/QtApplication.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/effects/ui/tests/FakeEffectsHost.h"
#include "platform/converter/tests/EngineTestSupport.h"

namespace quorvex {
namespace {

using Fields = std::initializer_list<std::pair<const char*, const char*>>;

// Each test builds a fresh window on a fake host whose dialogs answer from queued replies, while
// files are examined and converted by the real engine.
class EffectsEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        fixtures = &testing::GetFixtures();
        host = std::make_unique<FakeEffectsHost>(QString::fromStdString(fixtures->dir), &examiner);
        window = std::make_unique<EffectsWindow>(*host);
        window->show();
    }

    void addVideos(const QStringList& paths) {
        const int before = window->videos().itemCount();
        QSignalSpy added(window.get(), &EffectsWindow::videosAdded);
        host->userDialogs.answerOpenFiles(paths);
        window->addVideoFiles();
        // The test waits up to 20 seconds for the adding run. It then hides the effects menu,
        // which a user add makes videosArrived schedule.
        ASSERT_TRUE(added.wait(20000));
        window->effectsMenu()->hide();
        ASSERT_EQ(window->videos().itemCount(), before + paths.size());
    }
    // Chooses the effect from the menu, types into its fields and presses OK.
    void addEffect(const char* page, Fields fields, const char* option = nullptr) {
        // The menu action is found by page name, and the dialog it opens is then reached through
        // filtersDialog.
        window->effectsMenu()->findChild<QAction*>(QLatin1String(page))->trigger();
        EffectFiltersDialog* dialog = window->filtersDialog();
        for (const auto& [name, text] : fields) {
            QLineEdit* box = dialog->field(QLatin1String(name));
            // Each box is cleared first, so the typed text replaces any default.
            box->clear();
            QTest::keyClicks(box, QString::fromUtf8(text));
        }
        if (option) dialog->findChild<QAbstractButton*>(QLatin1String(option))->click();
        dialog->okButton()->click();
    }
    // Saves the script as the user would and converts it to MP4.
    testing::OutputInfo convert(const char* name) {
        const std::string script = testing::OutputPath(std::string(name) + ".avs");
        host->userDialogs.answerSaveFile(QString::fromStdString(script));
        window->saveAsAvs();
        const std::string output = testing::OutputPath(std::string(name) + ".mp4");
        const testing::EngineRun run = testing::RunEngine(testing::SettingsFor(script, output, 7));
        EXPECT_EQ(run.outcome, EngineOutcome::Completed) << run.text;
        return testing::ReadOutput(output);
    }

    const testing::Fixtures* fixtures = nullptr;
    ConverterMediaExaminer examiner;
    std::unique_ptr<FakeEffectsHost> host;
    std::unique_ptr<EffectsWindow> window;
};

TEST_F(EffectsEngineTest, JoinOfTwoClipsLastsAsLongAsBoth) {
    const QString av = QString::fromStdString(fixtures->av);
    addVideos({av});
    // This answer is queued before the second add, since adding the same file again asks a
    // question that must be answered Yes.
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // the same file again
    addVideos({av});
    const testing::OutputInfo out = convert("joined");
    // Two copies of the roughly 3-second fixture join to about 6 seconds.
    EXPECT_NEAR(out.duration, 6, 0.2);
    EXPECT_EQ(out.width, 320);
    EXPECT_TRUE(out.decodes);
}

TEST_F(EffectsEngineTest, TurnedAndSubtitledPictureIsUpright) {
    addVideos({QString::fromStdString(fixtures->av)});
    addEffect("Rotates", {}, "ptnTurnRight");
    addEffect("SubTitle", {{"txtSubTitle", "Hello, world"}, {"txtSubX", "10"}, {"txtSubSize", "20"}});
    const testing::OutputInfo out = convert("turned");
    // Turning right swaps the sides, so 320 wide by 240 high becomes 240 by 320.
    EXPECT_EQ(out.width, 240);
    EXPECT_EQ(out.height, 320);
    EXPECT_NEAR(out.duration, 3, 0.2);
    EXPECT_TRUE(out.decodes);
}

TEST_F(EffectsEngineTest, CropBordersFadeAndDubGiveTheNewSizeAndTheWavSound) {
    addVideos({QString::fromStdString(fixtures->av)});
    // Cropping gives 160x120, and the borders add 10+10 across and 20+20 down, for 180x160.
    addEffect("Crop", {{"txtCropLeft", "8"}, {"txtCropWidth", "160"}, {"txtCropHeight", "120"}});
    addEffect(
        "Borders",
        {{"txtBordersLeft", "10"}, {"txtBordersTop", "20"}, {"txtBordersRight", "10"}, {"txtBordersBottom", "20"}});
    addEffect("Fade", {{"txtFadeFrames", "25"}}, "ptnFadeOut");
    // AudioDub is driven by hand because its WAV comes from the browse button, which takes the
    // queued open-file answer.
    window->effectsMenu()->findChild<QAction*>(QStringLiteral("AudioDub"))->trigger();
    host->userDialogs.answerOpenFiles(QStringList{QString::fromStdString(fixtures->tone)});
    window->filtersDialog()->wavBrowseButton()->click();
    window->filtersDialog()->okButton()->click();
    // With the AudioDubEx box left unchecked, the script ends in plain AudioDub.
    ASSERT_TRUE(window->CreateAVS().endsWith("return AudioDub(videoclip, audio)"));

    const testing::OutputInfo out = convert("dubbed");
    EXPECT_EQ(out.width, 180);
    EXPECT_EQ(out.height, 160);
    // The WAV's 44.1 kHz replaced the source's 48 kHz sound.
    EXPECT_EQ(out.sampleRate, 44100);
    EXPECT_TRUE(out.decodes);
}

}  // namespace
}  // namespace quorvex
