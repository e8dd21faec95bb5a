#include "app/common/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace quorvex {
namespace {

class TextFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void writeRaw(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(TextFilesTest, ReadJoinsLinesWithCrLfAndDropsTheLastOne) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"a", "a"},  // "a\r\n" is 3 characters: trimmed
        {"ab\r\n", "ab"},
        {"one\r\ntwo\r\n", "one\r\ntwo"},
        {"one\ntwo", "one\r\ntwo"},  // LF-only files read like CR LF ones
        {"one\rtwo\r", "one\r\ntwo"},
        {"a\r\n\r\n", "a\r\n"},  // an empty last line survives as one CR LF
        {"\r\n", "\r\n"},        // shorter than 3: kept whole
        {"h\xc3\xa9llo", "h\xc3\xa9llo"},
    };
    for (const auto& c : cases) {
        writeRaw("f.txt", c.bytes);
        EXPECT_EQ(ReadTextFile(path("f.txt")), QString::fromUtf8(c.text)) << c.bytes;
    }
    EXPECT_EQ(ReadTextFile(path("missing.txt")), "");
    EXPECT_EQ(ReadTextFile(dir.path()), "");
}

TEST_F(TextFilesTest, WriteReplacesContentAndEndsWithCrLf) {
    writeRaw("f.txt", "old content that is longer");
    EXPECT_EQ(WriteTextFile("one\r\ntwo", path("f.txt")), "");
    EXPECT_EQ(readRaw("f.txt"), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(ReadTextFile(path("f.txt")), "one\r\ntwo");

    EXPECT_EQ(WriteTextFile(QString::fromUtf8("\xc3\xa9"), path("g.txt")), "");
    EXPECT_EQ(readRaw("g.txt"), QByteArray("\xc3\xa9\r\n"));
}

TEST_F(TextFilesTest, FailedWriteIsReportedAndLeavesTheOldContent) {
    // A name so long that the folder takes no temporary file beside it, while the file itself
    // could be opened for writing: the save fails rather than touch the file.
    const QString longName = QString(250, QLatin1Char('n'));
    writeRaw(longName, "old list");
    writeRaw("plain", "a file");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        QString name;
        QByteArray before;  // what the path holds before and after
    } cases[] = {
        {longName, "old list"},
        {"plain/f.txt", "<missing>"},  // a file in the way of the folder
        {"no/such/folder/f.txt", "<missing>"},
        {"folder", "<missing>"},  // a folder in the way of the file
    };
    for (const auto& c : cases) {
        const QString reason = WriteTextFile("new text", path(c.name));
        EXPECT_FALSE(reason.isEmpty()) << c.name.left(20).toStdString();
        EXPECT_EQ(readRaw(c.name), c.before) << c.name.left(20).toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no leftovers
}

TEST_F(TextFilesTest, FileExistsOnlyForFiles) {
    writeRaw("f.txt", "x");
    EXPECT_TRUE(FileExists(path("f.txt")));
    EXPECT_FALSE(FileExists(path("g.txt")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(TextFilesTest, MakeFolderPathCreatesEveryMissingLevel) {
    EXPECT_EQ(MakeFolderPath(path("a/b/c/")), 0);
    EXPECT_TRUE(QDir(path("a/b/c")).exists());
    EXPECT_EQ(MakeFolderPath(path("a/b/c")), 0);  // already there
    EXPECT_EQ(MakeFolderPath(path("a//d")), 0);
    EXPECT_TRUE(QDir(path("a/d")).exists());
}

TEST_F(TextFilesTest, MakeFolderPathReportsTheFailingStep) {
    writeRaw("file", "x");
    EXPECT_EQ(MakeFolderPath(path("file")), ENOTDIR);
    EXPECT_EQ(MakeFolderPath(path("file/sub")), ENOTDIR);
    EXPECT_EQ(MakeFolderPath(""), ENOENT);

    // A step the system refuses to make: its error comes back, and the steps before it stay.
    const QString tooLong(256, 'x');
    EXPECT_EQ(MakeFolderPath(path("made/" + tooLong + "/y")), ENAMETOOLONG);
    EXPECT_TRUE(QDir(path("made")).exists());
}

}  // namespace
}  // namespace quorvex
