/*
 * Turns an effects script into a playable video by rendering it with the media engine, and wraps a
 * preview or external player so that scripts reach it as that video. PlayableFile passes other
 * paths through, reuses an existing non-empty rendering whose name is hashed from the script's
 * path, size and change time, and otherwise runs a blocking conversion under a wait cursor. A
 * failure comes back as an empty file with a message, which both wrappers hand to tell_ instead of
 * playing.
 */
#include "platform/player/ScriptPlayback.h"

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/EngineCallbacks.h"
#include "platform/media/MediaEngine.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

#include <atomic>

namespace quorvex {

namespace {

// The rendering of one version of a script: its path, size and time of change name it.
QString RenderingPathOf(const QFileInfo& script) {
    const QByteArray key = (script.absoluteFilePath() + QLatin1Char('|') + QString::number(script.size()) +
                            QLatin1Char('|') + QString::number(script.lastModified().toMSecsSinceEpoch()))
                               .toUtf8();
    // The first 16 hex digits of the SHA-1 form the name, so a change of path, size or
    // modification time gives a new file and an older rendering is not reused.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return QDir::tempPath() + QStringLiteral("/quorvex-preview-") + name + QStringLiteral(".avi");
}

// Restores the cursor however the rendering ends.
struct WaitCursor {
    WaitCursor() {
        // The cursor is only touched when a GUI application exists.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
    }
};

}  // namespace

bool IsEffectsScript(const QString& path) { return path.endsWith(QLatin1String(".avs"), Qt::CaseInsensitive); }

ScriptRendering PlayableFile(const QString& path) {
    if (!IsEffectsScript(path)) return {path, {}};
    const QFileInfo script(path);
    if (!script.isFile()) return {{}, QStringLiteral("The script ") + path + QStringLiteral(" was not found.")};
    const QString rendering = RenderingPathOf(script);
    // A size above 0 counts as a finished earlier rendering; a missing file reads as size 0.
    if (QFileInfo(rendering).size() > 0) return {rendering, {}};

    IMediaEngine* engine = MediaEngine();
    if (!engine)
        return {{}, QStringLiteral("The script cannot be shown: ") + QString::fromStdString(MediaModuleProblem())};
    ConversionSettings settings;
    settings.inputPath = script.absoluteFilePath().toStdString();
    // The engine writes beside the final name and renames when whole, so a rendering that
    // stopped is never taken for a finished one.
    settings.outputPath = rendering.toStdString();
    settings.outputFormatIndex = 1;    // AVI: MPEG-4 pictures and MP3 sound, which both players show
    settings.videoBitrateKbps = 6000;  // a preview close to what the script makes
    std::string failure;
    EngineCallbacks callbacks;
    callbacks.error = [&failure](int, const std::string& text) { failure = text; };
    // Never set, so the conversion always runs to its end.
    const std::atomic<bool> stop{false};
    WaitCursor wait;
    const EngineOutcome outcome = engine->Convert(settings, callbacks, stop, nullptr);
    // A conversion that reports success but wrote no file also fails; without an error text the
    // message says it made no picture.
    if (outcome == EngineOutcome::Failed || !QFileInfo(rendering).isFile())
        return {{},
                QStringLiteral("The script cannot be shown: ") +
                    (failure.empty() ? QStringLiteral("it made no picture.") : QString::fromStdString(failure))};
    return {rendering, {}};
}

void ScriptRenderingPlayer::open(const QString& path) {
    const ScriptRendering playable = PlayableFile(path);
    if (playable.file.isEmpty()) {
        // Closing releases any earlier file, so a failed script does not leave the previous one
        // playable.
        inner_->close();
        if (tell_) tell_(playable.problem);
        return;
    }
    inner_->open(playable.file);
}

void ScriptRenderingExternalPlayer::playExternal(const QString& argument, const QString& title) {
    const QString path = PathOfPlayerArgument(argument);
    if (!IsEffectsScript(path)) {
        inner_->playExternal(argument, title);
        return;
    }
    const ScriptRendering playable = PlayableFile(path);
    if (playable.file.isEmpty()) {
        if (tell_) tell_(playable.problem);
        return;
    }
    // The rendering is quoted again so that a path with blanks stays one argument, and the window
    // is named after the script rather than the rendering.
    inner_->playExternal(QLatin1Char('"') + playable.file + QLatin1Char('"'),
                         title.isEmpty() ? QFileInfo(path).fileName() : title);
}

}  // namespace quorvex
