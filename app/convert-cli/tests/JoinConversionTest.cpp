// quorvex-convert --join: the joiner's run from a script.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/convert-cli/JoinConversion.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "testing/QtApplication.h"

namespace quorvex {
namespace {

class JoinConversion : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(app_.isValid());
        ASSERT_TRUE(QDir(app_.path()).mkpath("Scens"));
        const QString shipped = QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/");
        for (const char* name : {"A General.xml", "A Joining Bridge.xml", "Video MP4 - MPEG4 Container.xml"}) {
            ASSERT_TRUE(QFile::copy(shipped + name, app_.path() + "/Scens/" + name)) << name;
        }
        first_ = QString::fromStdString(testing::GetFixtures().av);
        second_ = app_.path() + "/second.mp4";
        ASSERT_TRUE(QFile::exists(second_) || QFile::copy(first_, second_));
    }

    int Run(const QStringList& files, const QString& bridge = {}, bool overwrite = false) {
        JoinJob job;
        job.bridge = bridge;
        job.scenario = "Video MP4 - MPEG4 Container";
        job.namePattern = "joined.[dest_extension]";
        job.destination = app_.path() + "/out";
        job.files = files;
        job.overwrite = overwrite;
        job.appFolder = app_.path();
        outText_.clear();
        errText_.clear();
        QTextStream out(&outText_);
        QTextStream err(&errText_);
        return JoinWithScenarios(job, out, err);
    }

    QTemporaryDir app_;
    QString first_;
    QString second_;
    QString outText_;
    QString errText_;
};

TEST_F(JoinConversion, JoinsTheFilesInOrderAndAnExistingJoinedFileNeedsOverwrite) {
    ASSERT_EQ(Run({first_, second_}), 0) << errText_.toStdString();
    const QString joined = app_.path() + "/out/joined.mp4";
    EXPECT_TRUE(outText_.endsWith("joined -> " + joined + "\n")) << outText_.toStdString();
    EXPECT_TRUE(outText_.contains("Joining: 100 %"));
    const testing::OutputInfo info = testing::ReadOutput(joined.toStdString());
    EXPECT_NEAR(info.duration, 6.0, 0.5);
    EXPECT_TRUE(info.decodes);
    EXPECT_TRUE(QDir(app_.path() + "/out/tmp").isEmpty());

    EXPECT_EQ(Run({first_, second_}), 1);
    EXPECT_TRUE(errText_.contains("already exists (use --overwrite to replace it)"));
    EXPECT_EQ(Run({first_, second_}, {}, true), 0) << errText_.toStdString();
}

TEST_F(JoinConversion, UnusableRequestsEndWithStatusTwo) {
    EXPECT_EQ(Run({first_}), 2);
    EXPECT_TRUE(errText_.contains("at least two files"));
    EXPECT_EQ(Run({first_, second_}, "No Such Bridge"), 2);
    EXPECT_TRUE(errText_.contains("no scenario named \"No Such Bridge\""));
}

TEST_F(JoinConversion, AnUnreadableFileFailsTheJoin) {
    const QString text = QString::fromStdString(testing::GetFixtures().text);
    EXPECT_EQ(Run({first_, text}), 1);
    EXPECT_TRUE(errText_.contains("the join failed: Bridging failed for " + QFileInfo(text).fileName()))
        << errText_.toStdString();
}

}  // namespace
}  // namespace quorvex
