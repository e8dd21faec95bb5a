/*
 * Holds two fixed tables over the 25 item columns. kColumns is indexed by the column's enum value
 * and gives each column's key, header and width. kFields gives the list file's tag for each column
 * in record order. Lookups by column go straight into kColumns, and lookups by key scan it.
 */
#include "app/lists/ItemColumns.h"

namespace quorvex {

namespace {

// The entries must stay in enum order, because ColumnInfo indexes this array by the column's
// number. The first seven columns are visible. The rest have an empty header and width 0.
constexpr std::array<ItemColumnInfo, kItemColumnCount> kColumns{{
    {"Inc", "Inc", 26},
    {"Type", "Type", 40},
    {"File", "File Name", 120},
    {"Time", "Time", 60},
    {"Size", "Size", 60},
    {"Range", "Range", 120},
    {"Progress", "Progress", 120},
    {"COL_SOURCE", "", 0},
    {"COL_RANGE_ALL", "", 0},
    {"COL_RANGE_START_TIME", "", 0},
    {"COL_RANGE_LENGTH_TIME", "", 0},
    {"COL_RANGE_MB", "", 0},
    {"COL_FILE_INFO", "", 0},
    {"COL_TAG_TITLE", "", 0},
    {"COL_TAG_AUTH", "", 0},
    {"COL_TAG_COMMENT", "", 0},
    {"COL_FILEPROP_VIDEO_CODEC", "", 0},
    {"COL_FILEPROP_VIDEO_RESOLUTION", "", 0},
    {"COL_FILEPROP_VIDEO_FPS", "", 0},
    {"COL_FILEPROP_VIDEO_BITRATE", "", 0},
    {"COL_FILEPROP_VIDEO_AUDIO_CODEC", "", 0},
    {"COL_FILEPROP_VIDEO_AUDIO_SAMPLE", "", 0},
    {"COL_FILEPROP_VIDEO_AUDIO_BITRATE", "", 0},
    {"COL_FILEPROP_VIDEO_AUDIO_CHANNELS", "", 0},
    {"COL_PERCENT", "", 0},
}};

// The record order of the file differs from the column order: Progress comes before Source and
// Range, so the two tables are kept apart.
constexpr std::array<ListFileField, kItemColumnCount> kFields{{
    {"Inc", ItemColumn::Inc},
    {"Type", ItemColumn::Type},
    {"Item Name", ItemColumn::File},
    {"Time", ItemColumn::Time},
    {"Size", ItemColumn::Size},
    {"Progress", ItemColumn::Progress},
    {"Source", ItemColumn::Source},
    {"Range", ItemColumn::Range},
    {"RangeAll", ItemColumn::RangeAll},
    {"RangeStart", ItemColumn::RangeStartTime},
    {"RangeLen", ItemColumn::RangeLengthTime},
    {"RangeMB", ItemColumn::RangeMB},
    {"Info", ItemColumn::FileInfo},
    {"TagTitle", ItemColumn::TagTitle},
    {"TagAuth", ItemColumn::TagAuth},
    {"TagComment", ItemColumn::TagComment},
    {"VidCodec", ItemColumn::VideoCodec},
    {"VidResolution", ItemColumn::VideoResolution},
    {"VidFPS", ItemColumn::VideoFps},
    {"VidBitrate", ItemColumn::VideoBitrate},
    {"AudCodec", ItemColumn::AudioCodec},
    {"AudSamples", ItemColumn::AudioSample},
    {"AudBitrate", ItemColumn::AudioBitrate},
    {"AudChannels", ItemColumn::AudioChannels},
    {"COL_PERCENT", ItemColumn::Percent},
}};

}  // namespace

const ItemColumnInfo& ColumnInfo(ItemColumn column) { return kColumns[ColumnIndex(column)]; }

QString ColumnKey(ItemColumn column) { return QString::fromLatin1(ColumnInfo(column).key); }

// The match is exact and case-sensitive against column keys, not file tags. "COL_SOURCE" finds
// Source, while "Source" gives nullopt.
std::optional<ItemColumn> ColumnByKey(const QString& key) {
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (key == QLatin1String(kColumns[i].key)) return static_cast<ItemColumn>(i);
    }
    return std::nullopt;
}

// Readers and writers walk these fields in order to lay out each record.
const std::array<ListFileField, kItemColumnCount>& ListFileFields() { return kFields; }

}  // namespace quorvex
