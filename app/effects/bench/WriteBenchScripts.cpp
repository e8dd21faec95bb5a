// Writes the three effects scripts that compare_scripts_with_ffmpeg.sh times, with the same
// code the effects window uses, so the benchmark renders exactly what the window writes; and for
// each N given, "join-N.avs", a join of N sources taking CLIP1 and CLIP2 in turn, whose peak
// memory join_memory.sh measures.
//   write_effects_bench_scripts OUT_DIR CLIP1 CLIP2 WAV [N ...]

#include "app/effects/AvsScriptText.h"
#include "app/effects/EffectFields.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// Builds one effect's text the way the dialog would, starting from default EffectFields and
// changing only what `fill` sets, so each script differs from the defaults only where stated. The
// callers pass lambdas that capture nothing, which is what lets them convert to this plain
// function pointer.
QString Effect(quorvex::EffectPage page, void (*fill)(quorvex::EffectFields&)) {
    quorvex::EffectFields fields;
    fields.page = page;
    fill(fields);
    return quorvex::EffectText(fields);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorvex;
    // Four arguments are required: the output folder, the two clips and the WAV file. Exit code 2
    // means wrong usage and 1 means a write failed.
    if (argc < 5) {
        std::fprintf(stderr, "usage: write_effects_bench_scripts OUT_DIR CLIP1 CLIP2 WAV [N ...]\n");
        return 2;
    }
    // The arguments are decoded in the local 8-bit encoding, so non-ASCII paths arrive intact as
    // QString.
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString clip1 = QString::fromLocal8Bit(argv[2]);
    const QString clip2 = QString::fromLocal8Bit(argv[3]);
    const QString wav = QString::fromLocal8Bit(argv[4]);

    // An empty fill keeps the Rotates page's default, which gives "TurnLeft (videoclip)"; the
    // subtitle sets text, position and size and leaves font, colour and frames unset.
    const QString turnSubtitle[] = {
        Effect(EffectPage::Rotates, [](EffectFields&) {}),
        Effect(EffectPage::SubTitle,
               [](EffectFields& f) {
                   f.subtitleText = QStringLiteral("Quorvex");
                   f.subtitleX = QStringLiteral("10");
                   f.subtitleY = QStringLiteral("20");
                   f.subtitleSize = QStringLiteral("24");
               }),
    };
    // The fade keeps its defaults apart from the frame count, giving "FadeIn (videoclip, 50,
    // color=0, fps=24.0)".
    const QString cropFade[] = {
        Effect(EffectPage::Crop,
               [](EffectFields& f) {
                   f.cropWidth = QStringLiteral("640");
                   f.cropHeight = QStringLiteral("360");
               }),
        Effect(EffectPage::Fade, [](EffectFields& f) { f.fadeFrames = QStringLiteral("50"); }),
    };
    // The dub effect is written out by hand in the AudioDub page's form, so CreateAVS treats it as
    // the sound track; `false` makes the return line AudioDub rather than AudioDubEx.
    const struct {
        const char* name;
        QString script;
    } scripts[] = {
        {"join.avs", CreateAVS({clip1, clip2}, {}, false)},
        {"turn-subtitle.avs", CreateAVS({clip1}, {turnSubtitle[0], turnSubtitle[1]}, false)},
        {"crop-fade-dub.avs",
         CreateAVS({clip1}, {cropFade[0], cropFade[1], QStringLiteral("WavSource (\"") + wav + QStringLiteral("\")")},
                   false)},
    };
    for (const auto& s : scripts) {
        if (!WriteAvsScriptFile(s.script, out + QLatin1Char('/') + QLatin1String(s.name))) {
            std::fprintf(stderr, "could not write %s\n", s.name);
            return 1;
        }
    }
    // Each remaining argument is a source count. For example, 5 gives clip1, clip2, clip1, clip2,
    // clip1 and is written as "join-5.avs".
    for (int i = 5; i < argc; ++i) {
        const int count = std::atoi(argv[i]);
        QStringList sources;
        for (int n = 0; n < count; ++n) sources << (n % 2 == 0 ? clip1 : clip2);
        const QString name = QStringLiteral("join-") + QString::number(count) + QStringLiteral(".avs");
        // std::atoi gives 0 for text that is not a number, so such an argument, like any count
        // below 1, fails here. The short-circuit means nothing is written for it, and the whole
        // run stops with exit code 1.
        if (count < 1 || !WriteAvsScriptFile(CreateAVS(sources, {}, false), out + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "could not write a join of %s sources\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
