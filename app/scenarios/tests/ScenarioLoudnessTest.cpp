// The loudness option in scenario files: written only when on, read back as stored, and absent
// or damaged elements give a usable choice.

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

// With the option off, the writer must produce the same bytes as a call without a loudness choice,
// and the file must not mention Loudness anywhere. With the option on, the two elements come last
// in the block, and a target of -23.5 is written as "-23.5". Reading that file back gives the same
// choice and leaves every field as it was.
TEST(ScenarioLoudness, OffWritesTheOldFileAndOnAddsTwoElements) {
    const ScenarioValues values = WorkingScenario().values();
    const QByteArray plain = BuildScenarioXml(values);
    EXPECT_EQ(BuildScenarioXml(values, LoudnessChoice{false, -23}), plain);
    EXPECT_FALSE(plain.contains("Loudness"));

    const QByteArray on = BuildScenarioXml(values, LoudnessChoice{true, -23.5});
    EXPECT_TRUE(
        on.contains("\t\t<Loudness>1</Loudness>\r\n\t\t<LoudnessTarget>-23.5</LoudnessTarget>\r\n"
                    "\t</MASTER_PAD_VERSION_INFO>"));
    const ScenarioReadResult read = ReadScenarioXml(on);
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.loudnessChoice(), (LoudnessChoice{true, -23.5}));
    for (int i = 0; i < kScenarioFieldCount; ++i) EXPECT_EQ(read.text(FieldAt(i)), values[i]);
}

// Without Loudness the option is off. A missing target, an unreadable one ("loud") or an
// out-of-range one (-99) falls back to the format's usual target: -16 for MP4 and AVI, -14 for
// MP3. A stored target is kept even when the option is off. Spaces around it are ignored, and the
// order of the two elements does not matter.
TEST(ScenarioLoudness, StoredTextsAndDefaults) {
    struct Case {
        const char* extra;   // elements added to the block
        const char* format;  // ConvertTo
        LoudnessChoice expected;
    };
    const Case cases[] = {
        {"", "MP4 - MPEG4 Container", {false, -16}},  // older file: off
        {"", "MP3 - MPEG-1 Audio Layer 3", {false, -14}},
        {"<Loudness>1</Loudness>", "MP3 - MPEG-1 Audio Layer 3", {true, -14}},  // no target
        {"<Loudness>1</Loudness><LoudnessTarget>loud</LoudnessTarget>", "AVI - Audio-Video Interleave", {true, -16}},
        {"<Loudness>1</Loudness><LoudnessTarget>-99</LoudnessTarget>", "AVI - Audio-Video Interleave", {true, -16}},
        {"<Loudness>0</Loudness><LoudnessTarget>-23</LoudnessTarget>", "AVI - Audio-Video Interleave", {false, -23}},
        {"<LoudnessTarget> -23 </LoudnessTarget><Loudness>1</Loudness>", "AAC - Advanced Audio Coding", {true, -23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        const QByteArray xml = QByteArray("<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><ConvertTo>") + c.format +
                               "</ConvertTo>" + c.extra + "</MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>";
        const ScenarioReadResult read = ReadScenarioXml(xml);
        ASSERT_TRUE(read.parsed);
        EXPECT_EQ(read.loudnessChoice(), c.expected);
    }
}

// Turning the option on from off takes the current format's target, so MP3 gives -14. After
// turning it off and switching to MP4, turning it on again gives -16.
TEST(ScenarioLoudness, TurningOnStartsFromTheFormatsTarget) {
    WorkingScenario w;
    w.chooseEntry(F::ConvertTo, "MP3 - MPEG-1 Audio Layer 3");
    w.setLoudnessOn(true);
    EXPECT_EQ(w.loudness(), (LoudnessChoice{true, -14}));
    w.setLoudness({true, -23});
    w.setLoudnessOn(true);  // already on: the chosen target stays
    EXPECT_EQ(w.loudness().targetLufs, -23);
    w.setLoudnessOn(false);
    w.chooseEntry(F::ConvertTo, "MP4 - MPEG4 Container");
    w.setLoudnessOn(true);
    EXPECT_EQ(w.loudness().targetLufs, -16);
}

// Loading replaces the working choice, so the -5 set beforehand is lost. IsScenarioChanged
// compares the loudness choice too: a new target and turning the option off both count as changes.
TEST(ScenarioLoudness, StoreSavesLoadsAndSeesChanges) {
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    ScenarioStore store(temp.path(), dialogs);
    QDir().mkpath(store.folder());
    WorkingScenario w;
    w.setLoudness({true, -23});
    ScenarioList list;
    store.SaveScenarioAs(list, "broadcast", w);

    WorkingScenario loaded;
    loaded.setLoudness({true, -5});
    ASSERT_TRUE(store.LoadScenario("broadcast", loaded));
    EXPECT_EQ(loaded.loudness(), (LoudnessChoice{true, -23}));
    EXPECT_FALSE(store.IsScenarioChanged("broadcast", loaded));
    loaded.setLoudness({true, -16});
    EXPECT_TRUE(store.IsScenarioChanged("broadcast", loaded));
    loaded.setLoudnessOn(false);
    EXPECT_TRUE(store.IsScenarioChanged("broadcast", loaded));

    // A scenario saved without the option loads as off, whatever the working values held.
    store.SaveScenarioAs(list, "plain", loaded);
    QFile file(store.pathOf("plain"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Loudness"));
    w.setLoudness({true, -14});
    store.LoadScenario("plain", w);
    EXPECT_FALSE(w.loudness().on);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

}  // namespace
}  // namespace quorvex
