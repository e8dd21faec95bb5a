// quorvex-convert's splits: the splitter's run over each file given, its progress lines and exit
// status.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/convert-cli/SplitCommand.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "testing/QtApplication.h"

namespace quorvex {
namespace {

// Fixture whose temporary app folder holds the shipped "A General" scenario under Scens; each run
// writes into its out subfolder.
class SplitCommand : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(app_.isValid());
        ASSERT_TRUE(QDir(app_.path()).mkpath("Scens"));
        // Run names this scenario and sets appFolder to this folder, so the splitter finds it only
        // through this copy.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                                app_.path() + "/Scens/A General.xml"));
        const auto& f = testing::GetFixtures();
        av = QString::fromStdString(f.av);
        tone = QString::fromStdString(f.tone);
    }

    // Clears the captured text first, so outText_ and errText_ hold only this run; returns the
    // splitter's status, 0 on success and 1 on failure in these tests.
    int Run(SplitMode mode, int number, const QStringList& files, bool overwrite = false) {
        outText_.clear();
        errText_.clear();
        ScenarioJob job;
        job.scenario = "A General";
        job.destination = out();
        job.files = files;
        job.overwrite = overwrite;
        job.appFolder = app_.path();
        // Each stream flushes into its string when it is destroyed on return, so callers read the
        // complete text.
        QTextStream o(&outText_);
        QTextStream e(&errText_);
        return SplitWithScenario(job, mode, number, o, e);
    }
    QString out() const { return app_.path() + "/out"; }

    QTemporaryDir app_;
    QString av;
    QString tone;
    QString outText_;
    QString errText_;
};

// With two sources, each one's parts go into a folder named after its base name.
TEST_F(SplitCommand, EachFileIsCutIntoItsOwnFolderWithALinePerPart) {
    // 3 s of video and 2 s of sound, 2 parts each: parts of 2 s and of 1 s.
    ASSERT_EQ(Run(SplitMode::ByParts, 2, {av, tone}), 0) << errText_.toStdString();
    const QString avName = QFileInfo(av).fileName();
    for (const QString& folder : {QFileInfo(av).completeBaseName(), QFileInfo(tone).completeBaseName()}) {
        for (const char* part : {"1.AVI", "2.AVI"}) {
            const auto info = testing::ReadOutput((out() + "/" + folder + "/" + part).toStdString());
            EXPECT_TRUE(info.readable && info.decodes) << folder.toStdString() << part;
        }
        EXPECT_FALSE(QFileInfo::exists(out() + "/" + folder + "/3.AVI"));
    }
    EXPECT_TRUE(outText_.contains(avName + " part 1 -> " + out() + "/" + QFileInfo(av).completeBaseName() + "/1.AVI\n"))
        << outText_.toStdString();
    // Not a terminal: each update is a line of its own.
    EXPECT_TRUE(
        outText_.contains(QRegularExpression("(^|\n)" + QRegularExpression::escape(avName) + R"( part 2: \d+ % \()")))
        << outText_.toStdString();
    // With more than one source, no part is written directly into the destination.
    EXPECT_FALSE(QFileInfo::exists(out() + "/1.AVI"));
}

TEST_F(SplitCommand, PartsLeftAloneAndSplitsThatCannotBeMadeFailTheRun) {
    // One file: its parts go straight into the destination.
    ASSERT_EQ(Run(SplitMode::BySeconds, 2, {av}), 0) << errText_.toStdString();
    ASSERT_TRUE(QFileInfo::exists(out() + "/2.AVI"));
    // Kept so the overwrite run can be shown to restore a full-size part.
    const qint64 size = QFileInfo(out() + "/1.AVI").size();

    // A 5-byte part shows whether a refused run touched it.
    ASSERT_TRUE(QFile::resize(out() + "/1.AVI", 5));
    EXPECT_EQ(Run(SplitMode::BySeconds, 2, {av}), 1);
    EXPECT_TRUE(errText_.contains(out() + "/1.AVI already exists (use --overwrite to replace it)"))
        << errText_.toStdString();
    EXPECT_EQ(QFileInfo(out() + "/1.AVI").size(), 5);

    EXPECT_EQ(Run(SplitMode::BySeconds, 2, {av}, true), 0) << errText_.toStdString();
    EXPECT_EQ(QFileInfo(out() + "/1.AVI").size(), size);

    const QString name = QFileInfo(av).fileName();
    // Five-second parts cannot be cut from the 3-second clip, and zero seconds is below the
    // minimum; each prints exactly one error line.
    const std::pair<int, QString> refused[] = {
        {5, "Source file length is to small."},
        {0, "A part must be at least 1 second long."},
    };
    for (const auto& [seconds, message] : refused) {
        EXPECT_EQ(Run(SplitMode::BySeconds, seconds, {av}), 1) << seconds;
        EXPECT_EQ(errText_, "quorvex-convert: " + name + ": " + message + "\n");
    }
    // A source that cannot be opened fails the run, and the message names only its file name.
    EXPECT_EQ(Run(SplitMode::ByParts, 2, {app_.path() + "/missing.mp4"}), 1);
    EXPECT_EQ(errText_, "quorvex-convert: missing.mp4: Error opening the source file.\n");
}

}  // namespace
}  // namespace quorvex
