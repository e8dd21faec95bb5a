/*
 * Checks the two command-line readers. StartsHidden accepts only the list holding exactly "-st".
 * InformationRequested gives usage text for the help switches, even after "-st", and a version
 * line for --version, but nothing otherwise.
 */
#include "app/shell/StartupArguments.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(StartsHidden, OnlyTheExactSwitchAlone) {
    EXPECT_TRUE(StartsHidden({"-st"}));
    // Case, extra arguments, surrounding blanks and a double dash each make the switch fail.
    const QStringList others[] = {
        {}, {"-ST"}, {"-St"}, {"-st", "x"}, {"x", "-st"}, {"-st "}, {" -st"}, {"/home/u/film.avi"}, {"--st"}};
    for (const QStringList& args : others) EXPECT_FALSE(StartsHidden(args)) << args.join(' ').toStdString();
}

TEST(InformationRequested, HelpAndVersionAnswerAndNothingElseDoes) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"-st", "--help"}}) {
        const std::optional<QString> text = InformationRequested(args);
        ASSERT_TRUE(text) << args.join(' ').toStdString();
        EXPECT_TRUE(text->startsWith("usage: quorvex [-st]\n"));
        EXPECT_TRUE(text->contains("--version"));
    }
    EXPECT_EQ(InformationRequested({"--version"}), QString("quorvex 1.0.4\n"));
    for (const QStringList& args : {QStringList{}, QStringList{"-st"}, QStringList{"--HELP"}, QStringList{"film.avi"}})
        EXPECT_FALSE(InformationRequested(args)) << args.join(' ').toStdString();
}

}  // namespace
}  // namespace quorvex
