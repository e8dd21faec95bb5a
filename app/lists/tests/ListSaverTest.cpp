#include "app/lists/ListSaver.h"

#include "app/lists/ItemListFile.h"
#include "testing/Eventually.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace quorvex {
namespace {

using testing::EnsureCoreApplication;

// `count` items named "<prefix>0", "<prefix>1", …
std::vector<ItemRow> Items(int count, const QString& prefix = QStringLiteral("clip")) {
    std::vector<ItemRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[size_t(i)].cell(ItemColumn::File) = prefix + QString::number(i);
        rows[size_t(i)].cell(ItemColumn::Source) = QStringLiteral("/media/") + prefix + QString::number(i);
    }
    return rows;
}

std::vector<ItemRow> Stored(const QString& path) { return ParseListFileBytes(ReadListFileBytes(path)); }

std::string Names(const std::vector<ItemRow>& rows) {
    QStringList names;
    for (const ItemRow& row : rows) names << row.cell(ItemColumn::File);
    return names.join(',').toStdString();
}

class ListSaverTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCoreApplication(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Saves of two lists, interleaved and each shorter than the one before: a save overtaken by an
// older one would leave more items in the file than the newest save holds.
TEST_F(ListSaverTest, SavesLandInOrderAndTheNewestWins) {
    ListSaver saver;
    for (int count = 40; count >= 1; --count) {
        saver.save(path("a.flst"), Items(count * 50, "a"));
        saver.save(path("b.flst"), Items(count * 50 + 1, "b"));
    }
    saver.save(path("a.flst"), Items(3, "a"));
    saver.waitForPending();
    EXPECT_EQ(Names(Stored(path("a.flst"))), Names(Items(3, "a")));
    EXPECT_EQ(Names(Stored(path("b.flst"))), Names(Items(51, "b")));
}

// The waits of closing the program and of switching lists: what was asked for is on disk when
// the wait returns, even for a list that takes a while to write.
TEST_F(ListSaverTest, WaitingAndGoingFinishEverySave) {
    {
        ListSaver saver;
        saver.save(path("big.flst"), Items(20000));
        saver.waitForPending();
        EXPECT_EQ(Stored(path("big.flst")).size(), 20000u);
        saver.save(path("big.flst"), Items(19999));
    }
    EXPECT_EQ(Stored(path("big.flst")).size(), 19999u);
}

// A folder where the file goes makes the save fail for root too. The failure is told once: at
// the latest by the wait, otherwise by the event loop; the file keeps what it had.
TEST_F(ListSaverTest, AFailedSaveIsToldOnce) {
    ListSaver saver;
    QSignalSpy failed(&saver, &ListSaver::saveFailed);
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.flst"));
    saver.save(path("taken.flst"), Items(2));
    saver.save(path("fine.flst"), Items(2));
    saver.waitForPending();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed[0][0].toString().contains(path("taken.flst"))) << failed[0][0].toString().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(Stored(path("fine.flst")).size(), 2u);

    saver.save(path("taken.flst"), Items(1));
    ASSERT_EVENTUALLY(failed.count() == 2, 20000);  // told without anyone waiting
    saver.waitForPending();
    EXPECT_EQ(failed.count(), 2);
}

}  // namespace
}  // namespace quorvex
