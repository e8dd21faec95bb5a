// What quorvex-convert tells a user at a terminal: the progress line, the names meant by a
// mistyped scenario, and the program's own answers to --help, --list-scenarios and a missing file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/convert-cli/ProgressLine.h"
#include "app/convert-cli/ScenarioSuggestions.h"

namespace quorvex {
namespace {

// Off a terminal, each new figure gets a line of its own and a repeated figure is dropped. On a
// terminal, each update starts with a carriage return that rewrites the line, and end() adds the
// last newline. The frame rate is printed with one decimal, so 25.04 becomes "25.0 fps"; without a
// rate there is no fps part.
TEST(ProgressLine, OneLinePerUpdateOffATerminalAndOneRewrittenLineOnIt) {
    QString text;
    {
        QTextStream out(&text);
        ProgressLine line(out, false);
        line.show("tone.wav", 40);  // sound only: no frame rate
        line.show("tone.wav", 40);  // the same figure is not repeated
        line.show("clip.avi", 100, 25.04);
    }
    EXPECT_EQ(text, "tone.wav: 40 %\nclip.avi: 100 % (25.0 fps)\n");
    text.clear();
    {
        QTextStream out(&text);
        ProgressLine line(out, true);
        line.show("clip.avi", 40, 25);
        line.show("clip.avi", 100, 25);
        line.end();
    }
    EXPECT_EQ(text, "\rclip.avi: 40 % (25.0 fps)\rclip.avi: 100 % (25.0 fps)\n");
}

// The cases are a part of a name ("mp3"), a typo ("a generl"), a word shared by two names, which
// come back in their list order, and text close to no name, which gives none.
TEST(ScenarioSuggestions, TheNamesMeantComeFirstAndFarOnesNever) {
    const QStringList names{"A General", "Audio MP3 - MPEG-1 Audio Layer 3", "Video MP4 - MPEG4 Container",
                            "Video AVI - Audio Video Interleave (DIVX)"};
    struct Case {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"mp3", {"Audio MP3 - MPEG-1 Audio Layer 3"}},
        {"a generl", {"A General"}},
        {"Video", {"Video MP4 - MPEG4 Container", "Video AVI - Audio Video Interleave (DIVX)"}},
        {"something else entirely", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ClosestScenarioNames(names, c.typed), c.expected) << c.typed;
}

// Runs the built program with QUORVEX_APP_FOLDER pointing at a temporary folder, so it sees only
// the scenarios the test put there. QUORVEX_MEDIA_MODULE is set only when a module path is given.
// Returns stdout and puts stderr into errors.
QString RunProgram(const QStringList& arguments, const QString& appFolder, int& status, QString* errors = nullptr,
                   const QString& mediaModule = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVEX_APP_FOLDER", appFolder);
    if (!mediaModule.isEmpty()) environment.insert("QUORVEX_MEDIA_MODULE", mediaModule);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVEX_CONVERT_PROGRAM), arguments);
    // Waits at most 60 s, so a program that hangs cannot block the test for good.
    program.waitForFinished(60000);
    status = program.exitCode();
    if (errors) *errors = QString::fromUtf8(program.readAllStandardError());
    return QString::fromUtf8(program.readAllStandardOutput());
}

TEST(QuorvexConvertProgram, HelpListsAndMissingFilesAnswerPlainly) {
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath("Scens"));
    // Scenarios are read from the folder's Scens subfolder, so these two are the only names the
    // program can list.
    for (const char* name : {"A General", "Video MP4 - MPEG4 Container"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/") + name + ".xml",
                                app.path() + "/Scens/" + name + ".xml"));
    int status = -1;
    QString errors;
    EXPECT_TRUE(RunProgram({"--help"}, app.path(), status).contains("--list-scenarios"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunProgram({"--list-scenarios"}, app.path(), status), "A General\nVideo MP4 - MPEG4 Container\n");
    EXPECT_EQ(status, 0);
    // A missing file is a failed file, status 1, while a wrong scenario name below is an unusable
    // request, status 2.
    RunProgram({"--info", app.path() + "/missing.avi"}, app.path(), status, &errors);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(errors.contains("missing.avi: No such file")) << errors.toStdString();
    // "video mp4" is not an exact name, so the run ends with 2 and suggests the name that was
    // meant.
    RunProgram({"--scenario", "video mp4", app.path() + "/missing.avi"}, app.path(), status, &errors);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(errors.contains("did you mean: \"Video MP4 - MPEG4 Container\"?")) << errors.toStdString();
    // "loud" is no number, -99 is below -70 and 0 is above -5; each one is refused with status 2.
    for (const char* target : {"loud", "-99", "0"}) {
        RunProgram({"--scenario", "A General", "--loudness", target, app.path() + "/missing.avi"}, app.path(), status,
                   &errors);
        EXPECT_EQ(status, 2) << target;
        EXPECT_TRUE(errors.contains("--loudness takes a target in LUFS from -70 to -5")) << errors.toStdString();
    }
}

TEST(QuorvexConvertProgram, AWrongCommandLineSaysWhatIsWrongBeforeTheUsage) {
    QTemporaryDir app;
    struct Case {
        QStringList arguments;
        const char* firstLine;
    } cases[] = {
        {{"--split-parts", "abc", "--scenario", "A General", "a.avi"}, "--split-parts: 'abc' is not a whole number"},
        {{"--split-seconds", "1.5", "--scenario", "A General", "a.avi"},
         "--split-seconds: '1.5' is not a whole number"},
        {{"--frobnicate", "--scenario", "A General", "a.avi"}, "unknown option --frobnicate"},
        {{"--join", "--scenario", "A General", "--frobnicate", "a.avi"}, "unknown option --frobnicate"},
        {{"--join", "a.avi", "b.avi"}, "--scenario NAME is missing"},
        {{"--scenario", "A General"}, "no FILE given"},
        {{"a.avi", "--scenario"}, "--scenario needs a value"},
        {{"--scenario", "A General", "--scenario", "B", "a.avi"}, "--scenario is given twice"},
        {{"--scenario", "A General", "--join", "a.avi", "b.avi"}, "--join must come first"},
        {{"--info"}, "--info takes one FILE"},
        {{"--jobs", "0", "--scenario", "A General", "a.avi"},
         "--jobs takes a whole number from 1 to 16 or 'auto', not '0'"},
        {{"--scenario", "A General", "a.avi", "--jobs"}, "--jobs needs a value"},
        {{"--split-parts", "2", "--jobs", "2", "--scenario", "A General", "a.avi"},
         "--jobs is for lists of files; a split converts one file"},
    };
    // Every wrong line must leave stdout empty, give status 2, put the complaint on the first line
    // of stderr and the usage's first line right after it.
    for (const Case& c : cases) {
        int status = -1;
        QString errors;
        EXPECT_EQ(RunProgram(c.arguments, app.path(), status, &errors), "");
        EXPECT_EQ(status, 2) << c.firstLine;
        // section('\n', 0, 0) is the first line of stderr.
        EXPECT_EQ(errors.section('\n', 0, 0), QStringLiteral("quorvex-convert: ") + c.firstLine);
        EXPECT_TRUE(errors.section('\n', 1, 1).startsWith("usage: quorvex-convert")) << errors.toStdString();
    }
    int status = -1;
    EXPECT_EQ(RunProgram({"--version"}, app.path(), status), "quorvex-convert 1.0.4\n");
    EXPECT_EQ(status, 0);
}

// A broken installation without its media module: the program names the module as the reason
// rather than blaming the file.
TEST(QuorvexConvertProgram, AMissingMediaModuleIsNamedAsTheReason) {
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath("Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    const QString clip = app.path() + "/clip.avi";
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content does not matter, because the media module fails to load before the file is
    // opened.
    file.write("whatever it holds, it is never looked at");
    file.close();
    const QString module = "/nonexistent/libquorvex_media.so";
    const QString reason = "The media module was not found (looked for /nonexistent/libquorvex_media.so).";
    int status = -1;
    QString errors;
    RunProgram({"--info", clip}, app.path(), status, &errors, module);
    EXPECT_EQ(status, 1);
    // The program's log may say it first; the answer is the last line.
    EXPECT_TRUE(errors.endsWith("\nquorvex-convert: " + clip + ": cannot be read (1): " + reason + "\n") ||
                errors == "quorvex-convert: " + clip + ": cannot be read (1): " + reason + "\n")
        << errors.toStdString();
    // The conversion names the same reason after its general "Error opening the source file."
    // text, and also ends with status 1.
    RunProgram({"--scenario", "A General", "--dest", app.path() + "/out", clip}, app.path(), status, &errors, module);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(errors.contains("clip.avi: Error opening the source file. " + reason + "\n")) << errors.toStdString();
}

}  // namespace
}  // namespace quorvex
