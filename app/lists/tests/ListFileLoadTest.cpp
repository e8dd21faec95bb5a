#include "app/lists/ListFileLoad.h"

#include "app/common/FileSizeText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

QByteArray Record(int i, const QByteArray& extra = {}) {
    return "<ITEM><Inc>1</Inc><Type>1</Type><Item Name>clip" + QByteArray::number(i) + "\xc3\xa9.avi</Item Name>" +
           "<Time>0:00:0" + QByteArray::number(i % 10) + "</Time><Source>/m/clip" + QByteArray::number(i) +
           ".avi</Source>" + extra + "</ITEM>";
}

// Records with what a reader can get wrong at a cut: text before the first tag, pieces too short
// to be records, lone line ends, several-byte characters, a record without its end.
QByteArray Fixture() {
    QByteArray bytes = "junk before\r\n";
    for (int i = 0; i < 60; ++i) {
        bytes += Record(i, i % 7 == 0 ? QByteArray("<Info>line\rline\nline</Info>") : QByteArray());
        if (i % 11 == 0) bytes += "<ITEM>ab<ITEM>abc\r\n";
    }
    return bytes + "<ITEM><Item Name>cut\r\n";
}

// Read in two steps with the beginning cut anywhere, the items are those of one whole read.
TEST(ListFileLoadTest, TwoStepsGiveTheItemsOfOneRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("l.flst");
    const QByteArray bytes = Fixture();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const std::vector<ItemRow> whole = ParseListFileBytes(bytes);
    ASSERT_GT(whole.size(), 60u);
    for (qint64 cut = 1; cut <= bytes.size() + 1; cut += 29) {
        ListFileLoad load(path);
        std::vector<ItemRow> rows = load.readBeginning(cut);
        EXPECT_EQ(load.complete(), cut >= bytes.size()) << cut;
        EXPECT_LE(rows.size(), whole.size());
        const std::vector<ItemRow> rest = load.readRest();
        rows.insert(rows.end(), rest.begin(), rest.end());
        EXPECT_TRUE(load.complete());
        EXPECT_EQ(load.problem(), "");
        ASSERT_EQ(rows.size(), whole.size()) << cut;
        EXPECT_TRUE(rows == whole) << cut;
    }
}

// A file larger than the limit gives the items of its beginning and says why it is not whole,
// whether the limit is met in the first step or the second.
TEST(ListFileLoadTest, AFileOverTheLimitSaysSoAfterTheStepThatMeetsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("l.flst");
    QByteArray bytes;
    for (int i = 0; i < 40; ++i) bytes += Record(i);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes + "\r\n");
    file.close();
    const qint64 limit = bytes.size() / 2;
    const QString problem = "it is larger than " + FormatFileSize(quint64(limit)) + " and only its beginning was read";
    const size_t expected = ParseListFileBytes(bytes.left(limit)).size();
    for (qint64 first : {qint64(200), limit, limit * 2}) {
        ListFileLoad load(path, limit);
        std::vector<ItemRow> rows = load.readBeginning(first);
        EXPECT_EQ(load.problem(), first >= limit ? problem : QString()) << first;
        const std::vector<ItemRow> rest = load.readRest();
        EXPECT_EQ(load.problem(), problem) << first;
        EXPECT_EQ(rows.size() + rest.size(), expected) << first;
    }
}

}  // namespace
}  // namespace quorvex
