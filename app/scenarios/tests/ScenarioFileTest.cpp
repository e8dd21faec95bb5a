#include "app/scenarios/ScenarioFile.h"
#include "app/scenarios/WorkingScenario.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

using F = ScenarioField;

TEST(ScenarioFile, ExactLayout) {
    ScenarioValues values = WorkingScenario().values();
    values[FieldIndex(F::VideoFPSx)] = "";
    values[FieldIndex(F::Prefix)] = "a&b<c>\"d'";
    const QByteArray xml = BuildScenarioXml(values);
    const QList<QByteArray> lines = xml.split('\n');
    ASSERT_EQ(lines.size(), 2 + 1 + 24 + 1 + 1 + 1);  // the last piece follows the final CR LF
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r");
    EXPECT_EQ(lines[1], "<XML_DIZ_INFO>\r");
    EXPECT_EQ(lines[2], "\t<MASTER_PAD_VERSION_INFO>\r");
    EXPECT_EQ(lines[3], "\t\t<Prefix>a&amp;b&lt;c&gt;\"d'</Prefix>\r");
    EXPECT_EQ(lines[4], "\t\t<ConvertTo>AVI - Audio-Video Interleave</ConvertTo>\r");
    EXPECT_EQ(lines[3 + FieldIndex(F::VideoFPSx)], "\t\t<VideoFPSx />\r");
    EXPECT_EQ(lines[3 + FieldIndex(F::TxtAudioSample)], "\t\t<txtAudioSample>-1</txtAudioSample>\r");
    EXPECT_EQ(lines[27], "\t</MASTER_PAD_VERSION_INFO>\r");
    EXPECT_EQ(lines[28], "</XML_DIZ_INFO>\r");
    EXPECT_EQ(lines[29], "");
}

TEST(ScenarioFile, WrittenTextsReadBack) {
    ScenarioValues values = WorkingScenario().values();
    values[FieldIndex(F::Prefix)] = QString::fromUtf8("x & <y> \"z\" ü\r\nline");
    values[FieldIndex(F::VideoBitrate)] = "";
    values[FieldIndex(F::AudioBitrate)] = "  padded  ";
    const ScenarioReadResult read = ReadScenarioXml(BuildScenarioXml(values));
    ASSERT_TRUE(read.parsed);
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        EXPECT_EQ(read.text(FieldAt(i)), values[i]) << i;
        EXPECT_TRUE(read.fields[i].has_value()) << i;  // the empty element is present
    }
}

TEST(ScenarioFile, ReadsByPathWhateverTheOrderAndSpacing) {
    const ScenarioReadResult read = ReadScenarioXml(QByteArray(
        "<XML_DIZ_INFO><Other><VideoCodec>no</VideoCodec></Other>"
        "<MASTER_PAD_VERSION_INFO>\n  <AudioRate>64 kbps</AudioRate><VideoCodec>Snow</VideoCodec>"
        "<VideoCodec>second</VideoCodec><x><Prefix>deeper</Prefix></x>"
        "</MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>"));
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.text(F::VideoCodec), "Snow");
    EXPECT_EQ(read.text(F::AudioRate), "64 kbps");
    EXPECT_FALSE(read.fields[FieldIndex(F::Prefix)].has_value());
}

TEST(ScenarioFile, AnotherRootGivesNothing) {
    const ScenarioReadResult read = ReadScenarioXml(QByteArray(
        "<ROOT><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec></MASTER_PAD_VERSION_INFO></ROOT>"));
    EXPECT_TRUE(read.parsed);
    EXPECT_FALSE(read.fields[FieldIndex(F::VideoCodec)].has_value());
}

TEST(ScenarioFile, DamagedDocumentsReportTheParserError) {
    for (const QByteArray& bytes :
         {QByteArray(""), QByteArray("not xml at all"), QByteArray("\x00\x01\xff", 3),
          QByteArray("<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec><Audio")}) {
        const ScenarioReadResult read = ReadScenarioXml(bytes);
        EXPECT_FALSE(read.parsed) << bytes.toStdString();
        EXPECT_NE(read.errorCode, 0);
        EXPECT_FALSE(read.errorReason.isEmpty());
        EXPECT_TRUE(ParseFailureMessage(read).startsWith(QString::number(read.errorCode) + "\n"));
    }
    // A truncated file still gives the fields before the damage.
    const ScenarioReadResult cut = ReadScenarioXml(QByteArray(
        "<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec><AudioRate>64 kb"));
    EXPECT_EQ(cut.text(F::VideoCodec), "Snow");
    EXPECT_FALSE(cut.fields[FieldIndex(F::AudioRate)].has_value());

    const ScenarioReadResult missing = ReadScenarioFile("/nonexistent/Scens/x.xml");
    EXPECT_FALSE(missing.parsed);
    EXPECT_EQ(missing.errorCode, kScenarioFileUnreadable);
}

TEST(ScenarioFile, NestedElementsGiveTheirTextAtAnyDepth) {
    // Far deeper than any stack holds one call per level: the reader must not recurse.
    constexpr int kDeep = 200000;
    QByteArray deep = "<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><Prefix>";
    deep += QByteArray("<a>x").repeated(kDeep) + QByteArray("</a>").repeated(kDeep);
    deep += "</Prefix><VideoCodec>Snow</VideoCodec></MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>";
    const struct {
        const char* what;
        QByteArray fieldXml;
        QString prefix;
    } cases[] = {
        {"one level", "<Prefix>Sn<b>o</b>w &amp; more</Prefix>", "Snow & more"},
        {"empty children", "<Prefix>a<b/><c></c>b</Prefix>", "ab"},
    };
    for (const auto& c : cases) {
        const ScenarioReadResult read = ReadScenarioXml(
            "<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO>" + c.fieldXml +
            "<VideoCodec>Snow</VideoCodec></MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>");
        EXPECT_TRUE(read.parsed) << c.what;
        EXPECT_EQ(read.text(F::Prefix), c.prefix) << c.what;
        EXPECT_EQ(read.text(F::VideoCodec), "Snow") << c.what;
    }
    const ScenarioReadResult read = ReadScenarioXml(deep);
    EXPECT_TRUE(read.parsed);
    EXPECT_EQ(read.text(F::Prefix), QString(kDeep, QLatin1Char('x')));
    EXPECT_EQ(read.text(F::VideoCodec), "Snow");

    // Cut inside the nesting: a parse failure, the fields before it kept.
    const ScenarioReadResult cut = ReadScenarioXml(deep.left(deep.size() / 2));
    EXPECT_FALSE(cut.parsed);
}

TEST(ScenarioFile, HugeFileIsReadOnlyAtItsBeginning) {
    QTemporaryDir temp;
    QFile file(temp.filePath("huge.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec><Prefix>");
    file.resize(4LL * 1024 * 1024 * 1024);  // sparse: 4 GB of zeros after the start
    file.close();
    const ScenarioReadResult read = ReadScenarioFile(file.fileName());
    EXPECT_FALSE(read.parsed);
    EXPECT_EQ(read.text(F::VideoCodec), "Snow");
}

TEST(ScenarioFile, EntityExpansionIsBounded) {
    // A "billion laughs" document must fail quickly instead of eating memory.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE XML_DIZ_INFO [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c) {
        const char prev = static_cast<char>(c - 1);
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + prev + ";";
        for (int i = 0; i < 9; ++i) bomb += QByteArray("&") + prev + ";";
        bomb += "\">";
    }
    bomb += "]><XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><Prefix>&j;</Prefix>"
            "</MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>";
    const ScenarioReadResult read = ReadScenarioXml(bomb);
    EXPECT_FALSE(read.parsed);
    EXPECT_LT(read.text(F::Prefix).size(), 1000000);
}

}  // namespace
}  // namespace quorvex
