#pragma once
// The error codes the converter reports with ConvertError, and the start of their texts.
// The texts go on with the details of the case (file, codec, format, FFmpeg's reason).
//
// Code 6 is never used: the tools ignore it (and any text holding "Audio encoding failed"),
// so no real failure may be reported that way.

namespace quorvex {

enum class ConverterError : int {
    None = 0,
    SourceUnreadable = 1,       // "Cannot open the source file: <path> (<reason>)"
    NoOutputFile = 2,           // "No output file name was set."
    UnknownFormat = 3,          // "Unknown output format number <n>."
    VideoCodecUnavailable = 4,  // "The video codec \"<entry>\" cannot be written to the <code> format: <why>"
    AudioCodecUnavailable = 5,  // "The audio codec \"<entry>\" cannot be written to the <code> format: <why>"
    ReservedIgnored = 6,        // never raised
    StreamCopyImpossible = 7,   // "Same Video Codec: ..." / "Same Audio Codec: ..."
    EncoderRejected = 8,        // "The <kind> encoder <name> refused the settings for the <code> format: <reason>"
    OutputUnwritable = 9,       // "Cannot create the output file: <path> (<reason>)"
    ReadFailed = 10,            // "Reading the source failed: <reason>"; also after a source that
                                // ended well short of its stated length, whose output is kept
    WriteFailed = 11,           // "Writing the output failed: <reason>"
    NothingToConvert = 12,      // "Nothing to convert: ..."
    FilterFailed = 13,          // "The <kind> filter could not be set up: <reason>"
    EncodeFailed = 14,          // "The <kind> encoder <name> stopped: <reason>"
    Busy = 15,                  // "A conversion is already running."
    FormatRefused = 16,         // "The <code> format refused the streams (video \"…\", audio \"…\"): <reason>"
};

inline int ErrorCode(ConverterError e) { return static_cast<int>(e); }

}  // namespace quorvex
