// Tool runs started from the main window as the program builds them, while the user goes on
// working: the audio CD run burns the list it was started on whatever happens to the lists
// meanwhile, and closing the program during a burn asks first and never leaves a process
// without its window.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "testing/Eventually.h"

#include <QProcess>
#include <QPushButton>

namespace quorvex {
namespace {

// The number of tracks a CUE sheet lists.
int CueTracks(const QString& cuePath) {
    QFile cue(cuePath);
    if (!cue.open(QIODevice::ReadOnly)) return -1;
    return int(cue.readAll().count("TRACK "));
}

class MainWindowRunsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        tavrin::DetachAllDrives();
        writer = std::make_shared<tavrin::VirtualDrive>();
        writer->InsertBlank(false, (mediaDir.path() + "/burned.cue").toStdString());
        tavrin::AttachDrive('V', writer);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        tavrin::DetachAllDrives();
    }

    // A list of short CD-audio WAV files (a tone each), quick to convert.
    QString writeToneList(const QString& listName, const QStringList& names, int seconds = 2) {
        ItemListModel model;
        for (const QString& name : names) {
            const QString path = mediaDir.path() + "/" + name;
            QProcess sox;
            sox.start("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", QString::number(seconds),
                              "sine", QString::number(200 + 100 * model.itemCount())});
            EXPECT_TRUE(sox.waitForFinished(30000) && sox.exitCode() == 0) << name.toStdString();
            ItemRow row;
            row.cell(ItemColumn::File) = name;
            row.cell(ItemColumn::Source) = path;
            row.cell(ItemColumn::Time) = QString("0:00:%1").arg(seconds, 2, 10, QChar('0'));
            row.cell(ItemColumn::RangeAll) = "1";
            row.cell(ItemColumn::Progress) = "Ready.";
            model.appendItem(row);
        }
        const QString path = lists.path() + "/" + listName + ".flst";
        EXPECT_EQ(SaveGridToFile(model, path), "");
        return path;
    }
    void showList(int index) {
        QTreeWidgetItem* node = window->tree()->listAt(index);
        window->tree()->setCurrentItem(node);
        emit window->tree()->nodeClicked(node);
    }
    AudioCdWindow* openAudioCd() {
        window->runCommand("Audio Burner");
        return window->findChild<AudioCdWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QStringList progressCells() const {
        QStringList cells;
        for (const ItemRow& item : window->items().items()) cells << item.cell(ItemColumn::Progress);
        return cells;
    }

    std::shared_ptr<tavrin::VirtualDrive> writer;
};

// Start on list A, then show list B, reorder and remove there: A's items are the ones converted
// and burned, B is untouched, and A's items show the results when A is shown again.
TEST_F(MainWindowRunsTest, AnAudioCdRunBurnsTheListItStartedOnWhateverTheUserDoesMeanwhile) {
    writeToneList("A list", {"a1.wav", "a2.wav"});
    writeToneList("B list", {"b1.wav", "b2.wav", "b3.wav"});
    open();
    showList(0);
    ASSERT_EQ(window->items().itemCount(), 2);
    AudioCdWindow* cd = openAudioCd();
    ASSERT_NE(cd, nullptr);
    QList<bool> ended;
    QObject::connect(cd, &AudioCdWindow::runFinished, [&](bool burned) { ended << burned; });
    cd->startButton()->click();

    showList(1);
    ASSERT_EQ(window->items().itemCount(), 3);
    ASSERT_TRUE(window->items().moveItem(0, 2));
    window->items().removeItem(0);
    ASSERT_EVENTUALLY(!ended.isEmpty(), 120000);

    EXPECT_TRUE(ended.first());
    EXPECT_EQ(CueTracks(QString::fromStdString(writer->WrittenCuePath())), 2);
    // B shows what the user did to it and nothing of the run.
    EXPECT_EQ(progressCells(), (QStringList{"Ready.", "Ready."}));
    EXPECT_EQ(order(), "b3.wav,b1.wav");
    showList(0);
    EXPECT_EQ(order(), "a1.wav,a2.wav");
    EXPECT_EQ(progressCells(), (QStringList{"Done.", "Done."}));
}

// Closing the program during a burn asks with the burn named; "No" keeps everything going, "Yes"
// ends the burn and the program, and nothing of the burn outlives the window.
TEST_F(MainWindowRunsTest, ClosingDuringABurnAsksWithTheBurnNamedAndEndsIt) {
    writeToneList("A list", {"a1.wav", "a2.wav"}, 10);
    open();
    AudioCdWindow* cd = openAudioCd();
    ASSERT_NE(cd, nullptr);
    QPointer<AudioCdWindow> alive(cd);
    int asked = 0;
    QObject::connect(&cd->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (!cd->run().burning() || asked > 0) return;
        ++asked;
        dialogs.answerMessage(DialogAnswer::No);
        window->close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(cd->run().burning());
        dialogs.answerMessage(DialogAnswer::Yes);
        window->close();
        EXPECT_FALSE(window->isVisible());
    });
    cd->startButton()->click();
    ASSERT_EVENTUALLY(asked > 0, 120000);
    const QString question =
        "An audio CD is being burned in 'Video To Audio CD Burner'. Stop the burn and exit '" + AppTitle() + "' ?";
    EXPECT_EQ(dialogs.messageTexts().mid(0, 2), (QStringList{question, question}));
    // The program's end takes the window and its burn with it, without waiting for the disc:
    // the burn stops at its next buffer and its thread is over when the window is.
    window.reset();
    EXPECT_TRUE(alive.isNull());
    EXPECT_LT(writer->CommandCount(0x2A), 2 * 10 * 75);
}

}  // namespace
}  // namespace quorvex
