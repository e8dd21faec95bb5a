/*
 * Builds the effects script as CR LF separated text and reads the same layout back. CreateAVS
 * writes numbered source lines, their join, one line per effect and a return line that dubs in
 * sound only when a WavSource effect is present. ReadAvsScriptLines recovers the source paths and
 * the "videoclip =" effects by matching the fixed text CreateAVS emits, so the two must change
 * together. ReadAvsScriptFile and WriteAvsScriptFile add the file step around that text.
 */
#include "app/effects/AvsScriptText.h"

#include "app/common/TextFiles.h"

#include <QSaveFile>

namespace quorvex {

namespace {
// Used both to join lines when writing and to split them when reading; a file with bare LF line
// ends reads as a single line.
const QString kCrLf = QStringLiteral("\r\n");
}

bool IsAudioEffect(const QString& effectText) {
    const qsizetype open = effectText.indexOf(QLatin1Char('('));
    // With no "(" the whole text is the name, so a bare "WavSource" also counts as audio.
    const QString name = open < 0 ? effectText : effectText.left(open);
    return name.trimmed() == QLatin1String("WavSource");
}

QString CreateAVS(const QStringList& videoPaths, const QStringList& effectTexts, bool audioDubEx) {
    // Example: paths {a, b} give "File1 = Directshowsource("a")", "File2 = Directshowsource("b")"
    // and then "videoclip = File1 ++ File2".
    QStringList lines{QStringLiteral("#The files:")};
    QStringList names;
    for (qsizetype i = 0; i < videoPaths.size(); ++i) {
        const QString name = QStringLiteral("File") + QString::number(i + 1);
        lines << name + QStringLiteral(" = Directshowsource(\"") + videoPaths.at(i) + QStringLiteral("\")");
        names << name;
    }
    lines << QStringLiteral("videoclip = ") + names.join(QStringLiteral(" ++ "));
    lines << QString() << QStringLiteral("#The effects:");
    // Set once any effect is audio, which decides the return line; with several audio effects each
    // reassigns audio and only the last one reaches the return.
    bool dubbed = false;
    for (const QString& effect : effectTexts) {
        const bool audio = IsAudioEffect(effect);
        dubbed = dubbed || audio;
        // The effects are chained in list order, since each video line reassigns videoclip from
        // its own call on videoclip.
        lines << (audio ? QStringLiteral("audio = ") : QStringLiteral("videoclip = ")) + effect;
    }
    lines << QString() << QStringLiteral("#Return the results:");
    if (!dubbed)
        lines << QStringLiteral("return videoclip");
    else if (audioDubEx)
        lines << QStringLiteral("return AudioDubEx(videoclip, audio)");
    else
        lines << QStringLiteral("return AudioDub(videoclip, audio)");
    // No trailing CR LF here; WriteAvsScriptFile adds the last one.
    return lines.join(kCrLf);
}

AvsScriptContents ReadAvsScriptLines(const QStringList& lines) {
    static const QString source = QStringLiteral("Directshowsource(");
    AvsScriptContents contents;
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(source);
        if (at >= 0) {
            // Past the opening quote; the closing quote and ")" end the line.
            const QString rest = line.mid(at + source.size() + 1);
            // Example: a rest of a.avi") is cut by 2 to a.avi; qMax keeps left() from getting a
            // negative count on a short line.
            contents.videoPaths << rest.left(qMax<qsizetype>(0, rest.size() - 2)).trimmed();
        } else if (line.contains(QLatin1String("videoclip =")) && !line.contains(QLatin1String("videoclip = File1"))) {
            contents.effects << line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return contents;
}

QString ReadAvsScriptFile(const QString& path, AvsScriptContents& contents) {
    // Cleared first, so a file that cannot be read leaves contents empty.
    contents = {};
    const QString read = ReadTextFile(path);
    if (read.isEmpty()) return {};
    const QStringList lines = read.split(kCrLf);
    contents = ReadAvsScriptLines(lines);
    return lines.join(kCrLf) + kCrLf;
}

bool WriteAvsScriptFile(const QString& script, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = (script + kCrLf).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // A short write discards the temporary, so the file at path keeps its earlier contents.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace quorvex
