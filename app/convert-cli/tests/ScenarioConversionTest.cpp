// quorvex-convert's scenario conversions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/convert-cli/ScenarioConversion.h"
#include "platform/converter/tests/MediaFixtures.h"

namespace quorvex {
namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "convert_cli_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class ScenarioConversion : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(app_.isValid());
        ASSERT_TRUE(QDir(app_.path()).mkpath("Scens"));
        const QString shipped = QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/");
        for (const char* name : {"A General.xml", "Audio MP3 - MPEG-1 Audio Layer 3.xml"}) {
            ASSERT_TRUE(QFile::copy(shipped + name, app_.path() + "/Scens/" + name)) << name;
        }
    }

    int Run(const QString& scenario, const QStringList& files, bool overwrite = false) {
        ScenarioJob job;
        job.scenario = scenario;
        job.destination = app_.path() + "/out";
        job.files = files;
        job.overwrite = overwrite;
        job.appFolder = app_.path();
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
    const testing::OutputInfo first = testing::ReadOutput((app_.path() + "/out/av.mp3").toStdString());
    EXPECT_EQ(first.audioCodec, "mp3");
    EXPECT_EQ(first.videoCodec, "");
    EXPECT_TRUE(QFile::exists(app_.path() + "/out/tone.mp3"));
    EXPECT_TRUE(outText_.contains("100 %"));

    // An existing output is not replaced without --overwrite, and counts as a failure.
    const qint64 size = QFileInfo(app_.path() + "/out/av.mp3").size();
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {av}), 1);
    EXPECT_TRUE(errText_.contains("already exists"));
    EXPECT_EQ(QFileInfo(app_.path() + "/out/av.mp3").size(), size);
    EXPECT_EQ(Run("Audio MP3 - MPEG-1 Audio Layer 3", {av}, true), 0);
}

TEST_F(ScenarioConversion, AnyFailedFileGivesANonZeroStatus) {
    const auto& f = testing::GetFixtures();
    EXPECT_EQ(Run("A General", {QString::fromStdString(f.text), QString::fromStdString(f.tone)}), 1);
    EXPECT_TRUE(errText_.contains("Error opening the source file."));
    EXPECT_TRUE(QFile::exists(app_.path() + "/out/tone.avi"));  // the good file still converts
    EXPECT_EQ(Run("No Such Scenario", {QString::fromStdString(f.tone)}), 2);
}

}  // namespace
}  // namespace quorvex
