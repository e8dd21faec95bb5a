/*
 * Opens one file with a converter control and prints what the control learned about the source, or
 * a one-line reason on err. The returned number is the exit status: 0 after the details are
 * printed, 1 when the file is missing or cannot be opened.
 */
#include "app/convert-cli/ConvertInfo.h"

#include "platform/converter/ConverterControl.h"

#include <QFileInfo>

namespace quorvex {

int PrintMediaInfo(const QString& path, QTextStream& out, QTextStream& err, const QString& shown) {
    const QString& name = shown.isEmpty() ? path : shown;
    // Checked before opening, so a missing file gets its own message instead of an opening error
    // code.
    if (!QFileInfo::exists(path)) {
        err << "quorvex-convert: " << name << ": No such file\n";
        return 1;
    }
    ConverterControl control;
    const int result = control.OpenMedia(path);
    if (result != 0) {
        // A broken installation is named as such: the file may be perfectly readable.
        const QString problem = control.OpenMediaProblem();
        // When the failure lies with the module, the problem text is always printed. Otherwise it
        // is added only when it is not empty.
        if (control.OpenFailedForModule())
            err << "quorvex-convert: " << name << ": cannot be read (" << result << "): " << problem << "\n";
        else
            err << "quorvex-convert: " << name << ": not a readable media file (" << result << ")"
                << (problem.isEmpty() ? QString() : ": " + problem) << "\n";
        return 1;
    }
    out << "File: " << name << "\n"
        << "Length: " << control.SourceLengthText() << " (" << control.SourceLengthSeconds() << " s)\n"
        << "Video codec: " << control.SourceVideoCodec() << "\n"
        << "Video resolution: " << control.SourceVideoResolution() << "\n"
        << "Video frame rate: " << control.SourceVideoFps() << "\n"
        << "Video bit rate: " << control.SourceVideoBitrate() << "\n"
        << "Audio codec: " << control.SourceAudioCodec() << "\n"
        << "Audio sample rate: " << control.SourceAudioSample() << "\n"
        << "Audio bit rate: " << control.SourceAudioBitrate() << "\n"
        << "Audio channels: " << control.SourceAudioChannels() << "\n";
    return 0;
}

}  // namespace quorvex
