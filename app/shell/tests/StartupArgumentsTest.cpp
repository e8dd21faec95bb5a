#include "app/shell/StartupArguments.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(StartsHidden, OnlyTheExactSwitchAlone) {
    EXPECT_TRUE(StartsHidden({"-st"}));
    const QStringList others[] = {{}, {"-ST"}, {"-St"}, {"-st", "x"}, {"x", "-st"},
                                  {"-st "}, {" -st"}, {"/home/u/film.avi"}, {"--st"}};
    for (const QStringList& args : others) EXPECT_FALSE(StartsHidden(args)) << args.join(' ').toStdString();
}

}  // namespace
}  // namespace quorvex
