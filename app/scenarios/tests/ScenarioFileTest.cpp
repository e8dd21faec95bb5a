/*
 * Tests the scenario file writer and reader. Each written file is checked byte for byte: CR LF
 * line ends, tab indentation, escaping and a self-closing tag for an empty value. Reading back
 * gives per-field optional texts, a parsed flag and an error code and reason. The tests cover
 * round trips of awkward texts, reading by element path regardless of order or stray elements, and
 * partial results from damaged input. They also pin the limits against very deep nesting, a huge
 * file and entity expansion.
 */
#include "app/scenarios/ScenarioFile.h"
#include "app/scenarios/WorkingScenario.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

using F = ScenarioField;

// The values are the initial working scenario's values with one empty field and one Prefix full of
// XML special characters.
TEST(ScenarioFile, ExactLayout) {
    ScenarioValues values = WorkingScenario().values();
    values[FieldIndex(F::VideoFPSx)] = "";
    values[FieldIndex(F::Prefix)] = "a&b<c>\"d'";
    const QByteArray xml = BuildScenarioXml(values);
    const QList<QByteArray> lines = xml.split('\n');
    // The split is at LF, so every line still ends in its CR.
    ASSERT_EQ(lines.size(), 2 + 1 + 24 + 1 + 1 + 1);  // the last piece follows the final CR LF
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r");
    EXPECT_EQ(lines[1], "<XML_DIZ_INFO>\r");
    EXPECT_EQ(lines[2], "\t<MASTER_PAD_VERSION_INFO>\r");
    // Prefix is the first field, so it is the first line after the block opening. '&', '<' and '>'
    // are escaped, while quotes and apostrophes are written as they are.
    EXPECT_EQ(lines[3], "\t\t<Prefix>a&amp;b&lt;c&gt;\"d'</Prefix>\r");
    EXPECT_EQ(lines[4], "\t\t<ConvertTo>AVI - Audio-Video Interleave</ConvertTo>\r");
    // An empty value is written as a self-closing tag with a space before the slash. The line
    // index comes from FieldIndex, so it follows the stored field order.
    EXPECT_EQ(lines[3 + FieldIndex(F::VideoFPSx)], "\t\t<VideoFPSx />\r");
    // TxtAudioSample is stored under the element name "txtAudioSample". The initial "-1" of a
    // number field is written as text.
    EXPECT_EQ(lines[3 + FieldIndex(F::TxtAudioSample)], "\t\t<txtAudioSample>-1</txtAudioSample>\r");
    EXPECT_EQ(lines[27], "\t</MASTER_PAD_VERSION_INFO>\r");
    EXPECT_EQ(lines[28], "</XML_DIZ_INFO>\r");
    EXPECT_EQ(lines[29], "");
}

// A whole file as the program writes it, every element spelled out, so that a renamed element
// fails even though the program would read back its own files.
const char* const kFullScenarioFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<XML_DIZ_INFO>\r\n"
    "\t<MASTER_PAD_VERSION_INFO>\r\n"
    "\t\t<Prefix>[file_name]_new</Prefix>\r\n"
    "\t\t<ConvertTo>MP4 - MPEG4 Container</ConvertTo>\r\n"
    "\t\t<VideoCodec>MPEG-4 Simple Profile</VideoCodec>\r\n"
    "\t\t<VideoResolution>320x240 - FullScreen 4:3 (Mobile/PC)</VideoResolution>\r\n"
    "\t\t<ManualRes>1</ManualRes>\r\n"
    "\t\t<ManualResX>352</ManualResX>\r\n"
    "\t\t<ManualResY>288</ManualResY>\r\n"
    "\t\t<VideoRate>700 kbps</VideoRate>\r\n"
    "\t\t<VideoAspect>4:3</VideoAspect>\r\n"
    "\t\t<VideoFPS>25 fps PAL</VideoFPS>\r\n"
    "\t\t<VideoBitrate>701</VideoBitrate>\r\n"
    "\t\t<VideoMinRate>702</VideoMinRate>\r\n"
    "\t\t<VideoMaxRate>703</VideoMaxRate>\r\n"
    "\t\t<VideoBufferSize>704</VideoBufferSize>\r\n"
    "\t\t<VideoQMin>2</VideoQMin>\r\n"
    "\t\t<VideoQMax>31</VideoQMax>\r\n"
    "\t\t<VideoFPSx />\r\n"
    "\t\t<AudioCodec>MP4-AAC</AudioCodec>\r\n"
    "\t\t<AudioRate>128 kbps</AudioRate>\r\n"
    "\t\t<AudioBitrate>129</AudioBitrate>\r\n"
    "\t\t<AudioSample>44.1 KHz (CD)</AudioSample>\r\n"
    "\t\t<txtAudioSample>44100</txtAudioSample>\r\n"
    "\t\t<AudioChannels>Stereo</AudioChannels>\r\n"
    "\t\t<AudioProfile>AAC_LOW</AudioProfile>\r\n"
    "\t</MASTER_PAD_VERSION_INFO>\r\n"
    "</XML_DIZ_INFO>\r\n";

// The fields of that file, in stored order.
const ScenarioValues kFullScenarioValues = {"[file_name]_new",
                                            "MP4 - MPEG4 Container",
                                            "MPEG-4 Simple Profile",
                                            "320x240 - FullScreen 4:3 (Mobile/PC)",
                                            "1",
                                            "352",
                                            "288",
                                            "700 kbps",
                                            "4:3",
                                            "25 fps PAL",
                                            "701",
                                            "702",
                                            "703",
                                            "704",
                                            "2",
                                            "31",
                                            "",
                                            "MP4-AAC",
                                            "128 kbps",
                                            "129",
                                            "44.1 KHz (CD)",
                                            "44100",
                                            "Stereo",
                                            "AAC_LOW"};

// The check runs both ways. Writing the values must give exactly the pinned bytes, and reading the
// pinned bytes must give each value back. The element name in the failure output tells which field
// differs.
TEST(ScenarioFile, WholeFileIsPinned) {
    EXPECT_EQ(BuildScenarioXml(kFullScenarioValues), QByteArray(kFullScenarioFile));
    const ScenarioReadResult read = ReadScenarioXml(QByteArray(kFullScenarioFile));
    ASSERT_TRUE(read.parsed);
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        EXPECT_EQ(read.text(FieldAt(i)), kFullScenarioValues[i]) << ElementName(FieldAt(i)).toStdString();
    }
}

// A CR LF inside a value, non-ASCII text, XML specials and surrounding spaces all come back
// unchanged. The reader neither trims nor normalises line ends.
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

// Only elements directly under XML_DIZ_INFO/MASTER_PAD_VERSION_INFO count. VideoCodec inside Other
// and Prefix inside x are ignored, and of two VideoCodec elements the first one wins. Whitespace
// between elements makes no difference.
TEST(ScenarioFile, ReadsByPathWhateverTheOrderAndSpacing) {
    const ScenarioReadResult read = ReadScenarioXml(
        QByteArray("<XML_DIZ_INFO><Other><VideoCodec>no</VideoCodec></Other>"
                   "<MASTER_PAD_VERSION_INFO>\n  <AudioRate>64 kbps</AudioRate><VideoCodec>Snow</VideoCodec>"
                   "<VideoCodec>second</VideoCodec><x><Prefix>deeper</Prefix></x>"
                   "</MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>"));
    ASSERT_TRUE(read.parsed);
    EXPECT_EQ(read.text(F::VideoCodec), "Snow");
    EXPECT_EQ(read.text(F::AudioRate), "64 kbps");
    EXPECT_FALSE(read.fields[FieldIndex(F::Prefix)].has_value());
}

// A different root is still well-formed XML, so the parse succeeds, but no field is found.
TEST(ScenarioFile, AnotherRootGivesNothing) {
    const ScenarioReadResult read = ReadScenarioXml(
        QByteArray("<ROOT><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec></MASTER_PAD_VERSION_INFO></ROOT>"));
    EXPECT_TRUE(read.parsed);
    EXPECT_FALSE(read.fields[FieldIndex(F::VideoCodec)].has_value());
}

// Empty input, plain text, binary bytes and a cut-off document each fail with a nonzero code and a
// reason. ParseFailureMessage starts with that code and a line break.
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
    const ScenarioReadResult cut = ReadScenarioXml(
        QByteArray("<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><VideoCodec>Snow</VideoCodec><AudioRate>64 kb"));
    EXPECT_EQ(cut.text(F::VideoCodec), "Snow");
    EXPECT_FALSE(cut.fields[FieldIndex(F::AudioRate)].has_value());

    // A file that cannot be opened reports kScenarioFileUnreadable instead of a parser code.
    const ScenarioReadResult missing = ReadScenarioFile("/nonexistent/Scens/x.xml");
    EXPECT_FALSE(missing.parsed);
    EXPECT_EQ(missing.errorCode, kScenarioFileUnreadable);
}

// A field's text is the text of all its descendants joined together, with the markup dropped and
// entities resolved.
TEST(ScenarioFile, NestedElementsGiveTheirTextAtAnyDepth) {
    // Far deeper than any stack holds one call per level: the reader must not recurse.
    constexpr int kDeep = 200000;
    // Each of the 200000 nested <a> elements adds one "x", so Prefix must come back as 200000 x's.
    // VideoCodec, which follows the nesting, must still be read.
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
        const ScenarioReadResult read =
            ReadScenarioXml("<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO>" + c.fieldXml +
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

// The file is resized to 4 GB after a short start with an unclosed Prefix. The read is expected to
// fail while still giving the VideoCodec found before the zeros.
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

// Entity a is 10 characters. Each of b through j refers to the previous one ten times (one
// reference plus nine more in the loop), so &j; would expand to 10 × 10^9 characters.
TEST(ScenarioFile, EntityExpansionIsBounded) {
    // A "billion laughs" document must fail quickly instead of eating memory.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE XML_DIZ_INFO [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c) {
        const char prev = static_cast<char>(c - 1);
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + prev + ";";
        for (int i = 0; i < 9; ++i) bomb += QByteArray("&") + prev + ";";
        bomb += "\">";
    }
    bomb +=
        "]><XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><Prefix>&j;</Prefix>"
        "</MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>";
    // The read must fail, and whatever Prefix text it keeps must stay under a million characters.
    const ScenarioReadResult read = ReadScenarioXml(bomb);
    EXPECT_FALSE(read.parsed);
    EXPECT_LT(read.text(F::Prefix).size(), 1000000);
}

}  // namespace
}  // namespace quorvex
