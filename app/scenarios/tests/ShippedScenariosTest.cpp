// The scenarios installed with the program are files like any the user saves: they must read
// back cleanly, hold only list entries the converter knows, and cover every output format.
#include "app/scenarios/ScenarioFile.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"

#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

namespace quorvex {
namespace {

// Checks the scenario files installed in the folder named at build time by
// QUORVEX_SHIPPED_SCENARIOS_DIR. The first test parses each .xml file there and requires a value
// for every field. It checks list values against the known entries and other values as numbers,
// and requires that writing those values back gives the same bytes. The second test requires four
// named scenarios and every destination format, and checks that the joining bridge scenario fixes
// each stream property.
QDir ShippedFolder() { return QDir(QStringLiteral(QUORVEX_SHIPPED_SCENARIOS_DIR)); }

TEST(ShippedScenarios, EveryFileIsAValidScenarioInTheProgramsOwnLayout) {
    const QStringList files = ShippedFolder().entryList({"*.xml"}, QDir::Files);
    // Without this, a wrong or empty folder would pass both loops by running them zero times.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile in(ShippedFolder().filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const ScenarioReadResult read = ReadScenarioXml(bytes);
        // ASSERT ends the whole test at the first file that does not parse, so the files after it
        // are not checked in that run.
        ASSERT_TRUE(read.parsed) << ParseFailureMessage(read).toStdString();
        ScenarioValues values;
        for (int i = 0; i < kScenarioFieldCount; ++i) {
            const ScenarioField field = FieldAt(i);
            ASSERT_TRUE(read.fields[i].has_value()) << ElementName(field).toStdString();
            values[i] = *read.fields[i];
            // List values must match an entry exactly, letter case and blanks included, since
            // QStringList::contains compares case-sensitively by default.
            if (FieldInfo(field).kind == FieldKind::List) {
                EXPECT_TRUE(ListEntries(field).contains(values[i]))
                    << ElementName(field).toStdString() << ": " << values[i].toStdString();
            } else {
                // Any field that is not a list must at least read as a decimal number, such as
                // "-1" or "0".
                bool number = false;
                values[i].toDouble(&number);
                EXPECT_TRUE(number) << ElementName(field).toStdString();
            }
        }
        // Byte-for-byte equality means a shipped file that differs only in spacing, element order
        // or encoding from what BuildScenarioXml writes fails.
        EXPECT_EQ(bytes, BuildScenarioXml(values));
    }
}

TEST(ShippedScenarios, RequiredNamesAndEveryOutputFormat) {
    ScriptedDialogs dialogs;
    QSet<QString> formats;
    QStringList names;
    for (const QString& file : ShippedFolder().entryList({"*.xml"}, QDir::Files)) {
        // chopped(4) strips ".xml", so "A General.xml" is listed as "A General".
        names << file.chopped(4);
        formats << ReadScenarioFile(ShippedFolder().filePath(file)).text(ScenarioField::ConvertTo);
    }
    for (const char* name : {"A General", "A Joining Bridge", "Video MPEG - Moving Picture Experts Group",
                             "Video AVI - Audio Video Interleave (DIVX)"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    // Each destination format must be the output of at least one shipped scenario; the set ignores
    // formats shared by several files.
    for (const QString& format : ListEntries(ScenarioField::ConvertTo)) {
        EXPECT_TRUE(formats.contains(format)) << format.toStdString();
    }

    // The joiner concatenates bridged files byte for byte: every stream property must be fixed.
    const ScenarioReadResult bridge = ReadScenarioFile(ShippedFolder().filePath(JoiningBridgeScenario(names) + ".xml"));
    EXPECT_EQ(bridge.text(ScenarioField::ConvertTo), "MPEG - Moving Picture Experts Group");
    for (ScenarioField fixed : {ScenarioField::VideoCodec, ScenarioField::VideoResolution, ScenarioField::VideoFPS,
                                ScenarioField::AudioCodec, ScenarioField::AudioSample, ScenarioField::AudioChannels}) {
        const QString value = bridge.text(fixed);
        // Neither the default entry nor any entry starting with "Same" counts as a fixed value.
        EXPECT_NE(value, "As Default") << ElementName(fixed).toStdString();
        EXPECT_FALSE(value.startsWith("Same")) << ElementName(fixed).toStdString();
    }
}

}  // namespace
}  // namespace quorvex
