// What quorvex-convert writes, run as a user runs it: a join that could not use every file fails,
// two sources of one name never share an output, no output lands on a source or outside the
// destination, and an unreadable scenario starts nothing in any command.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

#include "app/tools/testing/TestClips.h"
#include "platform/converter/tests/MediaFixtures.h"

namespace quorvex {
namespace {

constexpr char kMp4[] = "Video MP4 - MPEG4 Container";
constexpr char kMp3[] = "Audio MP3 - MPEG-1 Audio Layer 3";

class RunOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(app()).mkpath("Scens"));
        for (const QString name : {"A General", "A Joining Bridge", kMp4, kMp3})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/") + name + ".xml",
                                    app() + "/Scens/" + name + ".xml"))
                << name.toStdString();
        const auto& f = testing::GetFixtures();
        av = QString::fromStdString(f.av);
        tone = QString::fromStdString(f.tone);
        voice = QString::fromStdString(f.voice);
    }

    // quorvex-convert with `arguments`; its exit status, with what it printed kept.
    int Run(const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEX_APP_FOLDER", app());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVEX_CONVERT_PROGRAM), arguments);
        if (!program.waitForFinished(120000)) return -1;
        outText = QString::fromUtf8(program.readAllStandardOutput());
        errText = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    QString app() const { return root_.path() + "/app"; }
    QString path(const QString& name) const { return root_.path() + "/" + name; }
    // A copy of `file` at `name` (folders made).
    QString place(const QString& file, const QString& name) const {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).path());
        return QFile::copy(file, target) ? target : QString();
    }
    static double Seconds(const QString& file) { return testing::ReadOutput(file.toStdString()).duration; }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::string said() const { return (outText + errText).toStdString(); }

    QTemporaryDir root_;
    QString av, tone, voice;
    QString outText, errText;
};

TEST_F(RunOutputs, AJoinWithAFileThatEndsEarlyFailsAndWritesNoJoinedFile) {
    const QString halfCut = QString::fromStdString(testing::GetFixtures().halfCut);
    EXPECT_EQ(
        Run({"--join", "--scenario", kMp4, "--name", "joined.[dest_extension]", "--dest", path("out"), av, halfCut}), 1)
        << said();
    EXPECT_TRUE(errText.contains("the join failed: Bridging failed for " + QFileInfo(halfCut).fileName() +
                                 "; nothing was joined."))
        << said();
    EXPECT_FALSE(outText.contains("joined ->")) << said();
    EXPECT_FALSE(QFile::exists(path("out/joined.mp4")));
}

TEST_F(RunOutputs, TwoSourcesOfOneNameGetAnOutputEach) {
    // Two 3 s clips and a 2 s one named alike from two folders.
    const QStringList shortClip = MakeTestClips(root_.path(), 1, 2);
    ASSERT_EQ(shortClip.size(), 1);
    const QString x = place(av, "x/clip.mp4");
    const QString y = place(shortClip[0], "y/clip.mp4");
    ASSERT_FALSE(x.isEmpty() || y.isEmpty());

    // A join bridges each: 3 s + 2 s, not one of them twice.
    ASSERT_EQ(Run({"--join", "--overwrite", "--scenario", kMp4, "--name", "joined.[dest_extension]", "--dest",
                   path("join"), x, y}),
              0)
        << said();
    EXPECT_NEAR(Seconds(path("join/joined.mp4")), 5.0, 0.5);

    // A split of several files puts each into a folder of its own, the second "clip-2".
    ASSERT_EQ(Run({"--split-parts", "2", "--overwrite", "--scenario", "A General", "--dest", path("split"), x, y}), 0)
        << said();
    EXPECT_NEAR(Seconds(path("split/clip/1.AVI")), 2.0, 0.3);
    EXPECT_NEAR(Seconds(path("split/clip-2/1.AVI")), 1.0, 0.3);
    EXPECT_TRUE(outText.contains("clip.mp4 part 1 -> " + path("split/clip-2/1.AVI"))) << said();

    // A conversion gives the second "clip-2.mp3", and a name that differs only in letter case
    // (lower-cased into the same output) "clip-3.mp3".
    const QString upper = place(voice, "z/CLIP.wav");
    ASSERT_EQ(Run({"--scenario", kMp3, "--overwrite", "--dest", path("conv"), place(tone, "x/clip.wav"),
                   place(voice, "y/clip.wav"), upper}),
              0)
        << said();
    EXPECT_NEAR(Seconds(path("conv/clip.mp3")), 2.0, 0.2);
    EXPECT_NEAR(Seconds(path("conv/clip-2.mp3")), 1.0, 0.2);
    EXPECT_NEAR(Seconds(path("conv/clip-3.mp3")), 1.0, 0.2);
    EXPECT_TRUE(outText.contains("CLIP.wav -> " + path("conv/clip-3.mp3"))) << said();
}

TEST_F(RunOutputs, NoRunWritesOverOneOfItsOwnSources) {
    // A join whose joined file is named as its first source.
    const QString a6 = place(av, "d/a6.mp4");
    const QString b4 = place(av, "d/b4.mp4");
    const QByteArray before = Bytes(a6);
    EXPECT_EQ(Run({"--join", "--overwrite", "--scenario", kMp4, "--name", "a6.mp4", "--dest", path("d"), a6, b4}), 1)
        << said();
    EXPECT_TRUE(errText.contains(a6 + " is a source of this run; it is never written over.")) << said();
    EXPECT_EQ(Bytes(a6), before);

    // A split into the source's own folder where the source is named as part 1: part 2 is still
    // cut from the untouched source.
    const QString one = place(av, "s/1.AVI");
    const QByteArray original = Bytes(one);
    EXPECT_EQ(Run({"--split-parts", "2", "--overwrite", "--scenario", "A General", "--dest", path("s"), one}), 1)
        << said();
    EXPECT_EQ(Bytes(one), original);
    EXPECT_NEAR(Seconds(path("s/2.AVI")), 1.0, 0.3);
    EXPECT_TRUE(errText.contains(one + " is a source of this run")) << said();

    // A conversion whose first output is the second source.
    const QString second = place(tone, "c/first.mp3");
    const QByteArray secondBefore = Bytes(second);
    EXPECT_EQ(Run({"--scenario", kMp3, "--overwrite", "--dest", path("c"), place(voice, "v/first.wav"), second}), 1)
        << said();
    EXPECT_EQ(Bytes(second), secondBefore);
}

TEST_F(RunOutputs, NamesTakenFromFilesStayInsideTheDestination) {
    const QString dots = place(av, "in/...mp4");
    const QString plain = place(av, "in/b.mp4");
    ASSERT_EQ(Run({"--split-parts", "2", "--scenario", "A General", "--dest", path("dest/sub"), dots, plain}), 0)
        << said();
    EXPECT_TRUE(QFile::exists(path("dest/sub/...mp4/1.AVI")));
    EXPECT_TRUE(QFile::exists(path("dest/sub/b/2.AVI")));
    EXPECT_EQ(QDir(path("dest")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
}

// A name that is not UTF-8 is a file like any other; its outputs show U+FFFD for the bytes.
// QProcess can only pass names Qt can spell, so the shell's glob hands the program the bytes.
TEST_F(RunOutputs, NamesThatAreNotUtf8AreReadInEveryCommand) {
    const QByteArray folder = QFile::encodeName(path("bytes"));
    ASSERT_TRUE(QDir().mkpath(path("bytes")));
    auto copy = [&](const QString& from, const QByteArray& name) {
        return QFile::copy(from, QFile::decodeName(folder + "/ok")) &&
               ::rename(QFile::encodeName(path("bytes/ok")).constData(), (folder + "/" + name).constData()) == 0;
    };
    ASSERT_TRUE(copy(tone, "\xff\xfe.wav"));
    ASSERT_TRUE(copy(av, "\xff\xfe.mp4"));
    ASSERT_TRUE(QFile::copy(av, path("bytes/b.mp4")));
    auto runInFolder = [&](const QString& command) {
        const QStringList arguments{"-c", "exec \"$0\" " + command, QStringLiteral(QUORVEX_CONVERT_PROGRAM)};
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEX_APP_FOLDER", app());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(path("bytes"));
        program.start("sh", arguments);
        if (!program.waitForFinished(120000)) return -1;
        outText = QString::fromUtf8(program.readAllStandardOutput());
        errText = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    };
    const QString shown = QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD");  // U+FFFD twice

    EXPECT_EQ(runInFolder("--info *.wav"), 0) << said();
    EXPECT_TRUE(outText.contains("File: " + shown + ".wav")) << said();
    EXPECT_TRUE(outText.contains("(2 s)")) << said();

    EXPECT_EQ(runInFolder("--scenario '" + QString(kMp3) + "' --dest ../conv *.wav"), 0) << said();
    EXPECT_NEAR(Seconds(path("conv/" + shown + ".mp3")), 2.0, 0.2);

    EXPECT_EQ(runInFolder("--join --scenario '" + QString(kMp4) + "' --name joined.mp4 --dest ../join b.mp4 [!b]*.mp4"),
              0)
        << said();
    EXPECT_NEAR(Seconds(path("join/joined.mp4")), 6.0, 0.5);

    EXPECT_EQ(runInFolder("--split-parts 2 --scenario 'A General' --dest ../split [!b]*.mp4"), 0) << said();
    EXPECT_NEAR(Seconds(path("split/2.AVI")), 1.0, 0.3);

    // QTemporaryDir cannot name these either.
    for (const char* name : {"/\xff\xfe.wav", "/\xff\xfe.mp4"}) EXPECT_EQ(::unlink((folder + name).constData()), 0);
}

// Names of all the 255 bytes a name may have: the output's temporary and a join's bridging file
// made from such a name still fit.
TEST_F(RunOutputs, OutputsWithTheLongestNamesAreWritten) {
    const QString stem(251, 'a');
    const QString source = place(tone, "long/" + stem + ".wav");
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(Run({"--scenario", kMp3, "--dest", path("long-out"), source}), 0) << said();
    EXPECT_NEAR(Seconds(path("long-out/" + stem + ".mp3")), 2.0, 0.2);
    EXPECT_EQ(QDir(path("long-out")).entryList(QDir::Files).size(), 1);
    // A join makes a bridging file of its own from each file's name.
    EXPECT_EQ(Run({"--join", "--scenario", kMp4, "--name", "joined.mp4", "--dest", path("long-join"), source, av}), 0)
        << said();
    EXPECT_NEAR(Seconds(path("long-join/joined.mp4")), 5.0, 0.5);
}

// A disk that takes nothing more (here a file size limit of 0, which fails writes as a full disk
// does) is named with the system's reason by every command, and never blamed on the format.
TEST_F(RunOutputs, AFullDiskIsNamedAndNotBlamedOnTheFormat) {
    const QStringList commands[] = {
        {"--scenario", kMp4, "--dest", path("full"), av},
        {"--scenario", "A General", "--dest", path("full"), av},
        {"--split-parts", "2", "--scenario", "A General", "--dest", path("full"), av},
        {"--join", "--scenario", kMp4, "--name", "joined.mp4", "--dest", path("full"), av, tone},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEX_APP_FOLDER", app());
        program.setProcessEnvironment(environment);
        program.start("bash", QStringList{"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\"",
                                          QStringLiteral(QUORVEX_CONVERT_PROGRAM)} +
                                  command);
        ASSERT_TRUE(program.waitForFinished(120000));
        const QString said = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains("Writing the output failed: File too large (11)")) << said.toStdString();
        for (const char* blame : {"format refused", "Format is not supported", "Cannot convert to selected format"})
            EXPECT_FALSE(said.contains(blame)) << said.toStdString();
        EXPECT_TRUE(QDir(path("full")).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(RunOutputs, AScenarioThatCannotBeReadStartsNoJoinAndNoSplit) {
    QFile broken(app() + "/Scens/Broken.xml");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("<MASTER_PAD><ConvertTo>AVI") > 0);
    broken.close();
    const QStringList commands[] = {
        {"--join", "--scenario", "Broken", "--dest", path("out"), av, tone},
        {"--join", "--bridge", "Broken", "--scenario", kMp4, "--dest", path("out"), av, tone},
        {"--split-parts", "2", "--scenario", "Broken", "--dest", path("out"), av},
    };
    for (const QStringList& command : commands) {
        EXPECT_EQ(Run(command), 2) << command.join(' ').toStdString() << ": " << said();
        EXPECT_TRUE(errText.contains("the scenario \"Broken\" cannot be read")) << said();
        EXPECT_TRUE(QDir(path("out")).isEmpty()) << command.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace quorvex
