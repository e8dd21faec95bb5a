#pragma once
// The 25 keyed columns of an item and the tags under which the list file stores them.
//
// The column order is fixed: windows and tools address cells by key, and the grid shows the
// columns in this order (columns from Source on are hidden data columns).

#include <QString>

#include <array>
#include <optional>

namespace quorvex {

enum class ItemColumn : int {
    Inc = 0,  // mark icon, no text
    Type,     // kind icon, no text
    File,
    Time,
    Size,
    Range,
    Progress,
    Source,
    RangeAll,
    RangeStartTime,
    RangeLengthTime,
    RangeMB,
    FileInfo,
    TagTitle,
    TagAuth,
    TagComment,
    VideoCodec,
    VideoResolution,
    VideoFps,
    VideoBitrate,
    AudioCodec,
    AudioSample,
    AudioBitrate,
    AudioChannels,
    Percent,
};

inline constexpr int kItemColumnCount = 25;

// Icon numbers of the first two columns.
inline constexpr int kIconNotMarked = 0;
inline constexpr int kIconMarked = 1;
inline constexpr int kIconVideo = 2;
inline constexpr int kIconSoundOnly = 3;

struct ItemColumnInfo {
    const char* key;     // "Inc" … "COL_PERCENT"
    const char* header;  // empty for hidden columns
    int width;           // pixels; 0 for hidden columns
};

const ItemColumnInfo& ColumnInfo(ItemColumn column);
QString ColumnKey(ItemColumn column);
std::optional<ItemColumn> ColumnByKey(const QString& key);
inline int ColumnIndex(ItemColumn column) { return static_cast<int>(column); }

// The list file's field tags in record order, each with the column it holds.
struct ListFileField {
    const char* tag;
    ItemColumn column;
};
const std::array<ListFileField, kItemColumnCount>& ListFileFields();

}  // namespace quorvex
