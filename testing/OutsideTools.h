#pragma once
// Tests that check our output with an outside program (a disc image reader, a message bus)
// need that program installed. On a developer's machine a missing one skips the test and says
// which; under CI (CI set, as CI services do) it fails the run, because scripts/install-deps.sh
// installs every such program and a silent skip there would hide the check for good.
//
//   TEST(Images, BchunkReadsThem) {
//       REQUIRE_OUTSIDE_TOOL("bchunk");
//       ...

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace outside_tools {

// True when `name` is an executable file in one of PATH's folders.
inline bool Installed(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const auto colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (folder.empty()) folder = ".";
        if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

// CI services set CI (to "true"); "false" or "0" turn it off again.
inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    if (!ci || !*ci) return false;
    const std::string_view value(ci);
    return value != "false" && value != "0";
}

}  // namespace outside_tools

// Returns from the test: skipped, or under CI failed, when `name` is not installed.
#define REQUIRE_OUTSIDE_TOOL(name)                                                         \
    do {                                                                                   \
        if (::outside_tools::Installed(name)) break;                                       \
        if (::outside_tools::UnderCi())                                                    \
            FAIL() << (name)                                                               \
                   << " is not installed; under CI every outside tool the tests use must " \
                      "be (scripts/install-deps.sh installs it)";                          \
        GTEST_SKIP() << (name) << " is not installed, so this check cannot run here";      \
    } while (false)
