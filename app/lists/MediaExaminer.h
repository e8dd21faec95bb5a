#pragma once
// What adding a file needs to know of it: whether the converter can read it, and its media
// properties. Examining runs on a worker thread, so an examiner must not touch widgets.

#include <QString>

namespace quorvex {

struct MediaFacts {
    int result = -1;  // 0: the file can be read
    QString lengthText;
    QString videoCodec;
    QString videoResolution;
    QString videoFps;
    QString videoBitrate;
    QString audioCodec;
    QString audioSample;
    QString audioBitrate;
    int audioChannels = 0;
};

class IMediaExaminer {
public:
    virtual ~IMediaExaminer() = default;
    // Called on a worker thread, one file at a time.
    virtual MediaFacts examine(const QString& path) = 0;
};

// The converter control's file information call, one control per examined file.
class ConverterMediaExaminer : public IMediaExaminer {
public:
    MediaFacts examine(const QString& path) override;
};

}  // namespace quorvex
