// quorvex-convert --join: the joiner's run from a script.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "app/convert-cli/JoinConversion.h"
#include "app/tools/testing/ScriptedControl.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "testing/QtApplication.h"

namespace quorvex {
namespace {

// Each test gets a temporary app folder holding three shipped scenarios. The fixture clip is
// joined with a copy of itself made in that folder.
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
        // The copy has the same streams as the first file but a path of its own.
        ASSERT_TRUE(QFile::exists(second_) || QFile::copy(first_, second_));
    }

    // Output always goes to out/joined.<scenario extension>. With a control, the scripted
    // converter runs instead of real conversions. Both texts are cleared, so they hold only this
    // run's output.
    int Run(const QStringList& files, const QString& bridge = {}, bool overwrite = false,
            IConversionControl* control = nullptr) {
        JoinJob job;
        job.bridge = bridge;
        job.scenario = "Video MP4 - MPEG4 Container";
        job.namePattern = "joined.[dest_extension]";
        job.destination = app_.path() + "/out";
        job.files = files;
        job.overwrite = overwrite;
        job.copyWhenPossible = copy_;
        job.appFolder = app_.path();
        outText_.clear();
        errText_.clear();
        QTextStream out(&outText_);
        QTextStream err(&errText_);
        return control ? JoinWithControl(job, *control, out, err) : JoinWithScenarios(job, out, err);
    }

    QTemporaryDir app_;
    QString first_;
    QString second_;
    QString outText_;
    QString errText_;
    bool copy_ = false;  // --copy
};

TEST_F(JoinConversion, JoinsTheFilesInOrderAndAnExistingJoinedFileNeedsOverwrite) {
    ASSERT_EQ(Run({first_, second_}), 0) << errText_.toStdString();
    const QString joined = app_.path() + "/out/joined.mp4";
    EXPECT_TRUE(outText_.endsWith("joined -> " + joined + "\n")) << outText_.toStdString();
    EXPECT_TRUE(outText_.contains("Joining: 100 %"));
    const testing::OutputInfo info = testing::ReadOutput(joined.toStdString());
    EXPECT_NEAR(info.duration, 6.0, 0.5);
    EXPECT_TRUE(info.decodes);
    // After a successful join, no temporaries are left in out/tmp.
    EXPECT_TRUE(QDir(app_.path() + "/out/tmp").isEmpty());

    // The joined file from the first run is still there, so the run fails with status 1 until
    // overwrite is given.
    EXPECT_EQ(Run({first_, second_}), 1);
    EXPECT_TRUE(errText_.contains("already exists (use --overwrite to replace it)"));
    EXPECT_EQ(Run({first_, second_}, {}, true), 0) << errText_.toStdString();
}

// --copy: files that match are copied into the scenario's container, and the output says which
// way the join went and why.
TEST_F(JoinConversion, CopyJoinsMatchingFilesWithoutReEncodingAndSaysWhyOthersAreReEncoded) {
    copy_ = true;
    ASSERT_EQ(Run({first_, second_}), 0) << errText_.toStdString();
    EXPECT_TRUE(outText_.startsWith("joining without re-encoding\n")) << outText_.toStdString();
    const QString joined = app_.path() + "/out/joined.mp4";
    const testing::OutputInfo info = testing::ReadOutput(joined.toStdString());
    EXPECT_NEAR(info.duration, 6.0, 0.1);
    EXPECT_EQ(info.width, 320);
    EXPECT_TRUE(info.decodes);

    const QString tone = QString::fromStdString(testing::GetFixtures().tone);
    // The tone has no picture, so the copy join does not apply and the files are re-encoded.
    // Overwrite is needed because joined.mp4 exists from the first run.
    ASSERT_EQ(Run({first_, tone}, {}, true), 0) << errText_.toStdString();
    EXPECT_TRUE(outText_.startsWith("re-encoding: some files have no picture\n")) << outText_.toStdString();
}

// One file, or a bridge scenario that does not exist, ends with 2.
TEST_F(JoinConversion, UnusableRequestsEndWithStatusTwo) {
    EXPECT_EQ(Run({first_}), 2);
    EXPECT_TRUE(errText_.contains("at least two files"));
    EXPECT_EQ(Run({first_, second_}, "No Such Bridge"), 2);
    EXPECT_TRUE(errText_.contains("no scenario named \"No Such Bridge\""));
}

// The text fixture is not media, so bridging it fails and the join ends with 1.
TEST_F(JoinConversion, AnUnreadableFileFailsTheJoin) {
    const QString text = QString::fromStdString(testing::GetFixtures().text);
    EXPECT_EQ(Run({first_, text}), 1);
    EXPECT_TRUE(errText_.contains("the join failed: Bridging failed for " + QFileInfo(text).fileName()))
        << errText_.toStdString();
}

// The joined MPEG's header gives only the first bridge's length (10 of the 20 bridged seconds
// here): the final stage's line measures against the bridged sources instead, so it does not
// reach 100 % halfway.
TEST_F(JoinConversion, TheFinalStageProgressesOverTheSumOfTheBridgedLengths) {
    // Every millisecond, the timer takes the next conversion started, writes a small file under
    // its output name and reports it done.
    ScriptedControl control;  // each source 10 s long
    qsizetype handled = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // handled counts the conversions already answered, so each one is answered exactly once.
        if (control.started.size() == handled) return;
        ++handled;
        QFile output(control.OutputFileName());
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.write("MPEG");
        output.close();
        // The first two conversions are the bridges, so the third is the final one. Its times of
        // 8, 12 and 20 s over the 20 bridged seconds give 40, 60 and 100 %, whatever percent the
        // converter reports.
        if (handled == 3) {  // the joined file's conversion, as the converter reports it
            control.progress(80, 8, 0);
            control.progress(100, 12, 0);
            control.progress(100, 20, 0);
        }
        control.done();
    });
    driver.start(1);
    ASSERT_EQ(Run({first_, second_}, {}, false, &control), 0) << errText_.toStdString();
    QList<int> percents;
    const QRegularExpression joinedLine(QStringLiteral("joined\\.mp4: (\\d+) %"));
    // Collects every percent printed for joined.mp4, in order.
    for (auto it = joinedLine.globalMatch(outText_); it.hasNext();) percents << it.next().captured(1).toInt();
    EXPECT_EQ(percents, (QList<int>{40, 60, 100})) << outText_.toStdString();
}

}  // namespace
}  // namespace quorvex
