// A long list shows its first items at once and the rest when a worker has read it; whatever the
// user does meanwhile works on the whole list, and no save writes only part of it.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/common/FileSizeText.h"
#include "testing/Eventually.h"

#include <QThreadPool>

namespace quorvex {
namespace {

// More items than the beginning read at once holds.
constexpr int kLongList = 600;

QStringList Names(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << QString::asprintf("n%03d", i);
    return names;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(MainWindowTest, ALongListShowsItsFirstItemsAtOnceAndTheRestWithItsTotal) {
    writeList("Films", Names(kLongList));
    open();
    ASSERT_TRUE(window->listLoading());
    EXPECT_GT(window->items().itemCount(), 20);
    EXPECT_LT(window->items().itemCount(), kLongList);
    EXPECT_EQ(window->grid()->selectedRow(), 0);
    EXPECT_EQ(window->statusPaneText(1), "");
    EXPECT_EQ(window->statusPaneText(2), "");
    ASSERT_EVENTUALLY(!window->listLoading(), 10000);
    EXPECT_EQ(order(), Names(kLongList).join(','));
    EXPECT_EQ(window->statusPaneText(1), "600 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 10:00:00");
    EXPECT_EQ(window->grid()->selectedRow(), 0);
}

// The rest waits for the window's first paint; a window started hidden, never drawn, still gets it.
TEST_F(MainWindowTest, AWindowStartedHiddenStillGetsTheRestOfItsList) {
    writeList("Films", Names(kLongList));
    open();
    window->hide();
    ASSERT_EVENTUALLY(!window->listLoading(), 10000);
    EXPECT_EQ(window->items().itemCount(), kLongList);
    EXPECT_EQ(window->statusPaneText(1), "600 Items.");
}

// A command given while the rest is read waits for it and works on the whole list; the save that
// follows writes every item.
TEST_F(MainWindowTest, ACommandDuringTheLoadWorksOnTheWholeListAndSavesIt) {
    const QStringList names = Names(kLongList);
    const struct {
        const char* command;
        QStringList order;
    } cases[] = {
        // The first item changes places with the last, which only the rest holds.
        {"Move To Last", names.mid(kLongList - 1) + names.mid(1, kLongList - 2) + names.mid(0, 1)},
        {"Move Down", QStringList{names[1], names[0]} + names.mid(2)},
        {"Remove", names.mid(1)},
    };
    for (const auto& c : cases) {
        const QString path = writeList("Films", names);
        open();
        ASSERT_TRUE(window->listLoading()) << c.command;
        window->runCommand(c.command);
        EXPECT_FALSE(window->listLoading()) << c.command;
        EXPECT_EQ(order(), c.order.join(',')) << c.command;
        EXPECT_EQ(storedOrder(path), c.order.join(',')) << c.command;
        EXPECT_EQ(window->statusPaneText(1), QString::number(c.order.size()) + " Items.") << c.command;
        window.reset();
    }
}

// Files added while the rest is read come after all of it.
TEST_F(MainWindowTest, FilesAddedDuringTheLoadComeAfterTheWholeList) {
    const QString path = writeList("Films", Names(kLongList));
    open();
    ASSERT_TRUE(window->listLoading());
    addAndWait({media("added.avi")});
    const QString expected = (Names(kLongList) << "added.avi").join(',');
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(storedOrder(path), expected);
}

// Another list chosen while the rest is read: the rest is dropped, the other list is shown whole
// and neither file is touched; coming back reads the first list again.
TEST_F(MainWindowTest, AListChosenDuringTheLoadDropsTheRest) {
    const QString longPath = writeList("A long", Names(kLongList));
    const QString shortPath = writeList("B short", {"x", "y"});
    const QByteArray longBytes = FileBytes(longPath);
    const QByteArray shortBytes = FileBytes(shortPath);
    open();
    ASSERT_EQ(window->currentListPath(), longPath);
    ASSERT_TRUE(window->listLoading());
    emit window->tree()->nodeClicked(window->tree()->findList(shortPath));
    EXPECT_FALSE(window->listLoading());
    EXPECT_EQ(order(), "x,y");
    // The dropped rest must not land in the list shown now.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(order(), "x,y");
    EXPECT_EQ(window->statusPaneText(1), "2 Items.");
    window->waitForListSaves();
    EXPECT_EQ(FileBytes(longPath), longBytes);
    EXPECT_EQ(FileBytes(shortPath), shortBytes);

    emit window->tree()->nodeClicked(window->tree()->findList(longPath));
    ASSERT_EVENTUALLY(!window->listLoading(), 10000);
    EXPECT_EQ(order(), Names(kLongList).join(','));
}

// A list whose end turns out to be past what is read is shown read-only once that is known; a
// command given before then changes and saves nothing.
TEST_F(MainWindowTest, AListFoundTooLongInItsRestBecomesReadOnlyBeforeAnyCommand) {
    const QString path = writeList("Films", Names(kLongList));
    const QByteArray bytes = FileBytes(path);
    const qint64 limit = bytes.size() / 2;
    MainWindowServices services;
    services.dialogs = &dialogs;
    services.system = &system;
    services.examiner = &examiner;
    services.players = [this](int) { return std::make_unique<FakePreviewPlayer>(playerLog); };
    services.externals = [this] { return std::make_unique<FakeExternalPlayer>(playerLog); };
    services.largestListFile = limit;
    window = std::make_unique<MainWindow>(std::move(services));
    window->show();
    ASSERT_TRUE(window->listLoading());
    EXPECT_FALSE(window->listReadOnly());
    const int first = window->items().itemCount();
    window->runCommand("Remove");
    EXPECT_TRUE(window->listReadOnly());
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{ListReadOnlyMessage(
                  path, "it is larger than " + FormatFileSize(quint64(limit)) + " and only its beginning was read")});
    EXPECT_EQ(window->items().itemCount(), int(ParseListFileBytes(bytes.left(limit)).size()));
    EXPECT_GT(window->items().itemCount(), first);
    EXPECT_EQ(window->items().cell(0, ItemColumn::File), "n000");
    window->runCommand("Move To Last");
    window->waitForListSaves();
    EXPECT_EQ(FileBytes(path), bytes);
}

}  // namespace
}  // namespace quorvex
