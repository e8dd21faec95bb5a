/*
 * Tests the helpers that name output files and check inputs and destinations: output names built
 * from a pattern with placeholders, tag text expansion, joined-file and part names, the
 * supported-files filter and extension check, and the folder and overwrite prompts. The prompts
 * are driven by ScriptedDialogs, which hands out queued answers one per question and records every
 * message shown. Each test compares exact strings, so any change to the case, punctuation or
 * wording of produced text fails here.
 */
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"

#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

// Each case gives a pattern, the output format code, the source file name, the file's 1-based
// position and the expected name. The expected names show that the result is lower-cased, that
// [123] becomes the position, and that [convert_extension] becomes the lower-cased code.
TEST(BuildOutputName, PatternsAndPlaceholders) {
    struct Case {
        const char* pattern;
        const char* code;
        const char* file;
        int position;
        const char* name;
    };
    // The file name splits at its last dot. "clip" has no dot, so [file_name] is empty and
    // [source_extension] is "clip", giving ".avi" and ".clip.avi". "...mp4" splits into ".." and
    // "mp4", giving "...avi". Slashes in the name turn into underscores.
    const Case cases[] = {
        {"[file_name].[source_extension].[convert_extension]", "AVI", "My.Holiday.Clip.MOV", 1,
         "my.holiday.clip.mov.avi"},
        {"[file_name].[convert_extension]", "AVI", "clip", 1, ".avi"},
        {"[file_name].[source_extension].[convert_extension]", "AVI", "clip", 1, ".clip.avi"},
        {"[123].[convert_extension]", "3GP2", "x.avi", 3, "3.3gp2"},
        {"[file_name]_[123].[convert_extension]", "MP3", "Song.WAV", 12, "song_12.mp3"},
        {"fixed.avi", "MP4", "a.avi", 2, "fixed.avi"},
        // A File cell from a list file never takes the output out of the destination.
        {"[file_name].[convert_extension]", "AVI", "../../etc/x.mp4", 1, ".._.._etc_x.avi"},
        {"[file_name].[convert_extension]", "AVI", "...mp4", 1, "...avi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildOutputName(c.pattern, c.code, c.file, c.position), c.name) << c.pattern;
    }
    // The scenario overload takes the code from the ConvertTo entry's text before " -" (here
    // "FLV") and the pattern from the Prefix field. So "Trip.MKV" at position 4 gives "4", ".mkv"
    // and ".flv".
    WorkingScenario w;
    w.chooseEntry(ScenarioField::ConvertTo, "FLV - Flash Video");
    w.chooseEntry(ScenarioField::Prefix, "[123].[source_extension].[convert_extension]");
    EXPECT_EQ(BuildOutputName(w, "Trip.MKV", 4), "4.mkv.flv");
}

// Unlike output names, tag text keeps the file name's and the code's capitals ("Trip", "MP4").
// Only lower-case placeholders are replaced, so "[SOURCE_EXTENSION]" stays as written while the
// source extension is still lower-cased.
TEST(ExpandTagText, KeepsCapitals) {
    EXPECT_EQ(ExpandTagText("[file_name] ([123])", "AVI", "Trip.avi", 2), "Trip (2)");
    EXPECT_EQ(ExpandTagText("[SOURCE_EXTENSION] [source_extension] [convert_extension]", "MP4", "a.MOV", 1),
              "[SOURCE_EXTENSION] mov MP4");
}

// The time 9:05:07 becomes "09-05-07". The date is the locale's short format with '/' turned into
// '-', and the extension is the lower-cased code ("MPEG" gives ".mpeg").
TEST(BuildJoinedName, DateAndTimeFollowTheLocale) {
    const QTime time(9, 5, 7);
    const QDate date(2024, 3, 15);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString usDate = us.toString(date, QLocale::ShortFormat).replace('/', '-');
    EXPECT_EQ(BuildJoinedName(kInitialJoinedPattern, "MPEG", time, date, us),
              "joined_file-" + usDate + "-09-05-07.mpeg");
    EXPECT_TRUE(usDate.startsWith("3-15-"));
    // Only '/' is replaced, so the German short date keeps its dots; the result is lower-cased
    // like every joined name.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(BuildJoinedName("[date]", "AVI", time, date, german),
              german.toString(date, QLocale::ShortFormat).toLower());  // dots stay
    // The whole result is lower-cased, even the literal "Out" and ".MKV" from the pattern, and
    // [dest_extension] takes the code "wmv".
    EXPECT_EQ(BuildJoinedName("Out.[source_extension]-[dest_extension].MKV", "WMV", time, date, us), "out.mkv-wmv.mkv");
    // Without a time, date or locale the overload still ends in the lower-cased code.
    EXPECT_TRUE(BuildJoinedName(kInitialJoinedPattern, "AVI").endsWith(".avi"));
}

// Part names join the folder, the part number and the code as given, without lower-casing.
TEST(BuildPartName, KeepsTheCodesCapitals) {
    EXPECT_EQ(BuildPartName("/out/", 12, "WMV"), "/out/12.WMV");
    EXPECT_EQ(BuildPartName("/out/", 3, "AVI"), "/out/3.AVI");
}

TEST(SupportedFiles, FilterTextAndCheck) {
    // The filter is description/pattern pairs, each element ended by NUL, so splitting on NUL
    // leaves one empty piece after the last terminator. parts[0] and parts[1] are the
    // all-supported pair.
    const QString filter = SupportedFilesFilter();
    const QStringList parts = filter.split(QChar(u'\0'));
    ASSERT_EQ(parts.size(), 73);  // 36 pairs, each element ended by NUL
    // The original 25 keep their places; the formats users have today follow.
    EXPECT_EQ(parts[2], "3GP files (*.3gp;*.3g2)");
    EXPECT_EQ(parts[37], "*.*.qt;*.mov");
    EXPECT_EQ(parts[48], "Windows Media Video files (*.wmv;*.asf)");
    EXPECT_EQ(parts[50], "WebM files (*.webm)");
    EXPECT_TRUE(parts[0].startsWith("All supported media files (*.3gp;"));
    EXPECT_TRUE(parts[0].contains("*.webm;") && parts[1].contains("*.webm;") && parts[1].contains("*.opus;"));
    // The dialog form joins the same 72 elements with '|' and adds the all-files pair, giving 74
    // pieces with no trailing empty one.
    const QStringList dialog = SupportedFilesDialogFilter().split('|');
    ASSERT_EQ(dialog.size(), 74);
    EXPECT_EQ(dialog[1], parts[1]);
    EXPECT_EQ(dialog[72], "All files (*)");
    EXPECT_EQ(dialog[73], "*");
    // The check ignores the case of the extension ("a.MKV", "a.MTS") and covers formats beyond the
    // original list.
    for (const char* name : {"a.webm", "a.MKV", "a.m4v", "a.m4a", "a.flac", "a.opus", "a.oga", "a.ts", "a.m2ts",
                             "a.MTS", "a.mqv", "a.wv", "a.aifc", "a.wma"}) {
        EXPECT_TRUE(CheckFormatSupported(name)) << name;
    }

    EXPECT_TRUE(CheckFormatSupported("x.AVI"));
    EXPECT_TRUE(CheckFormatSupported("my.clip.mkv"));
    EXPECT_TRUE(CheckFormatSupported("x.mp"));  // the beginning of a listed extension
    EXPECT_FALSE(CheckFormatSupported("x.txt"));
    EXPECT_FALSE(CheckFormatSupported("x.pdf"));
}

// EnsureDestinationFolder appends the trailing '/' to the caller's string in place. An existing
// folder passes without any question.
TEST(EnsureDestinationFolder, AddsTheSlashAndOffersToCreate) {
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    QString existing = temp.path();
    EXPECT_TRUE(EnsureDestinationFolder(existing, dialogs));
    EXPECT_EQ(existing, temp.path() + "/");
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());

    // For a missing path it asks a yes/no question that contains the path with its slash added. No
    // returns false and creates nothing. Yes creates every missing level ("a" and "b") and returns
    // true.
    QString missing = temp.path() + "/a/b";
    const QString question = "The folder " + temp.path() + "/a/b/ not exist.\nWould you like to create it?";
    dialogs.answerMessage(DialogAnswer::No);
    EXPECT_FALSE(EnsureDestinationFolder(missing, dialogs));
    EXPECT_FALSE(QDir(missing).exists());
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(EnsureDestinationFolder(missing, dialogs));
    EXPECT_TRUE(QDir(missing).exists());
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{question, question}));

    // A file in the way cannot become a folder.
    QFile blocker(temp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString blocked = temp.path() + "/file/sub";
    // Even after a Yes, creation fails under a regular file, so the call returns false and ends
    // with a "cannot be created" message.
    dialogs.clear();
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_FALSE(EnsureDestinationFolder(blocked, dialogs));
    EXPECT_EQ(dialogs.messageTexts().last(), "The path: " + temp.path() + "/file/sub/ cannot be created.");
}

// A missing file gives Write without asking. For an existing file the three queued answers are
// used one per call: Yes gives Write, No gives Skip and Cancel gives Cancel, all from a
// Yes/No/Cancel message.
TEST(AskOverwrite, AsksOnlyForExistingFiles) {
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    const QString path = temp.path() + "/out.avi";
    EXPECT_EQ(AskOverwrite(path, dialogs), OverwriteChoice::Write);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs.answerMessage(DialogAnswer::Yes);
    dialogs.answerMessage(DialogAnswer::No);
    dialogs.answerMessage(DialogAnswer::Cancel);
    EXPECT_EQ(AskOverwrite(path, dialogs), OverwriteChoice::Write);
    EXPECT_EQ(AskOverwrite(path, dialogs), OverwriteChoice::Skip);
    EXPECT_EQ(AskOverwrite(path, dialogs), OverwriteChoice::Cancel);
    EXPECT_EQ(dialogs.messageTexts().first(), "The file: \n" + path + "\nis already exists, overwrite it?");
    EXPECT_EQ(dialogs.messages().first().buttons, MessageButtons::YesNoCancel);
}

}  // namespace
}  // namespace quorvex
