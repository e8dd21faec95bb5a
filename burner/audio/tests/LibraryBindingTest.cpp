/*
 * Tests cDLL against the system's libsndfile. A library is loaded by file name and an export is
 * called by name with a typed return; an unknown export, or any call on a handle that never
 * loaded, throws cDLLError.
 */
#include <gtest/gtest.h>

#include "burner/audio/cDLL.h"

namespace tavrin::audio {
namespace {

TEST(cDLL, CallsExportsByNameThroughTypedPointers) {
    cDLL sndfile;
    ASSERT_TRUE(sndfile.LoadDLL("libsndfile.so.1"));
    EXPECT_NE(sndfile.ModuleHandle(), nullptr);
    EXPECT_FALSE(sndfile.IsCDECL());
    // sf_version_string takes no arguments, and the next line checks its result as a prefix match.
    const char* version = sndfile.CallFunc<const char*>("sf_version_string");
    EXPECT_EQ(std::string(version).rfind("libsndfile", 0), 0u);
    sndfile.UnloadDLL();
    EXPECT_EQ(sndfile.ModuleHandle(), nullptr);
}

TEST(cDLL, MissingExportRaisesExportMissing) {
    cDLL sndfile;
    ASSERT_TRUE(sndfile.LoadDLL("libsndfile.so.1"));
    try {
        sndfile.CallFunc<int>("sf_no_such_function");
        FAIL() << "no error raised";
    } catch (const cDLLError& e) {
        // A loaded library that lacks the named export gives error number 1.
        EXPECT_EQ(e.Number(), 1);
        EXPECT_STREQ(e.what(), "Export missing!");
    }
}

TEST(cDLL, MissingLibraryIsNotLoaded) {
    cDLL missing;
    EXPECT_FALSE(missing.LoadDLL("libtavrin-no-such-library.so.9"));
    EXPECT_EQ(missing.ModuleHandle(), nullptr);
    // LoadDLL failed above, so the handle is null, and a call by name throws as well.
    EXPECT_THROW(missing.CallFunc<int>("anything"), cDLLError);
}

}  // namespace
}  // namespace tavrin::audio
