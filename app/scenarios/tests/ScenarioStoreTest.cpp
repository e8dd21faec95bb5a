/*
 * Tests ScenarioStore against a temporary folder, with dialog answers queued in ScriptedDialogs.
 * It covers how scenario names are listed and matched, saving and loading, and how stored numbers
 * relate to the presets their lists set off. It also covers partial, broken and unsavable files,
 * the save and erase questions, and the making of the scenario folder. Saving goes through a
 * ScenarioList, which the store fills with names and a selection, and the later checks read that
 * list.
 */
#include "app/scenarios/ScenarioFile.h"
#include "app/scenarios/ScenarioStore.h"

#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

using F = ScenarioField;

class ScenarioStoreTest : public ::testing::Test {
protected:
    // CheckScens is not called in these tests, so SetUp makes the store's folder itself.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        QDir().mkpath(store.folder());
    }

    // The name is appended straight to folder(), which therefore ends with a separator.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(store.folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The throwaway list is only there because SaveScenarioAs needs one to update; these tests
    // care about the written file.
    void Save(const QString& name, const WorkingScenario& w) {
        ScenarioList list;
        store.SaveScenarioAs(list, name, w);
    }

    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    // The store is declared after temp and dialogs, so both exist when the store takes temp.path()
    // and the dialogs.
    ScenarioStore store{temp.path(), dialogs};
};

// Only names ending in a lower-case ".xml" with a non-empty stem are listed. "A General" without
// an extension, "upper.XML", "notes.txt" and ".xml" are skipped. Sorting ignores case, so "a test"
// comes between "A General" and "b".
TEST_F(ScenarioStoreTest, ListsXmlFilesAlphabeticallyAndMatchesNamesExactly) {
    for (const char* file :
         {"b.xml", "A General.xml", "Video AVI.xml", "a test.xml", "A General", "upper.XML", "notes.txt", ".xml"}) {
        WriteFile(file, "");
    }
    EXPECT_EQ(store.names(), (QStringList{"A General", "a test", "b", "Video AVI"}));
    // ScenarioExists takes the bare name and matches it exactly, including case.
    EXPECT_TRUE(store.ScenarioExists("a test"));
    EXPECT_FALSE(store.ScenarioExists("A Test"));
    EXPECT_FALSE(store.ScenarioExists("A General.xml"));

    ScenarioList list;
    // FillScenarioCombo selects by index into the sorted names. selectName on an unknown name
    // returns false and keeps the current selection.
    store.FillScenarioCombo(list, 0);
    EXPECT_EQ(list.selectedName(), "A General");
    store.FillScenarioCombo(list, 2);
    EXPECT_EQ(list.selectedName(), "b");
    EXPECT_FALSE(list.selectName("missing"));
    EXPECT_EQ(list.selectedName(), "b");
}

TEST_F(ScenarioStoreTest, SavedScenarioLoadsBackToTheSameValues) {
    WorkingScenario w;
    w.chooseEntry(F::ConvertTo, "MP4 - MPEG4 Container");
    w.chooseEntry(F::VideoRate, "Avg/Max 400/800 kbps (320x240 Mobile)");
    w.setNumber(F::VideoBitrate, "555");
    w.chooseEntry(F::AudioCodec, "MP4-AAC");
    w.chooseEntry(F::AudioProfile, "AAC_LOW");
    w.setManualResolution(false);
    ScenarioList list;
    // SaveScenarioAs adds the new name to the list and selects it.
    store.SaveScenarioAs(list, "phone", w);
    EXPECT_EQ(list.names, QStringList{"phone"});
    EXPECT_EQ(list.selectedName(), "phone");

    WorkingScenario loaded;
    store.LoadScenario("phone", loaded);
    EXPECT_EQ(loaded.values(), w.values());
    EXPECT_FALSE(store.IsScenarioChanged("phone", loaded));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// Loading applies the stored fields in stored order. Each number therefore overwrites the preset
// that its list entry just filled in: VideoRate "300 kbps" would set 300, but the stored 1234
// follows it.
TEST_F(ScenarioStoreTest, StoredNumbersWinOverThePresetsTheirListsSetOff) {
    WorkingScenario w;
    w.chooseEntry(F::VideoRate, "300 kbps");
    w.setNumber(F::VideoBitrate, "1234");
    w.chooseEntry(F::VideoResolution, "640x480 - FullScreen (PC)");
    w.setNumber(F::ManualResX, "600");
    w.chooseEntry(F::AudioSample, "48 KHz (DVD)");
    w.setNumber(F::TxtAudioSample, "47000");
    w.chooseEntry(F::ConvertTo, "WAV - Waveform Audio Format");
    w.chooseEntry(F::VideoCodec, "Snow");  // stored after ConvertTo, so it stays
    Save("custom", w);

    WorkingScenario loaded;
    store.LoadScenario("custom", loaded);
    EXPECT_EQ(loaded.value(F::VideoBitrate), "1234");
    EXPECT_EQ(loaded.value(F::ManualResX), "600");
    // ManualResY was never typed, so it keeps the 480 that the 640x480 entry filled in.
    EXPECT_EQ(loaded.value(F::ManualResY), "480");
    EXPECT_EQ(loaded.value(F::TxtAudioSample), "47000");
    EXPECT_EQ(loaded.value(F::VideoCodec), "Snow");

    // The editor's list reaction puts the presets back, which then counts as a change.
    loaded.reapplyPresets();
    EXPECT_EQ(loaded.value(F::VideoBitrate), "300");
    EXPECT_TRUE(store.IsScenarioChanged("custom", loaded));
}

// An empty VideoCodec element and the unknown "999 kbps" entry leave the working values in place.
// GetScenarioValue and ReadScenario return the raw stored text instead, and an absent element
// reads as empty.
TEST_F(ScenarioStoreTest, EmptyOrUnknownStoredTextsKeepTheWorkingValue) {
    WriteFile("partial.xml",
              "<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><VideoCodec /><AudioRate>999 kbps</AudioRate>"
              "<VideoBitrate /><AudioChannels>Mono</AudioChannels></MASTER_PAD_VERSION_INFO>"
              "</XML_DIZ_INFO>");
    WorkingScenario w;
    w.chooseEntry(F::VideoCodec, "Snow");
    w.chooseEntry(F::AudioRate, "64 kbps");
    store.LoadScenario("partial", w);
    EXPECT_EQ(w.value(F::VideoCodec), "Snow");
    EXPECT_EQ(w.value(F::AudioRate), "64 kbps");
    EXPECT_EQ(w.value(F::VideoBitrate), "");  // a present number element is taken as it is
    EXPECT_EQ(w.value(F::AudioChannels), "Mono");
    EXPECT_EQ(store.GetScenarioValue(F::AudioRate, "partial"), "999 kbps");
    EXPECT_EQ(store.GetScenarioValue(F::Prefix, "partial"), "");
    const Scenario stored = store.ReadScenario("partial");
    EXPECT_EQ(stored.name, "partial");
    EXPECT_EQ(stored.value(F::AudioRate), "999 kbps");
    EXPECT_EQ(stored.value(F::ConvertTo), "");
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// A file that fails to parse leaves every working value unchanged and shows the parser's message
// once.
TEST_F(ScenarioStoreTest, UnparsableScenarioShowsTheParserErrorOnce) {
    WriteFile("broken.xml", "<XML_DIZ_INFO><MASTER_PAD");
    WorkingScenario w;
    const ScenarioValues before = w.values();
    store.LoadScenario("broken", w);
    EXPECT_EQ(w.values(), before);
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    // The parser's error code, a line break, its reason and where it stopped.
    EXPECT_EQ(dialogs.messageTexts().first().toStdString(), "4\nPremature end of document. (line 1, column 25)");
    dialogs.clear();
    // IsScenarioChanged reads the file again, shows the same message once more and reports the
    // scenario as changed.
    EXPECT_TRUE(store.IsScenarioChanged("broken", w));
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    dialogs.clear();
    store.LoadScenario("", w);  // an empty folder's run: the file of the empty name is missing
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

// SaveScenario asks about the selected scenario, with the question padded by 43 spaces. Cancel
// returns Cancel and writes nothing, so the file still holds "As Default", the first AudioCodec
// entry. Yes writes "MP2".
TEST_F(ScenarioStoreTest, SaveAsksAndCancelWritesNothing) {
    WorkingScenario w;
    Save("mine", w);
    ScenarioList list;
    store.FillScenarioCombo(list, 0);
    w.chooseEntry(F::AudioCodec, "MP2");
    const QString question = "Save current values to the 'mine' scenario?" + QString(43, ' ');
    dialogs.answerMessage(DialogAnswer::Cancel);
    EXPECT_EQ(store.SaveScenario(list, w), DialogAnswer::Cancel);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{question});
    EXPECT_EQ(dialogs.messages().first().buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(store.GetScenarioValue(F::AudioCodec, "mine"), "As Default");
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_EQ(store.SaveScenario(list, w), DialogAnswer::Yes);
    EXPECT_EQ(store.GetScenarioValue(F::AudioCodec, "mine"), "MP2");
}

// Empty names and names containing '/', '?' or ':' are dropped: no file, no list entry and no
// dialog.
TEST_F(ScenarioStoreTest, NamesThatCannotBeFileNamesWriteNothing) {
    WorkingScenario w;
    ScenarioList list;
    for (const char* name : {"", "a/b", "what?", "x:y"}) {
        store.SaveScenarioAs(list, name, w);
        EXPECT_TRUE(list.names.isEmpty()) << name;
    }
    EXPECT_TRUE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(dialogs.entries().isEmpty());  // shows nothing
}

// A folder named "phone.xml" makes the write fail. The store reports the failure once and leaves
// the list with no selection.
TEST_F(ScenarioStoreTest, AWriteTheFolderRefusesIsToldAndTheNameIsNotListed) {
    WorkingScenario w;
    ScenarioList list;
    ASSERT_TRUE(QDir().mkpath(store.folder() + "phone.xml/in the way"));
    store.SaveScenarioAs(list, "phone", w);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith("The scenario 'phone' could not be saved: "));
    EXPECT_EQ(list.selectedName(), "");
}

// "A General" cannot be erased; the message is padded by 11 spaces and the file stays. A No answer
// keeps "old" and its selection. After Yes the file is gone, the list is refilled and the first
// name is selected.
TEST_F(ScenarioStoreTest, EraseAsksAndRefusesTheDefault) {
    WorkingScenario w;
    Save("A General", w);
    Save("old", w);
    ScenarioList list;
    store.FillScenarioCombo(list, 0);

    store.EraseScenario(list);  // "A General" is selected
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Cannot erase default scenario." + QString(11, ' ')});
    EXPECT_TRUE(store.ScenarioExists("A General"));

    dialogs.clear();
    list.selectName("old");
    dialogs.answerMessage(DialogAnswer::No);
    store.EraseScenario(list);
    EXPECT_TRUE(store.ScenarioExists("old"));
    EXPECT_EQ(list.selectedName(), "old");
    dialogs.answerMessage(DialogAnswer::Yes);
    store.EraseScenario(list);
    EXPECT_EQ(dialogs.messageTexts().last(), "Erase the 'old' converting scenario?" + QString(43, ' '));
    EXPECT_FALSE(store.ScenarioExists("old"));
    EXPECT_EQ(list.names, QStringList{"A General"});
    EXPECT_EQ(list.selected, 0);
}

// CheckScens makes the folder and writes a marker "A General" holding only CR LF. The marker has
// no ".xml", so it is not listed as a scenario.
TEST(ScenarioStoreFolder, CheckScensMakesTheFolderWithItsMarker) {
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    ScenarioStore store(temp.path() + "/app", dialogs);
    store.CheckScens();
    QFile marker(store.folder() + "A General");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), "\r\n");
    EXPECT_TRUE(store.names().isEmpty());
    QFile::remove(marker.fileName());
    // With the folder already there, CheckScens does not write the marker again.
    store.CheckScens();  // an existing folder is left alone
    EXPECT_FALSE(QFile::exists(marker.fileName()));
}

// The failure message ends with the system's reason, "Not a directory" for a file standing where
// the folder should be.
TEST(ScenarioStoreFolder, AFolderThatCannotBeMadeIsTold) {
    QTemporaryDir temp;
    QFile blocker(temp.path() + "/app");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedDialogs dialogs;
    ScenarioStore store(temp.path() + "/app", dialogs);  // a file where the folder should be
    store.CheckScens();
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"The scenario folder " + store.folder() + " cannot be made: Not a directory"});
}

// The four names in the loop cannot be erased, while other names such as "AVI small" can.
// JoiningBridgeScenario returns "A Joining Bridge" only when that exact name is listed, so "x
// Joining Bridge" does not count and a list without it gives an empty name.
TEST(ScenarioRoles, EraseRuleAndBridge) {
    for (const char* name : {"A General", "A Joining Bridge", "Video MPEG - Moving Picture Experts Group",
                             "Video AVI - Audio Video Interleave (DIVX)"}) {
        EXPECT_FALSE(IsScenarioErasable(name)) << name;
    }
    EXPECT_TRUE(IsScenarioErasable("a test"));
    EXPECT_TRUE(IsScenarioErasable("AVI small"));
    EXPECT_EQ(JoiningBridgeScenario({"A General", "A Joining Bridge", "x Joining Bridge"}), "A Joining Bridge");
    EXPECT_EQ(JoiningBridgeScenario({"A General"}), "");
}

}  // namespace
}  // namespace quorvex
