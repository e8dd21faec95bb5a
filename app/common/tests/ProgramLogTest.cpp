/*
 * Checks the program log. Once it is installed at a path, run log lines reach that file with their
 * level and the quorvex.runs category. A file that would pass its size cap is turned into a single
 * previous file. The log's folder comes from XDG_STATE_HOME when that is absolute, and from the
 * default under home otherwise.
 */
#include "app/common/ProgramLog.h"
#include "app/common/RunLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProgramLogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Neither state nor quorvex exists in the new temporary folder, so the log must make them
    // before it can write.
    QString path = dir.path() + "/state/quorvex/quorvex.log";
    // Uninstalls the log after each test, since its file lives in this test's temporary folder.
    void TearDown() override { RemoveProgramLog(); }
};

TEST_F(ProgramLogTest, RunLinesReachTheFileWithTheirCategory) {
    InstallProgramLog(path);
    LogRunStarted("Converter", 3, "/out/");
    LogItemSkipped("Converter", "/gone/a.mp4", "File not found.");
    LogRunEnded("Converter", "Done.", false, false);
    const QByteArray log = Content(path);
    EXPECT_TRUE(log.contains("info quorvex.runs: Converter run started: 3 items -> /out/")) << log.constData();
    EXPECT_TRUE(log.contains("warning quorvex.runs: Converter skips /gone/a.mp4: File not found.")) << log.constData();
    // The end line is matched without its level, which this test leaves open.
    EXPECT_TRUE(log.contains("quorvex.runs: Converter run ended: Done.")) << log.constData();
}

TEST_F(ProgramLogTest, AFullLogBecomesThePreviousFileAndOnlyOneIsKept) {
    // With a 200-byte cap, twelve warning lines overflow the file more than once.
    InstallProgramLog(path, 200);
    for (int i = 0; i < 12; ++i) qCWarning(logLists) << "line number" << i;
    // Each file stays within its cap (a single line longer than the cap would still be kept).
    EXPECT_LE(Content(path).size(), 200);
    EXPECT_LE(Content(PreviousLogFilePath(path)).size(), 200);
    EXPECT_TRUE(Content(path).contains("line number 11"));
    EXPECT_FALSE(Content(path).contains("line number 0\n"));
    EXPECT_FALSE(Content(PreviousLogFilePath(path)).contains("line number 0\n"));
    // No numbered older file appears: each rotation replaces the one previous file.
    EXPECT_FALSE(QFile::exists(PreviousLogFilePath(path) + ".1"));
}

TEST_F(ProgramLogTest, StateFolderComesFromXdgStateHome) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(LogFilePath(), "/somewhere/state/quorvex/quorvex.log");
    // A relative value is not a place the user chose: the default applies.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_TRUE(LogFolder().endsWith("/.local/state/quorvex")) << LogFolder().toStdString();
    qputenv("XDG_STATE_HOME", saved);
}

}  // namespace
}  // namespace quorvex
