#include "platform/modules/ProgramModule.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

ProgramModuleSearch Search(const char* path, int version) {
    ::setenv("QUORVEX_TEST_MODULE", path, 1);
    return {QStringLiteral("libtest_module.so"), "QUORVEX_TEST_MODULE", QString(), QStringLiteral("the test module"),
            version};
}

// A module is used only when it was built for the program's interface version; a stale one, or
// one from before versions were exported, is refused with a message that says what to do.
TEST(ProgramModule, OnlyAModuleOfTheSameInterfaceVersionIsUsed) {
    const struct {
        const char* path;
        int wanted;
        int found;
    } cases[] = {
        {QUORVEX_MODULE_V2, 2, 2},
        {QUORVEX_MODULE_V2, 3, 2},
        {QUORVEX_MODULE_UNVERSIONED, 1, 0},
    };
    for (const auto& c : cases) {
        const ProgramModuleSearch search = Search(c.path, c.wanted);
        const LoadedProgramModule loaded = LoadProgramModule(search);
        if (c.wanted == c.found) {
            ASSERT_NE(loaded.library, nullptr) << c.path;
            EXPECT_TRUE(loaded.problem.isEmpty());
            EXPECT_NE(loaded.library->resolve("quorvex_stale_entry"), nullptr);
        } else {
            EXPECT_EQ(loaded.library, nullptr) << c.path;
            EXPECT_EQ(loaded.problem, QString("The test module is from another version: reinstall (%1 has interface "
                                              "version %2, this program needs %3).")
                                          .arg(c.path)
                                          .arg(c.found)
                                          .arg(c.wanted));
        }
    }
    ::unsetenv("QUORVEX_TEST_MODULE");
}

}  // namespace
}  // namespace quorvex
