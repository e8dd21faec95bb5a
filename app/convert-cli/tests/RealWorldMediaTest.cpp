// Sources as users have them (uneven time stamps, gaps in the sound, phone clips turned upright)
// through the shipped scenarios, each output counted frame by frame with the ffprobe program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "app/convert-cli/ConvertInfo.h"
#include "app/convert-cli/JoinConversion.h"
#include "app/convert-cli/ScenarioConversion.h"
#include "app/convert-cli/SplitCommand.h"
#include "platform/converter/MediaProbe.h"
#include "platform/converter/tests/ProbeCounts.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex {
namespace {

using testing::ProbeCounts;
using testing::RunFfmpeg;
using testing::StreamCounts;

constexpr const char* kTurnable =
    "-f lavfi -i color=red:size=160x180:rate=25:duration=1,pad=320:180:0:0:blue -c:v libx264 "
    "-f matroska - | ffmpeg -v error -y -i - -c copy -metadata:s:v:0 ";

// Sources made once per test program with the ffmpeg program, by name.
std::string Source(const std::string& name) {
    // 3 s each, 25 fps where there is a picture. The sound's packet times are uneven as in
    // containers written by other programs: every third packet is stamped a little early, so
    // its decoded frame overlaps the one before.
    static const std::map<std::string, std::string> kMake = {
        {"vp8.webm",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=3 -f lavfi -i "
         "sine=frequency=440:sample_rate=48000:duration=3 -c:v libvpx -b:v 200k "
         "-c:a libvorbis -bsf:a 'setts=pts=PTS-if(eq(mod(N\\,3)\\,2)\\,30\\,0)'"},
        {"ms.asf",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=3 -f lavfi -i "
         "sine=frequency=440:sample_rate=8000:duration=3 -c:v msmpeg4 -c:a wmav2 -b:a 32k "
         "-bsf:a 'setts=pts=PTS-if(eq(mod(N\\,3)\\,2)\\,30\\,0)'"},
        {"surround.mkv",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=3 -f lavfi -i "
         "sine=frequency=440:sample_rate=48000:duration=3 -c:v mpeg4 -c:a aac -ac 6 "
         "-bsf:a 'setts=pts=PTS-if(eq(mod(N\\,3)\\,2)\\,15\\,0)'"},
        // 5 s of picture; 3.9 s of sound with a gap of 1.1 s in its times at 2.7 s (packet 58 of
        // 46 ms, times in milliseconds), so that it ends with the picture.
        {"gap.wmv",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=5 -f lavfi -i "
         "sine=frequency=440:sample_rate=44100:duration=3.9 -c:v wmv2 -c:a wmav2 "
         "-bsf:a 'setts=ts=TS+if(gte(N\\,58)\\,1100\\,0)'"},
        // 9.2 s of picture, 9.7 s of sound: in three parts of 3 s the fourth holds the rest.
        {"long.asf",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=9.2 -f lavfi -i "
         "sine=frequency=440:sample_rate=22050:duration=9.7 -c:v msmpeg4 -c:a wmav2 -b:a 32k"},
        // The same lengths as ASF files cut from longer recordings have them: times start at
        // 3 s, the header states the time where the data ends as the length, one key picture
        // at the start and narrow-band sound.
        {"offset.asf",
         "-f lavfi -i testsrc2=size=160x120:rate=15:duration=9.2 -f lavfi -i "
         "sine=frequency=440:sample_rate=8000:duration=9.7 -c:v msmpeg4 -g 250 -c:a wmav2 -b:a 32k "
         "-output_ts_offset 3.1"},
        {"clip.mp4",
         "-f lavfi -i testsrc2=size=160x120:rate=25:duration=3 -f lavfi -i "
         "sine=frequency=440:sample_rate=44100:duration=3 -c:v libx264 -c:a aac"},
        {"link-stereo.ogg", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -ac 2 -c:a libvorbis"},
        {"link-mono.ogg",
         "-f lavfi -i sine=frequency=660:sample_rate=22050:duration=1.5 -c:a libvorbis -output_ts_offset 2.5"},
        {"mute.mp4", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=3 -c:v libx264"},
        // 320x180 stored (red left half, blue right half), shown turned as phones record upright.
        {"turn90.mp4", kTurnable + std::string("rotate=90")},
        {"turn180.mp4", kTurnable + std::string("rotate=180")},
        {"turn270.mp4", kTurnable + std::string("rotate=270")},
    };
    static QTemporaryDir folder;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::string path = folder.path().toStdString() + "/" + name;
    if (!QFile::exists(QString::fromStdString(path))) {
        EXPECT_TRUE(RunFfmpeg(kMake.at(name) + " '" + path + "'")) << name;
    }
    return path;
}

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "convert_media_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class RealWorldMedia : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(app_.isValid());
        ASSERT_TRUE(QDir(app_.path()).mkpath("Scens"));
        const QDir shipped(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/"));
        for (const QString& name : shipped.entryList({"*.xml"})) {
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), app_.path() + "/Scens/" + name));
        }
    }

    // The output's path, empty when the conversion failed.
    std::string Convert(const QString& scenario, const std::string& source) {
        ScenarioJob job;
        job.scenario = scenario;
        job.destination = app_.path() + "/out";
        job.files = {QString::fromStdString(source)};
        job.overwrite = true;
        job.appFolder = app_.path();
        QString outText;
        errText_.clear();
        QTextStream out(&outText);
        QTextStream err(&errText_);
        if (ConvertWithScenario(job, out, err) != 0) return {};
        const QString base = QFileInfo(job.files.first()).completeBaseName();
        const QStringList made = QDir(job.destination).entryList({base + ".*"}, QDir::Files);
        return made.size() == 1 ? (job.destination + "/" + made.first()).toStdString() : std::string();
    }

    int Split(const std::string& source, int parts) {
        ScenarioJob job;
        job.scenario = "A General";
        job.destination = app_.path() + "/out";
        job.files = {QString::fromStdString(source)};
        job.appFolder = app_.path();
        QString outText;
        errText_.clear();
        QTextStream out(&outText);
        QTextStream err(&errText_);
        return SplitWithScenario(job, SplitMode::ByParts, parts, out, err);
    }

    std::string Join(const QStringList& files) {
        JoinJob job;
        job.scenario = "Video MP4 - MPEG4 Container";
        job.namePattern = "joined.[dest_extension]";
        job.destination = app_.path() + "/out";
        job.files = files;
        job.appFolder = app_.path();
        QString outText;
        errText_.clear();
        QTextStream out(&outText);
        QTextStream err(&errText_);
        return JoinWithScenarios(job, out, err) == 0 ? (job.destination + "/joined.mp4").toStdString() : "";
    }

    QTemporaryDir app_;
    QString errText_;
};

struct UnevenCase {
    const char* label;
    const char* source;
    const char* scenario;
    bool picture;
};

class UnevenTimes : public RealWorldMedia, public ::testing::WithParamInterface<UnevenCase> {};

TEST_P(UnevenTimes, OutputTimesComeFromTheSamplesAndTheFrameClock) {
    const UnevenCase& c = GetParam();
    const std::string source = Source(c.source);
    const StreamCounts given = ProbeCounts(source);
    const std::string output = Convert(c.scenario, source);
    ASSERT_FALSE(output.empty()) << errText_.toStdString();
    const StreamCounts made = ProbeCounts(output);
    ASSERT_TRUE(made.readable) << output;
    // The sound runs from the start to where the source's sound ends: the overlaps are a few
    // milliseconds, and the encoders add up to two frames of their own.
    EXPECT_NEAR(made.audioSeconds(), given.audioEnd(), 0.06) << output;
    if (c.picture) {
        EXPECT_EQ(made.videoFrames, given.videoFrames) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UnevenTimes,
    ::testing::Values(UnevenCase{"WebmToGeneral", "vp8.webm", "A General", true},
                      UnevenCase{"WebmToAvi", "vp8.webm", "Video AVI - Audio Video Interleave (DIVX)", true},
                      UnevenCase{"AsfToAvi", "ms.asf", "Video AVI - Audio Video Interleave (DIVX)", true},
                      UnevenCase{"MkvSurroundToGeneral", "surround.mkv", "A General", true},
                      UnevenCase{"MkvSurroundToOgg", "surround.mkv", "Audio OGG - Ogg Vorbis", false}),
    [](const ::testing::TestParamInfo<UnevenCase>& info) { return std::string(info.param.label); });

// Where the source's clock starts (its first packet), which the parts are counted from.
double StartSeconds(const std::string& path) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(input, nullptr);
    const double start = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time / double(AV_TIME_BASE);
    avformat_close_input(&input);
    return start;
}

// Every picture and all the sound of the range, from the range's first instant. Both sources
// last 9.7 s, so three parts of 3 s and a fourth with the rest.
TEST_F(RealWorldMedia, SplitPartsHoldWhatTheSourceHasInTheirRange) {
    for (const auto& [name, fps] : {std::pair{"long.asf", 25}, std::pair{"offset.asf", 15}}) {
        const std::string source = Source(name);
        const StreamCounts given = ProbeCounts(source);
        const double start = StartSeconds(source);
        QDir(app_.path() + "/out").removeRecursively();
        ASSERT_EQ(Split(source, 3), 0) << name << ": " << errText_.toStdString();
        EXPECT_FALSE(QFile::exists(app_.path() + "/out/5.AVI")) << name;
        long frames = 0;
        for (int part = 1; part <= 4; ++part) {
            const std::string path = (app_.path() + "/out/" + QString::number(part) + ".AVI").toStdString();
            const StreamCounts made = ProbeCounts(path);
            ASSERT_TRUE(made.readable) << path;
            const double expected = part < 4 ? 3.0 : given.audioEnd() - start - 9.0;
            EXPECT_NEAR(made.audioSeconds(), expected, 0.08) << name << " " << path;
            EXPECT_LT(made.firstAudio, 0.001) << name << " " << path;
            if (part == 2 || part == 3) {
                EXPECT_EQ(made.videoFrames, 3 * fps) << name << " " << path;
            }
            frames += made.videoFrames;
        }
        // The source's first picture comes a little after its start, so the first part holds
        // one picture fewer; together the parts hold every picture.
        EXPECT_EQ(frames, given.videoFrames) << name;
    }
}

// Ogg files put one after another ("chained", as streaming recorders write them): the second
// link starts its clock again, later than 0, and has another rate and channel count. All of it
// is converted, the links one right after the other as players play them.
TEST_F(RealWorldMedia, AChainedOggIsConvertedWhole) {
    const std::string first = Source("link-stereo.ogg");
    const std::string second = Source("link-mono.ogg");  // its clock starts at 2.5 s
    const QString chained = app_.path() + "/chained.ogg";
    QFile out(chained);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const std::string& link : {first, second}) {
        QFile in(QString::fromStdString(link));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        out.write(in.readAll());
    }
    out.close();
    for (const char* scenario : {"Audio OGG - Ogg Vorbis", "Audio MP3 - MPEG-1 Audio Layer 3",
                                 "Audio WAV - Waveform Audio Format", "A General"}) {
        QDir(app_.path() + "/out").removeRecursively();
        const std::string output = Convert(scenario, chained.toStdString());
        ASSERT_FALSE(output.empty()) << scenario << ": " << errText_.toStdString();
        EXPECT_NEAR(ProbeCounts(output).audioSeconds(), 3.5, 0.1) << output;
    }
}

TEST_F(RealWorldMedia, JoinsAndScriptsKeepEveryPicture) {
    const std::string clip = Source("clip.mp4");
    const std::string joined =
        Join({QString::fromStdString(clip), QString::fromStdString(clip), QString::fromStdString(clip)});
    ASSERT_FALSE(joined.empty()) << errText_.toStdString();
    EXPECT_EQ(ProbeCounts(joined).videoFrames, 225);

    // An effects script joining two clips, converted to MP4.
    const QString script = app_.path() + "/two.avs";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray path = QByteArray::fromStdString(clip);
    file.write("#The files:\r\nFile1 = Directshowsource(\"" + path + "\")\r\nFile2 = Directshowsource(\"" + path +
               "\")\r\nvideoclip = File1 ++ File2\r\n\r\n#Return the results:\r\nreturn videoclip\r\n");
    file.close();
    const std::string output = Convert("Video MP4 - MPEG4 Container", script.toStdString());
    ASSERT_FALSE(output.empty()) << errText_.toStdString();
    EXPECT_EQ(ProbeCounts(output).videoFrames, 150);
}

// A clip without sound between clips with sound keeps the later sound where it belongs.
TEST_F(RealWorldMedia, AJoinedClipWithoutSoundGivesSilenceOfItsLength) {
    const QString clip = QString::fromStdString(Source("clip.mp4"));
    const std::string joined = Join({clip, QString::fromStdString(Source("mute.mp4")), clip});
    ASSERT_FALSE(joined.empty()) << errText_.toStdString();
    const StreamCounts made = ProbeCounts(joined);
    EXPECT_EQ(made.videoFrames, 225);
    EXPECT_NEAR(made.audioSeconds(), 9.0, 0.15);
}

// What is wrong with an effects script reaches the user; a script that is no regular file or
// is far too large is refused without being read.
TEST_F(RealWorldMedia, ScriptProblemsAreShown) {
    const QString folder = app_.path();
    const QString mistaken = folder + "/mistaken.avs";
    QFile file(mistaken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#The files:\r\nFile1 = Directshowsource(\"" + QByteArray::fromStdString(Source("clip.mp4")) +
               "\")\r\nvideoclip = Sparkle (videoclip)\r\nreturn videoclip\r\n");
    file.close();
    const QString fifo = folder + "/pipe.avs";
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = folder + "/huge.avs";
    ASSERT_TRUE(QFile(huge).open(QIODevice::WriteOnly));
    std::filesystem::resize_file(huge.toStdString(), 1024 * 1024 * 1024);  // sparse

    const struct {
        QString path;
        QString why;
    } cases[] = {{mistaken, ": line 3: "}, {fifo, ": not a regular file"}, {huge, "larger than 1 MiB"}};
    for (const auto& c : cases) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        EXPECT_EQ(PrintMediaInfo(c.path, out, err), 1);
        EXPECT_TRUE(errText.contains("not a readable media file (1): effects script " + c.path))
            << errText.toStdString();
        EXPECT_TRUE(errText.contains(c.why)) << errText.toStdString();
        EXPECT_TRUE(Convert("A General", c.path.toStdString()).empty());
        EXPECT_TRUE(errText_.contains("Error opening the source file. effects script")) << errText_.toStdString();
        EXPECT_TRUE(errText_.contains(c.why)) << errText_.toStdString();
        // A split and a join of the script say the same after the general text.
        EXPECT_NE(Split(c.path.toStdString(), 2), 0);
        EXPECT_TRUE(errText_.contains("Error opening the source file.\n\neffects script " + c.path + ": "))
            << errText_.toStdString();
        EXPECT_TRUE(errText_.contains(c.why)) << errText_.toStdString();
        EXPECT_TRUE(Join({c.path, c.path}).empty());
        EXPECT_TRUE(errText_.contains("Error opening the source file.\n\n" + c.path + " (effects script " + c.path))
            << errText_.toStdString();
        EXPECT_TRUE(errText_.contains(c.why)) << errText_.toStdString();
    }
}

struct GapCase {
    const char* label;
    const char* source;
    const char* scenario;
};

class SoundGaps : public RealWorldMedia, public ::testing::WithParamInterface<GapCase> {};

TEST_P(SoundGaps, AreFilledWithSilenceSoSoundAndPictureStayTogether) {
    const GapCase& c = GetParam();
    const std::string source = Source(c.source);
    const StreamCounts given = ProbeCounts(source);
    const std::string output = Convert(c.scenario, source);
    ASSERT_FALSE(output.empty()) << errText_.toStdString();
    const StreamCounts made = ProbeCounts(output);
    ASSERT_TRUE(made.readable) << output;
    EXPECT_NEAR(made.audioSeconds(), given.audioEnd(), 0.08) << output;
}

INSTANTIATE_TEST_SUITE_P(Sources, SoundGaps,
                         // The 5 s picture with its sound that has a gap, and the narrow-band sound, which starts
                         // after the picture.
                         ::testing::Values(GapCase{"WmvToGeneral", "gap.wmv", "A General"},
                                           GapCase{"WmvToAvi", "gap.wmv", "Video AVI - Audio Video Interleave (DIVX)"},
                                           GapCase{"WmvToSwf", "gap.wmv", "Video SWF - Shockwave Flash Multimedia"},
                                           GapCase{"NarrowBandAsfToSwf", "ms.asf",
                                                   "Video SWF - Shockwave Flash Multimedia"}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.label); });

struct TurnCase {
    const char* source;
    const char* shown;  // the size players show
};

class UprightClips : public RealWorldMedia, public ::testing::WithParamInterface<TurnCase> {};

// The picture comes out as players show the source, at the size they show it.
TEST_P(UprightClips, AreTurnedBeforeScaling) {
    const TurnCase& c = GetParam();
    const std::string source = Source(c.source);
    MediaInfo info;
    ASSERT_EQ(ProbeMedia(source, info, nullptr), 0);
    EXPECT_EQ(info.videoResolution, c.shown);

    const std::string shown = testing::TinyPicture(source);
    ASSERT_EQ(shown.size(), 12u);
    for (const char* scenario : {"A General", "Mobile 3GP - 3rd Generation Portables"}) {
        const std::string output = Convert(scenario, source);
        ASSERT_FALSE(output.empty()) << errText_.toStdString();
        if (QString(scenario) == "A General") {
            const StreamCounts made = ProbeCounts(output);
            EXPECT_EQ(std::to_string(made.width) + "x" + std::to_string(made.height), c.shown);
        }
        const std::string picture = testing::TinyPicture(output);
        ASSERT_EQ(picture.size(), 12u) << output;
        for (size_t i = 0; i < picture.size(); ++i) {
            EXPECT_NEAR(static_cast<unsigned char>(picture[i]), static_cast<unsigned char>(shown[i]), 48)
                << scenario << ", byte " << i;
        }
        QDir(app_.path() + "/out").removeRecursively();
    }

    // An effects script over the clip shows it upright too.
    const QString script = app_.path() + "/turned.avs";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#The files:\r\nFile1 = Directshowsource(\"" + QByteArray::fromStdString(source) +
               "\")\r\nvideoclip = File1\r\n\r\n#Return the results:\r\nreturn videoclip\r\n");
    file.close();
    const std::string output = Convert("A General", script.toStdString());
    ASSERT_FALSE(output.empty()) << errText_.toStdString();
    const StreamCounts made = ProbeCounts(output);
    EXPECT_EQ(std::to_string(made.width) + "x" + std::to_string(made.height), c.shown);
    const std::string picture = testing::TinyPicture(output);
    ASSERT_EQ(picture.size(), 12u) << output;
    for (size_t i = 0; i < picture.size(); ++i) {
        EXPECT_NEAR(static_cast<unsigned char>(picture[i]), static_cast<unsigned char>(shown[i]), 48)
            << "script, byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, UprightClips,
                         ::testing::Values(TurnCase{"turn90.mp4", "180x320"}, TurnCase{"turn180.mp4", "320x180"},
                                           TurnCase{"turn270.mp4", "180x320"}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             const std::string name = info.param.source;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace quorvex
