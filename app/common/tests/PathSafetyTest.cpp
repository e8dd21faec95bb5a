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
    for (const auto& c : cases) EXPECT_EQ(SafeEntryName(c.name), c.safe) << c.name;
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
    EXPECT_EQ(InputAt(dir.filePath("link.avi"), {dir.filePath("b.avi"), a}), a);
    EXPECT_EQ(InputAt(dir.filePath("b.avi"), {a}), QString());
}

}  // namespace
}  // namespace quorvex
