/*
 * Checks the path helpers. SafeEntryName turns a name into one that stays inside its folder.
 * WorkingFileName shortens long names so a numeric suffix still fits. IsSameFile and InputAt
 * compare paths by the file they reach, so a link or another spelling matches, while a missing
 * file matches nothing, not even itself.
 */
#include "app/common/PathSafety.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

TEST(SafeEntryName, ANameNeverLeavesItsFolder) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"clip", "clip"}, {"...", "..."},   {"..", "_.."},          {".", "_."},
        {"", "_"},        {".mp4", ".mp4"}, {"../../x", ".._.._x"}, {"/etc/x", "_etc_x"},
    };
    // Each slash becomes '_', and the names that mean the folder itself, its parent or nothing get
    // a leading '_'; other all-dot names such as "..." are kept.
    for (const auto& c : cases) EXPECT_EQ(SafeEntryName(c.name), c.safe) << c.name;
}

// A working file named after a file of 255 bytes still fits, with room for a "-2", its extension
// kept and no character cut in two.
TEST(WorkingFileName, LongNamesAreCutBeforeTheExtensionBetweenCharacters) {
    const QString ascii = QString(251, 'a') + ".mp4.mpeg";
    QString wide;
    while (wide.toUtf8().size() + 2 <= 251) wide += QChar(0xE9);  // é
    const QString emoji = QString(62, QChar(0x4E00)) + QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(20) + ".wav";
    for (const QString& name : {ascii, wide + ".mp3.wav", emoji}) {
        const QString fitted = WorkingFileName(name);
        SCOPED_TRACE(fitted.toStdString());
        // 247 bytes leaves 8 of the 255 free for a suffix; the lower bound shows that the cut
        // removes little more than it needs to.
        EXPECT_LE(fitted.toUtf8().size(), 247);
        EXPECT_GT(fitted.toUtf8().size(), 240);
        EXPECT_EQ(fitted.section('.', -1), name.section('.', -1));
        EXPECT_TRUE(name.startsWith(fitted.left(fitted.lastIndexOf('.'))));
        EXPECT_EQ(QString::fromUtf8(fitted.toUtf8()), fitted);  // whole characters only
    }
    EXPECT_EQ(WorkingFileName("clip.mp4.mpeg"), "clip.mp4.mpeg");
}

TEST(IsSameFile, AnotherSpellingOrALinkIsTheSameFileAndAMissingOneNever) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath("a.avi");
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(a, dir.filePath("link.avi")));
    EXPECT_TRUE(IsSameFile(a, dir.path() + "/./a.avi"));
    EXPECT_TRUE(IsSameFile(dir.filePath("link.avi"), a));
    EXPECT_FALSE(IsSameFile(dir.filePath("missing.avi"), dir.filePath("missing.avi")));
    // InputAt returns the list entry that reaches the same file as the link, in the list's own
    // spelling.
    EXPECT_EQ(InputAt(dir.filePath("link.avi"), {dir.filePath("b.avi"), a}), a);
    EXPECT_EQ(InputAt(dir.filePath("b.avi"), {a}), QString());
}

}  // namespace
}  // namespace quorvex
