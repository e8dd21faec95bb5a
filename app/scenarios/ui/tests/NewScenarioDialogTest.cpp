/*
 * Drives the New Scenario dialog against a temporary Scens folder, with scripted dialogs that
 * record messages instead of showing them. Each test builds a fresh dialog over a store, a list
 * filled from that folder and a working scenario. Names are typed and confirmed through the real
 * name box and buttons, and the list and the written files are checked afterwards.
 */
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/scenarios/ui/NewScenarioDialog.h"
#include "testing/QtApplication.h"
#include "app/scenarios/ui/tests/ScenarioFolderFixture.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quorvex {
namespace {

class NewScenarioDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        store.FillScenarioCombo(list, 0);
        // WAV is chosen so the written file shows that the working scenario's values were saved.
        working.chooseEntry(ScenarioField::ConvertTo, "WAV - Waveform Audio Format");
        created = std::make_unique<NewScenarioDialog>(store, list, working, dialogs, nullptr);
    }

    testing::ScenarioFolder scens;
    ScriptedDialogs dialogs;
    // scens is declared first, so its folder exists before the store is built from it.
    ScenarioStore store{scens.folder(), dialogs};
    WorkingScenario working;
    ScenarioList list;
    std::unique_ptr<NewScenarioDialog> created;
    NewScenarioDialog& dialog() { return *created; }
};

// Enter on an empty box shows no message, but OK on it does. An existing name is refused through
// both OK and Enter, and the list keeps its four names.
TEST_F(NewScenarioDialogTest, RefusesEmptyAndExistingNames) {
    EXPECT_EQ(dialog().windowTitle(), "New Scenrario");
    QTest::keyClick(dialog().nameBox(), Qt::Key_Return);  // Enter on an empty box does nothing
    EXPECT_TRUE(dialogs.messages().isEmpty());

    dialog().okButton()->click();
    QTest::keyClicks(dialog().nameBox(), "A General");
    dialog().okButton()->click();
    QTest::keyClick(dialog().nameBox(), Qt::Key_Return);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Scenario name is empty.", "Scenario name is already exists.",
                                                   "Scenario name is already exists."}));
    EXPECT_NE(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(list.names.size(), 4);
}

// The existence check tells letter case apart: "a general" is accepted beside "A General", becomes
// a fifth entry and is selected.
TEST_F(NewScenarioDialogTest, NameDifferingOnlyInLetterCaseIsSavedAndSelected) {
    QTest::keyClicks(dialog().nameBox(), "a general");
    QTest::keyClick(dialog().nameBox(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(list.selectedName(), "a general");
    EXPECT_EQ(list.names.size(), 5);
    EXPECT_TRUE(scens.bytesOf("a general").contains("<ConvertTo>WAV - Waveform Audio Format</ConvertTo>"));
}

TEST_F(NewScenarioDialogTest, CancelWritesNothing) {
    QTest::keyClicks(dialog().nameBox(), "Unused");
    dialog().cancelButton()->click();
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(scens.pathOf("Unused")));
}

}  // namespace
}  // namespace quorvex
