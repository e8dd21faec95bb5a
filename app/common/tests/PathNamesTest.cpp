/*
 * Checks the name and path helpers. IsLegalName refuses each character reserved in file names and
 * accepts the empty name. FileNameOfPath and FolderOfPath split after the last '/', so a backslash
 * stays inside the file name. BaseNameOf and ExtensionOf split at the last dot.
 */
#include "app/common/PathNames.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(IsLegalName, RejectsEachReservedCharacter) {
    EXPECT_TRUE(IsLegalName("My list 2"));
    EXPECT_TRUE(IsLegalName(""));
    EXPECT_TRUE(IsLegalName("a.b-c_d (e)"));
    for (const char* bad : {"a?", "a*", "a:b", ">", "<", "a|b", "a\\b", "\"x\"", "a/b"})
        EXPECT_FALSE(IsLegalName(bad)) << bad;
}

TEST(PathNames, SplitPathsAtSlashAndNamesAtTheLastDot) {
    const struct {
        const char* path;
        const char* fileName;
        const char* folder;
    } paths[] = {
        {"/home/u/film.avi", "film.avi", "/home/u/"},
        {"/home/u/", "", "/home/u/"},
        {"film.avi", "film.avi", ""},
        {"/film", "film", "/"},
        {"", "", ""},
        {"C:\\old\\name.avi", "C:\\old\\name.avi", ""},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(FileNameOfPath(p.path), p.fileName) << p.path;
        EXPECT_EQ(FolderOfPath(p.path), p.folder) << p.path;
    }

    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } names[] = {
        {"film.avi", "film", "avi"}, {"a.b.c", "a.b", "c"},         {"noext", "", "noext"},
        {".hidden", "", "hidden"},   {"trailing.", "trailing", ""}, {"", "", ""},
    };
    // A name with no dot counts as all extension with an empty base, and a leading dot also leaves
    // the base empty.
    for (const auto& n : names) {
        EXPECT_EQ(BaseNameOf(n.name), n.base) << n.name;
        EXPECT_EQ(ExtensionOf(n.name), n.extension) << n.name;
    }
}

}  // namespace
}  // namespace quorvex
