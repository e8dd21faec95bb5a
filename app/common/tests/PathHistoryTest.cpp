#include "app/common/PathHistory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvex {
namespace {

class PathHistoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PathHistory history{dir.path() + "/PathHistory"};

    QByteArray raw() const {
        QFile f(history.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(PathHistoryTest, MissingFileIsCreatedEmpty) {
    PathComboModel combo;
    combo.text = "typed";
    combo.list = {"stale"};
    FillCombInLast(combo, history);
    EXPECT_TRUE(combo.list.isEmpty());
    EXPECT_EQ(combo.text, "typed");  // nothing to select
    EXPECT_EQ(raw(), QByteArray());
}

TEST_F(PathHistoryTest, NewestFirstNoDuplicatesAtMostSixteen) {
    for (int i = 1; i <= 16; ++i) ASSERT_EQ(history.add(QString("/f%1/").arg(i)), "");
    EXPECT_EQ(history.entries().size(), 16);
    EXPECT_EQ(history.entries().first(), "/f16/");

    ASSERT_EQ(history.add("/f5/"), "");  // already listed: moves to the top, the file does not grow
    QStringList e = history.entries();
    EXPECT_EQ(e.size(), 16);
    EXPECT_EQ(e[0], "/f5/");
    EXPECT_EQ(e[1], "/f16/");
    EXPECT_EQ(e.count("/f5/"), 1);
    EXPECT_EQ(e.last(), "/f1/");

    ASSERT_EQ(history.add("/f17/"), "");  // a 17th distinct folder drops the oldest
    e = history.entries();
    EXPECT_EQ(e.size(), 16);
    EXPECT_EQ(e[0], "/f17/");
    EXPECT_FALSE(e.contains("/f1/"));

    ASSERT_EQ(history.add("/F17/"), "");  // comparison is exact
    EXPECT_EQ(history.entries().mid(0, 2), (QStringList{"/F17/", "/f17/"}));
}

TEST_F(PathHistoryTest, ComboRoundTripWithCrLfFile) {
    PathComboModel combo;
    combo.text = "/media/out/";
    EXPECT_EQ(RangeComboLast(combo, history), "");
    combo.text = "";  // an empty text is kept like any other
    EXPECT_EQ(RangeComboLast(combo, history), "");
    EXPECT_EQ(raw(), QByteArray("\r\n/media/out/\r\n"));

    FillCombInLast(combo, history);
    EXPECT_EQ(combo.list, (QStringList{"", "/media/out/"}));
    EXPECT_EQ(combo.text, "");

    QFile f(history.filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/a/\n/b/");  // written elsewhere with LF and no final line end
    f.close();
    FillCombInLast(combo, history);
    EXPECT_EQ(combo.list, (QStringList{"/a/", "/b/"}));
    EXPECT_EQ(combo.text, "/a/");
}

TEST_F(PathHistoryTest, AnUnusableFileGivesNoEntriesAndAWriteSaysWhy) {
    PathHistory inFolder(dir.path());  // a folder where the file should be
    EXPECT_TRUE(inFolder.add("/x/").startsWith("The folder history " + dir.path() + " cannot be written: "));
    EXPECT_TRUE(inFolder.entries().isEmpty());
    PathHistory nowhere(dir.path() + "/no/such/PathHistory");
    EXPECT_TRUE(nowhere.add("/x/").startsWith("The folder history " + nowhere.filePath() + " cannot be written: "));
    EXPECT_TRUE(nowhere.entries().isEmpty());
}

TEST_F(PathHistoryTest, AFifoOrDeviceIsNeverRead) {
    // Reading a FIFO with no writer would wait for ever, a device would never end.
    const QString fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {fifo, QString("/dev/zero")}) {
        PathHistory odd(path);
        EXPECT_TRUE(odd.entries().isEmpty()) << path.toStdString();
        EXPECT_TRUE(odd.add("/x/").endsWith("not a regular file")) << path.toStdString();
    }
}

}  // namespace
}  // namespace quorvex
