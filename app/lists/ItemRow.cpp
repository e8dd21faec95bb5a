/*
 * Joins the stream details into a "Video: codec, resolution, rate" line and an "Audio: codec,
 * rate, bitrate, channels" line, separated by CR LF; a channel count of 2 gives STEREO and any
 * other count gives MONO.
 */
#include "app/lists/ItemRow.h"

namespace quorvex {

QString BuildItemSummary(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                         const QString& audioCodec, const QString& sampleRate, const QString& audioBitrate,
                         int channels) {
    return QStringLiteral("Video: ") + videoCodec + QStringLiteral(", ") + resolution + QStringLiteral(", ") +
           frameRate + QStringLiteral("\r\nAudio: ") + audioCodec + QStringLiteral(", ") + sampleRate +
           QStringLiteral(", ") + audioBitrate + QStringLiteral(", ") +
           (channels == 2 ? QStringLiteral("STEREO") : QStringLiteral("MONO"));
}

}  // namespace quorvex
