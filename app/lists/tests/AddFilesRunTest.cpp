/*
 * Tests AddFilesRun from start to its finished signal, against a real model, scripted dialogs and
 * either a fake or the real media examiner. Answers queued on ScriptedDialogs are handed out in
 * order, one for each question the run asks, so each test queues exactly the answers its files
 * will need. run() builds the run with default tags and a save callback that counts saves. It
 * waits for finished and returns the added count that signal carries. The tests cover skipped
 * files, duplicate and unsupported questions, Cancel both from a dialog and during an examination,
 * and real converter output.
 */
#include "app/lists/AddFilesRun.h"

#include "app/lists/ItemListModel.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quorvex {
namespace {

using testing::EnsureCoreApplication;

// Says every file is a short video; a hook runs while a file is examined (on the worker).
class FakeExaminer : public IMediaExaminer {
public:
    // The cancel test sets this to call cancel() while a chosen file is being examined.
    std::function<void(const QString&)> whileExamining;
    // Every path handed to examine, in order; the tests use it to show that an unsupported format
    // never reaches the examiner and that a cancel stops further examining.
    QStringList examined;
    MediaFacts examine(const QString& path) override {
        examined << path;
        if (whileExamining) whileExamining(path);
        MediaFacts facts;
        // A nonzero result marks the file as unreadable, so any file named with "broken" is
        // refused after it has been examined.
        facts.result = path.contains("broken") ? 5 : 0;
        facts.lengthText = "0:00:02";
        facts.videoCodec = "mpeg4";
        facts.audioChannels = 2;
        return facts;
    }
};

class AddFilesRunTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCoreApplication(); }

    // The default content is 4 bytes, which is where the "4 bytes" Size cell comes from; empty
    // content makes a 0-byte file, which the run skips.
    QString file(const QString& name, const QByteArray& content = "data") {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Runs to the end; returns how many items were added.
    int run(const QStringList& files, IMediaExaminer& examiner, AddFilesRun** out = nullptr) {
        AddFilesRun add(model, dialogs, examiner, {"Title", "Author", "Comment"}, [this] { ++saves; });
        if (out) *out = &add;
        // The spy is attached before start() so the finished signal cannot be missed.
        QSignalSpy done(&add, &AddFilesRun::finished);
        add.start(files);
        EXPECT_TRUE(done.wait(20000));
        // Gives -1 when finished never came, so the count checks fail instead of reading an empty
        // spy.
        return done.isEmpty() ? -1 : done.first().first().toInt();
    }

    QTemporaryDir dir;
    ItemListModel model;
    ScriptedDialogs dialogs;
    FakeExaminer fake;
    int saves = 0;
};

TEST_F(AddFilesRunTest, NewFilesBecomeReadyItemsWithTheDefaultTags) {
    // The colon is dropped from the File cell ("ab.avi"), while Source keeps the full path.
    const QString a = file("a:b.avi");
    EXPECT_EQ(run({a, file("empty.avi", ""), dir.path()}, fake), 1);  // 0 bytes and folder skipped
    ASSERT_EQ(model.itemCount(), 1);
    const ItemRow& item = model.item(0);
    EXPECT_EQ(item.markIcon, kIconMarked);
    EXPECT_EQ(item.kindIcon, kIconVideo);
    EXPECT_EQ(item.cell(ItemColumn::File), "ab.avi");
    EXPECT_EQ(item.cell(ItemColumn::Source), a);
    EXPECT_EQ(item.cell(ItemColumn::Size), "4 bytes");
    EXPECT_EQ(item.cell(ItemColumn::Range), "All");
    EXPECT_EQ(item.cell(ItemColumn::RangeAll), "1");
    EXPECT_EQ(item.cell(ItemColumn::Progress), "Ready.");
    EXPECT_EQ(item.cell(ItemColumn::Percent), "0");
    EXPECT_EQ(item.cell(ItemColumn::TagAuth), "Author");
    EXPECT_EQ(item.cell(ItemColumn::AudioChannels), "2");
    EXPECT_TRUE(dialogs.entries().isEmpty());
    EXPECT_EQ(saves, 1);
}

TEST_F(AddFilesRunTest, DuplicatesAreAskedOneByOne) {
    const QString a = file("a.avi"), b = file("b.avi"), c = file("c.avi");
    // The first run adds a and b. The second run then asks about a and b in that order: No skips
    // a, Yes adds b again, and c needs no question, so the model holds a, b, b, c.
    run({a, b}, fake);
    dialogs.answerMessage(DialogAnswer::No);   // a again: skipped
    dialogs.answerMessage(DialogAnswer::Yes);  // b again: added anyway
    EXPECT_EQ(run({a, b, c}, fake), 2);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{DuplicateFileQuestion(a), DuplicateFileQuestion(b)}));
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(DuplicateFileQuestion(a), "The file: '" + a + "' is already exists.\n\nAdd it anyway?");
    EXPECT_EQ(model.itemCount(), 4);
    EXPECT_EQ(model.cell(3, ItemColumn::Source), c);

    dialogs.clear();
    dialogs.answerMessage(DialogAnswer::Cancel);  // Cancel ends the run; nothing after it is added
    // Cancel answers the question about c, so d is never reached. saves is 3 after three runs, the
    // last of which added nothing, so each run saved once.
    EXPECT_EQ(run({c, file("d.avi")}, fake), 0);
    EXPECT_EQ(model.itemCount(), 4);
    EXPECT_EQ(saves, 3);
}

TEST_F(AddFilesRunTest, UnsupportedOrUnreadableFilesAreAskedAbout) {
    const QString text = file("notes.TXT"), broken = file("broken.avi"), mov = file("clip.MOV");
    // The text file is refused on its extension without being examined; broken.avi is refused
    // after its examination. Both are asked with the same question text.
    dialogs.answerMessage(DialogAnswer::Ok);       // skip the text file
    dialogs.answerMessage(DialogAnswer::Ok);       // skip the unreadable one
    EXPECT_EQ(run({text, broken, mov}, fake), 1);  // upper-case MOV passes the format test
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{UnsupportedFileQuestion(text), UnsupportedFileQuestion(broken)}));
    EXPECT_EQ(UnsupportedFileQuestion(text), "Cannot add: \n" + text + "\n\nFormat is not supported.");
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::OkCancel);
    EXPECT_FALSE(fake.examined.contains(text));

    dialogs.clear();
    dialogs.answerMessage(DialogAnswer::Cancel);
    // Cancel on the unreadable file ends the run, so e.avi is not added.
    EXPECT_EQ(run({broken, file("e.avi")}, fake), 0);
}

TEST_F(AddFilesRunTest, TodaysFormatsAreAdded) {
    dialogs.clear();
    // No answers are queued and no message appears: all four formats pass the format test.
    EXPECT_EQ(run({file("web.webm"), file("song.FLAC"), file("cam.MTS"), file("voice.opus")}, fake), 4);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(AddFilesRunTest, CancelWhileAFileIsExaminedKeepsWhatWasAdded) {
    QStringList files;
    for (int i = 1; i <= 10; ++i) files << file(QString("f%1.avi").arg(i));
    AddFilesRun add(model, dialogs, fake, {}, [this] { ++saves; });
    QSignalSpy done(&add, &AddFilesRun::finished);
    QSignalSpy progress(&add, &AddFilesRun::progressValue);
    // Runs on the worker during the third examination; that file is still added, no fourth is
    // examined, the run saves once, and the last progress value is 3.
    fake.whileExamining = [&](const QString& path) {
        if (path.endsWith("f3.avi")) add.cancel();  // pressed while the third file is examined
    };
    add.start(files);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(done.first().first().toInt(), 3);
    EXPECT_EQ(model.itemCount(), 3);
    EXPECT_EQ(fake.examined.size(), 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(progress.last().first().toInt(), 3);
}

// The real converter tells video files from sound-only files.
TEST_F(AddFilesRunTest, TheConverterDescribesRealMedia) {
    const QString video = dir.path() + "/v.avi", sound = dir.path() + "/s.wav";
    // Needs ffmpeg to be runnable: a 1 s 160x120 mpeg4 AVI with a sine track, and a 1 s mono WAV.
    // When ffmpeg cannot run, the exit-code checks below fail.
    const int rc1 = QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:d=1",
                                                 "-f", "lavfi", "-i", "sine=d=1", "-shortest", "-c:v", "mpeg4", video});
    const int rc2 = QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=1", "-ac", "1", sound});
    ASSERT_EQ(rc1, 0);
    ASSERT_EQ(rc2, 0);
    ConverterMediaExaminer examiner;
    EXPECT_EQ(run({video, sound}, examiner), 2);
    EXPECT_EQ(model.kindIcon(0), kIconVideo);
    EXPECT_EQ(model.cell(0, ItemColumn::VideoResolution), "160x120");
    EXPECT_EQ(model.cell(0, ItemColumn::Time), "0:00:01");
    EXPECT_EQ(model.kindIcon(1), kIconSoundOnly);
    // A sound-only file leaves the video fields empty in the summary, and its single channel ends
    // the text with "MONO".
    EXPECT_TRUE(model.cell(1, ItemColumn::FileInfo).startsWith("Video: , , \r\nAudio: "));
    EXPECT_TRUE(model.cell(1, ItemColumn::FileInfo).endsWith("MONO"));
}

}  // namespace
}  // namespace quorvex
