// quorvex-convert's scenario conversions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/convert-cli/ScenarioConversion.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "platform/converter/tests/OutsideLoudness.h"
#include "testing/OutsideTools.h"
#include "testing/QtApplication.h"

namespace quorvex {
namespace {

// Each test's SetUp calls this first, so the core application object exists before any scenario is
// loaded or converted.
QCoreApplication& App() { return testing::EnsureCoreApplication(); }

// Each test gets a fresh temporary app folder whose Scens subfolder holds copies of three shipped
// scenarios. Every conversion writes into that folder's out subfolder, so outputs from earlier
// runs in the same test stay there.
class ScenarioConversion : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(app_.isValid());
        ASSERT_TRUE(QDir(app_.path()).mkpath("Scens"));
        const QString shipped = QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/");
        for (const char* name :
             {"A General.xml", "Audio MP3 - MPEG-1 Audio Layer 3.xml", "Video MP4 - MPEG4 Container.xml"}) {
            ASSERT_TRUE(QFile::copy(shipped + name, app_.path() + "/Scens/" + name)) << name;
        }
    }

    // Builds one ScenarioJob aimed at the temporary app folder and returns ConvertWithScenario's
    // status. The tests expect 0 when every file converted, 1 when any file failed, and 2 when the
    // scenario itself is unusable.
    int Run(const QString& scenario, const QStringList& files, bool overwrite = false,
            std::optional<double> loudness = std::nullopt, int jobs = 1) {
        ScenarioJob job;
        job.jobs = jobs;
        job.loudness = loudness;
        job.scenario = scenario;
        job.destination = app_.path() + "/out";
        job.files = files;
        job.overwrite = overwrite;
        job.appFolder = app_.path();
        // QTextStream on a QString appends, so the text of successive runs in one test accumulates
        // unless a test clears it first.
        QTextStream out(&outText_);
        QTextStream err(&errText_);
        return ConvertWithScenario(job, out, err);
    }

    QTemporaryDir app_;
    QString outText_;
    QString errText_;
};

TEST_F(ScenarioConversion, ConvertsEachFileUnderThePatternName) {
    const auto& f = testing::GetFixtures();
    const QString av = QString::fromStdString(f.av);
    const QString tone = QString::fromStdString(f.tone);
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {av, tone}), 0) << errText_.toStdString();
    // The output name is the source's stem plus the scenario's extension, so av.mp4 becomes
    // av.mp3. An audio-only scenario leaves no video stream.
    const testing::OutputInfo first = testing::ReadOutput((app_.path() + "/out/av.mp3").toStdString());
    EXPECT_EQ(first.audioCodec, "mp3");
    EXPECT_EQ(first.videoCodec, "");
    EXPECT_TRUE(QFile::exists(app_.path() + "/out/tone.mp3"));
    EXPECT_TRUE(outText_.contains("100 %"));

    // An existing output is not replaced without --overwrite, and counts as a failure.
    const qint64 size = QFileInfo(app_.path() + "/out/av.mp3").size();
    // The size taken just above shows the existing av.mp3 was left untouched by the refused run.
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {av}), 1);
    EXPECT_TRUE(errText_.contains("already exists"));
    EXPECT_EQ(QFileInfo(app_.path() + "/out/av.mp3").size(), size);
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {av}, true), 0);
}

TEST_F(ScenarioConversion, SeveralAtOnceConvertEveryFileAndReportInFileOrder) {
    const auto& f = testing::GetFixtures();
    const QString av = QString::fromStdString(f.av);
    const QString tone = QString::fromStdString(f.tone);
    const QString out = app_.path() + "/out/";
    // The same source twice: two outputs, the second name claimed while the first is written.
    const QStringList files = {av, app_.path() + "/gone.wav", tone, av};
    // Two jobs run at once over four entries, one of them missing. The status is 1 because
    // gone.wav fails, while the other three still convert.
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", files, false, std::nullopt, 2), 1);
    // Even with two jobs in parallel, the report follows the file list's order. The repeated
    // av.mp4 gets av-2.mp3, and the missing file appears only on the error stream.
    EXPECT_EQ(outText_, "av.mp4 -> " + out + "av.mp3\n" + "tone.wav -> " + out + "tone.mp3\n" + "av.mp4 -> " + out +
                            "av-2.mp3\n");
    EXPECT_EQ(errText_, "gone.wav: No such file\n");
    for (const char* name : {"av.mp3", "tone.mp3", "av-2.mp3"})
        EXPECT_EQ(testing::ReadOutput((out + name).toStdString()).audioCodec, "mp3") << name;
}

// What a user expects of MP4 today.
TEST_F(ScenarioConversion, TheShippedMp4ScenarioMakesH264WithAac) {
    const QString av = QString::fromStdString(testing::GetFixtures().av);
    ASSERT_EQ(Run("Video MP4 - MPEG4 Container", {av}), 0) << errText_.toStdString();
    const testing::OutputInfo out = testing::ReadOutput((app_.path() + "/out/av.mp4").toStdString());
    EXPECT_EQ(out.videoCodec, "h264");
    EXPECT_EQ(out.audioCodec, "aac");
}

TEST_F(ScenarioConversion, AnyFailedFileGivesANonZeroStatus) {
    const auto& f = testing::GetFixtures();
    // The text fixture cannot be opened as media, but the tone after it still converts.
    EXPECT_EQ(Run("A General", {QString::fromStdString(f.text), QString::fromStdString(f.tone)}), 1);
    EXPECT_TRUE(errText_.contains("Error opening the source file."));
    EXPECT_TRUE(QFile::exists(app_.path() + "/out/tone.avi"));  // the good file still converts
    // An unknown scenario fails the whole run with 2 rather than the per-file status 1.
    EXPECT_EQ(Run("No Such Scenario", {QString::fromStdString(f.tone)}), 2);
}

TEST_F(ScenarioConversion, ASourceCutShortFailsTheRunAndKeepsWhatWasConverted) {
    const QString half = QString::fromStdString(testing::GetFixtures().halfCut);
    // A source that ends early still leaves its partial output on disk. The run never reports 100
    // % for it.
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {half}), 1);
    EXPECT_TRUE(errText_.contains("half.mp4: Reading the source failed: it ends after")) << errText_.toStdString();
    EXPECT_FALSE(outText_.contains("100 %")) << outText_.toStdString();
    EXPECT_TRUE(QFile::exists(app_.path() + "/out/half.mp3"));
}

TEST_F(ScenarioConversion, AScenarioThatCannotBeReadFailsTheRun) {
    const QString tone = QString::fromStdString(testing::GetFixtures().tone);
    // The shipped scenario's bytes are the base for the damaged variants below.
    const QByteArray general = [] {
        QFile f(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(general.isEmpty());
    // There are three damaged scenarios: binary junk, the first half of a valid file, and a valid
    // file with 2,097,152 spaces inserted before its closing MASTER_PAD tag. Each is expected to
    // end the run with status 2.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"Binary", QByteArray("\x00\x01\xff\xfeRIFF\x00\x00", 10)},
        {"Cut", general.left(general.size() / 2)},
        {"Too Large", general.left(general.indexOf("</MASTER_PAD")) + QByteArray(2 * 1024 * 1024, ' ') +
                          general.mid(general.indexOf("</MASTER_PAD"))},
    };
    for (const auto& c : cases) {
        QFile file(app_.path() + "/Scens/" + c.name + ".xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.content) == c.content.size());
        file.close();
        // Without this clear, a message left by the previous case would satisfy the contains check
        // below.
        errText_.clear();
        EXPECT_EQ(Run(c.name, {tone}), 2) << c.name;
        EXPECT_TRUE(errText_.contains("cannot be read")) << c.name << ": " << errText_.toStdString();
        // A General writes .avi, as the earlier test shows, so a missing tone.avi means no
        // conversion started.
        EXPECT_FALSE(QDir(app_.path() + "/out").exists("tone.avi")) << c.name;
    }
}

TEST_F(ScenarioConversion, OverwriteNeverReplacesTheSourceItself) {
    const QString mp3 = QStringLiteral("Audio MP3 - MPEG-1 Audio Layer 3");
    // This first run creates out/tone.mp3. Converting that file again with the same scenario makes
    // the pattern's output name equal to the source.
    ASSERT_EQ(Run(mp3, {QString::fromStdString(testing::GetFixtures().tone)}), 0);
    const QString source = app_.path() + "/out/tone.mp3";
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The output name the pattern gives is the source's own: refused, with or without a
    // second spelling of the folder.
    for (const QString& spelling : {source, app_.path() + "/out/../out/tone.mp3"}) {
        errText_.clear();
        // Even with overwrite set, the run fails with 1. The ../out spelling names the same file,
        // and it is still caught.
        EXPECT_EQ(Run(mp3, {spelling}, true), 1) << spelling.toStdString();
        EXPECT_TRUE(errText_.contains("is the source file itself")) << errText_.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

TEST_F(ScenarioConversion, LoudnessTargetEvensTheSound) {
    // ffmpeg is needed only to measure the result from outside the converter.
    REQUIRE_OUTSIDE_TOOL("ffmpeg");
    const QString tone = QString::fromStdString(testing::GetFixtures().tone);
    // A target of -23 is passed as the job's loudness. The output should measure within 1 of -23
    // integrated, with its peak at or below -1.
    ASSERT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {tone}, false, -23.0), 0) << errText_.toStdString();
    const testing::Outside m = testing::MeasureOutside((app_.path() + "/out/tone.mp3").toStdString());
    EXPECT_NEAR(m.integrated, -23, 1.0);
    EXPECT_LE(m.peak, -1.0);
}

}  // namespace
}  // namespace quorvex
