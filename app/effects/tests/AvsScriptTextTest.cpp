/*
 * Tests the script text layer: CreateAVS output line by line, which effect counts as the sound
 * track, and reading a written script back. They also cover how the file writer replaces and
 * fails. Expected texts are built with Lines, so each one shows the exact line layout of the
 * script.
 */
#include "app/effects/AvsScriptText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

// Joins with CRLF and no trailing separator, which matches CreateAVS output. The final CRLF
// appears only once WriteAvsScriptFile has written the file.
QString Lines(std::initializer_list<const char*> lines) {
    QStringList all;
    for (const char* l : lines) all << QString::fromUtf8(l);
    return all.join(QStringLiteral("\r\n"));
}

// With no effects the layout is nine lines: a header, one DirectShow line per file, the join with
// "++", a blank, the effects header, a blank, the return header and "return videoclip".
TEST(CreateAVS, TwoFilesAndNoEffectsGiveNineLines) {
    EXPECT_EQ(
        CreateAVS({QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b c.avi")}, {}, false),
        Lines({"#The files:", "File1 = Directshowsource(\"/v/a.mp4\")", "File2 = Directshowsource(\"/v/b c.avi\")",
               "videoclip = File1 ++ File2", "", "#The effects:", "", "#Return the results:", "return videoclip"}));
}

// The WavSource effect becomes an `audio =` line instead of reassigning videoclip, and the return
// dubs it over the picture. The last argument picks AudioDub or AudioDubEx.
TEST(CreateAVS, SoundTrackEffectIsDubbedOverThePicture) {
    const QStringList effects{QStringLiteral("Crop (videoclip, 8, 0, 704, 576)"),
                              QStringLiteral("WavSource (\"/s/dub.wav\")")};
    const QString head = Lines({"#The files:", "File1 = Directshowsource(\"/v/a.mp4\")", "videoclip = File1", "",
                                "#The effects:", "videoclip = Crop (videoclip, 8, 0, 704, 576)",
                                "audio = WavSource (\"/s/dub.wav\")", "", "#Return the results:", ""});
    EXPECT_EQ(CreateAVS({QStringLiteral("/v/a.mp4")}, effects, false), head + "return AudioDub(videoclip, audio)");
    EXPECT_EQ(CreateAVS({QStringLiteral("/v/a.mp4")}, effects, true), head + "return AudioDubEx(videoclip, audio)");
    // The choice only matters with a sound-track effect.
    EXPECT_TRUE(CreateAVS({QStringLiteral("/v/a.mp4")}, {effects.first()}, true).endsWith("\r\nreturn videoclip"));
}

// Only a leading "WavSource" counts: leading spaces are allowed, the case must match, and the name
// inside a subtitle's quoted text does not count.
TEST(IsAudioEffect, OnlyTheNameBeforeTheParenthesisCounts) {
    EXPECT_TRUE(IsAudioEffect(QStringLiteral("WavSource (\"\")")));
    EXPECT_TRUE(IsAudioEffect(QStringLiteral("  WavSource(\"x\")")));
    EXPECT_FALSE(IsAudioEffect(QStringLiteral("Subtitle (videoclip, \"WavSource (\")")));
    EXPECT_FALSE(IsAudioEffect(QStringLiteral("wavsource (\"x\")")));
}

// Reading back gives the file text, which is the script plus one CRLF, the source paths in order,
// and the picture effects in order. The WavSource line is not among the effects read back.
TEST(ReadAvsScript, SavedScriptGivesBackPathsAndPictureEffectsButNotTheSound) {
    const QString script =
        CreateAVS({QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4")},
                  {QStringLiteral("TurnLeft (videoclip)"), QStringLiteral("WavSource (\"/s/d.wav\")"),
                   QStringLiteral("Subtitle (videoclip, \"Hi\", x=10)")},
                  true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.avs"));
    ASSERT_TRUE(WriteAvsScriptFile(script, path));
    AvsScriptContents contents;
    EXPECT_EQ(ReadAvsScriptFile(path, contents), script + "\r\n");
    EXPECT_EQ(contents.videoPaths, QStringList({QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4")}));
    EXPECT_EQ(contents.effects, QStringList({QStringLiteral("TurnLeft (videoclip)"),
                                             QStringLiteral("Subtitle (videoclip, \"Hi\", x=10)")}));
}

// A missing file gives empty text and also clears effects left in `contents` from before.
TEST(ReadAvsScript, MissingFileGivesNothing) {
    AvsScriptContents contents;
    contents.effects << QStringLiteral("stale");
    EXPECT_TRUE(ReadAvsScriptFile(QStringLiteral("/nonexistent/x.avs"), contents).isEmpty());
    EXPECT_TRUE(contents.effects.isEmpty());
}

// The second, shorter write must leave no tail of the first, longer one. A folder that does not
// exist makes the write report false.
TEST(WriteAvsScriptFile, ReplacesTheFileAndReportsAFolderItCannotWriteTo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.avs"));
    ASSERT_TRUE(WriteAvsScriptFile(QStringLiteral("a much longer first script"), path));
    ASSERT_TRUE(WriteAvsScriptFile(QStringLiteral("b"), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("b\r\n"));
    EXPECT_FALSE(WriteAvsScriptFile(QStringLiteral("b"), dir.filePath(QStringLiteral("no/such/folder/e.avs"))));
}

}  // namespace
}  // namespace quorvex
