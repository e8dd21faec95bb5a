// quorvex-convert stopped by a signal in the middle of a run, as a logout or Ctrl-C stops it:
// the job ends as Abort ends it, no temporary and no partial file under a final name stay, an
// earlier file of that name is untouched, and the status is the signal's.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "app/tools/testing/TestClips.h"
#include "testing/Eventually.h"

namespace quorvex {
namespace {

constexpr char kMp4[] = "Video MP4 - MPEG4 Container";

// A clip long enough that its conversion is still running when the signal comes, made once.
const QString& LongClip() {
    static QTemporaryDir folder;
    static const QString clip = [] {
        const QStringList clips = MakeTestClips(folder.path(), 1, 600);
        return clips.isEmpty() ? QString() : clips[0];
    }();
    return clip;
}

// Every file below `folder`, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

struct StopCase {
    const char* what;
    QStringList arguments;  // before --dest and the files
    QString earlier;        // the final name a good file already has
    int sources;            // copies of the long clip given
    int signal;
};

TEST(StopSignal, StopsTheJobRemovesItsTemporariesAndKeepsTheEarlierFile) {
    ASSERT_FALSE(LongClip().isEmpty());
    const StopCase cases[] = {
        {"convert", {"--scenario", kMp4, "--overwrite"}, "clip1.mp4", 1, SIGTERM},
        {"convert", {"--scenario", kMp4, "--overwrite"}, "clip1.mp4", 1, SIGINT},
        {"convert two at once", {"--scenario", kMp4, "--overwrite", "--jobs", "2"}, "clip1.mp4", 2, SIGTERM},
        {"join",
         {"--join", "--scenario", kMp4, "--name", "joined.[dest_extension]", "--overwrite"},
         "joined.mp4",
         2,
         SIGTERM},
        {"split", {"--split-parts", "2", "--scenario", "A General", "--overwrite"}, "1.AVI", 1, SIGHUP},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.signal));
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath("app/Scens"));
        for (const QString name : {"A General", "A Joining Bridge", kMp4})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/") + name + ".xml",
                                    root.path() + "/app/Scens/" + name + ".xml"));
        const QString dest = root.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(dest));
        QFile earlier(dest + "/" + c.earlier);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier good file");
        earlier.close();
        QStringList arguments = c.arguments;
        arguments << "--dest" << dest;
        for (int i = 0; i < c.sources; ++i) arguments << LongClip();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEX_APP_FOLDER", root.path() + "/app");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVEX_CONVERT_PROGRAM), arguments);
        ASSERT_TRUE(program.waitForStarted());
        // Under way: its first temporary is there.
        ASSERT_EVENTUALLY(FilesBelow(dest).join(' ').contains(".part") || program.state() == QProcess::NotRunning,
                          60000);
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        ASSERT_TRUE(program.waitForFinished(60000));

        const QString said = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(program.exitCode(), 128 + c.signal) << said.toStdString();
        EXPECT_TRUE(said.contains("quorvex-convert: stopped by SIG")) << said.toStdString();
        EXPECT_EQ(FilesBelow(dest), QStringList{c.earlier});
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "an earlier good file");
    }
}

}  // namespace
}  // namespace quorvex
