/*
 * Checks ScriptedDialogs both ways. Queued answers come back first in first out, per kind of
 * dialog, with every request recorded in order. Requests that find nothing queued get the harmless
 * answer and a line in unexpected().
 */
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Five answers are queued for six requests plus a tip: the OK-only message uses none, so the two
// message answers go to the two questions.
TEST(ScriptedDialogs, PlaysAnswersBackInOrderAndRecordsEveryRequest) {
    ScriptedDialogs dialogs;
    dialogs.answerMessage(DialogAnswer::Yes);
    dialogs.answerMessage(DialogAnswer::No);
    dialogs.answerOpenFiles(QStringList{"/m/a.avi", "/m/b.avi"});
    dialogs.answerBrowseFolder("/dest/");
    dialogs.answerColour(255);

    EXPECT_EQ(dialogs.message("Overwrite?", MessageButtons::YesNo), DialogAnswer::Yes);
    EXPECT_EQ(dialogs.message("Done.  "), DialogAnswer::Ok);  // OK only: needs no script
    EXPECT_EQ(dialogs.message("Again?", MessageButtons::YesNoCancel), DialogAnswer::No);
    const OpenFileResult files = dialogs.openFiles({"Add", "Video|*.avi", true, {}});
    EXPECT_FALSE(files.cancelled);
    // With no folder given, the result's folder comes from the first path: "/m/a.avi" gives "/m/".
    EXPECT_EQ(files.folder, "/m/");
    EXPECT_EQ(files.fileNames.size(), 2);
    EXPECT_EQ(dialogs.browseFolder("Select a new directory", "/start/"), "/dest/");
    EXPECT_EQ(dialogs.chooseColour(), 255);
    dialogs.tip("Numbers only.", nullptr);

    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Overwrite?", "Done.  ", "Again?"}));
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNo);
    // Seven entries: three messages, then open files at index 3 (recorded with its title), browse
    // folder, colour and the tip.
    ASSERT_EQ(dialogs.entries().size(), 7);
    EXPECT_EQ(dialogs.entries()[3].kind, ScriptedDialogs::Kind::OpenFiles);
    EXPECT_EQ(dialogs.entries()[3].text, "Add");
    EXPECT_EQ(dialogs.folderRequests()[0].startFolder, "/start/");
    EXPECT_EQ(dialogs.tips(), QStringList{"Numbers only."});
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
    // scriptDone holds because each of the five queued answers was consumed.
    EXPECT_TRUE(dialogs.scriptDone());
}

TEST(ScriptedDialogs, UnscriptedQuestionsAreReportedAndGetTheHarmlessAnswer) {
    ScriptedDialogs dialogs;
    // YesNo has no Cancel, so it gets No; OkCancel gets Cancel.
    EXPECT_EQ(dialogs.message("Create it?", MessageButtons::YesNo), DialogAnswer::No);
    EXPECT_EQ(dialogs.message("Go on?", MessageButtons::OkCancel), DialogAnswer::Cancel);
    EXPECT_TRUE(dialogs.openFiles({"Open", {}, false, {}}).cancelled);
    EXPECT_TRUE(dialogs.saveFile({"Save", {}, {}, {}}).isEmpty());
    EXPECT_TRUE(dialogs.browseFolder("Pick", {}).isEmpty());
    EXPECT_EQ(dialogs.chooseColour(), -1);
    // Each line is the kind of request followed by its text or title; the colour chooser has no
    // text, so its line has none.
    EXPECT_EQ(dialogs.unexpected(), (QStringList{"message: Create it?", "message: Go on?", "open files: Open",
                                                 "save file: Save", "browse folder: Pick", "choose colour"}));

    // An unused answer keeps scriptDone false until clear() drops the queues along with the
    // records.
    dialogs.answerSaveFile("/x");
    EXPECT_FALSE(dialogs.scriptDone());
    dialogs.clear();
    EXPECT_TRUE(dialogs.scriptDone());
    EXPECT_TRUE(dialogs.entries().isEmpty());
}

}  // namespace
}  // namespace quorvex
