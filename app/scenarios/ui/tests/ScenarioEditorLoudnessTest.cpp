// The editor's even-loudness row: it shows the loaded scenario's choice, turning it on starts
// from the format's target, and saving writes what it shows.

#include "app/scenarios/WorkingScenario.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "testing/QtApplication.h"
#include "app/scenarios/ui/tests/ScenarioFolderFixture.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(ScenarioEditorLoudness, ShowsTurnsOnAndSaves) {
    testing::EnsureApplication();
    testing::ScenarioFolder scens;
    ScriptedDialogs dialogs;
    WorkingScenario working;
    ScenarioList mainList;
    ScenarioEditorWindow editor(working, scens.folder(), mainList, dialogs, nullptr);
    editor.openModeless(0);
    auto* check = editor.findChild<QCheckBox*>("chkLoudness");
    auto* target = editor.findChild<QDoubleSpinBox*>("numLoudnessTarget");
    ASSERT_NE(check, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(check->text(), "Normalize loudness (EBU R 128)");
    EXPECT_FALSE(check->isChecked());  // shipped scenarios have no loudness elements
    EXPECT_FALSE(target->isEnabled());

    auto* format = editor.findChild<QComboBox*>("cboConvertTo");
    format->setCurrentIndex(format->findText("MP3 - MPEG-1 Audio Layer 3"));
    check->click();
    EXPECT_TRUE(working.loudness().on);
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(target->value(), -14);
    target->setValue(-23);
    EXPECT_EQ(working.loudness(), (LoudnessChoice{true, -23}));

    dialogs.answerMessage(DialogAnswer::Yes);
    editor.findChild<QAction*>("SaveScenario")->trigger();
    EXPECT_TRUE(
        scens.bytesOf("A General").contains("<Loudness>1</Loudness>\r\n\t\t<LoudnessTarget>-23</LoudnessTarget>"));

    // Another scenario without the option shows it off again.
    editor.findChild<QComboBox*>("cboScens")->setCurrentIndex(2);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(working.loudness().on);
}

}  // namespace
}  // namespace quorvex
