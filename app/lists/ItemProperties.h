#pragma once
// The item properties of one item, free of widgets: what the dialog shows when it loads an item
// and the rules by which Apply writes the range and the tags back into the item's cells.

#include <QString>

#include <array>

namespace quorvex {

class IUserDialogs;
class ItemListModel;

enum class RangeChoice { All, ByTime, BySize };

// The size presets offered beside the size limit.
struct SizePreset {
    const char* caption;
    const char* megabytes;
};
const std::array<SizePreset, 5>& SizePresets();

// The largest size limit accepted, in megabytes (a dual-layer DVD).
inline constexpr int kLargestSizeLimitMB = 8616;

// What the dialog's controls hold.
struct ItemPropertiesValues {
    RangeChoice choice = RangeChoice::All;
    int startSeconds = 0;  // "Start after:"
    int untilSeconds = 0;  // "Until:"
    QString sizeText;      // "File size limit (MB):"
    QString title;
    QString author;
    QString comment;
};

// The dialog's state for an item: "Start after:" 00:00:00 and "Until:" the total time unless
// the item holds a time range; the range choice from the item's range cells.
ItemPropertiesValues ReadItemProperties(const ItemListModel& model, int row);

// Where a preview of the item starts: its time range's start, else the beginning.
int ItemPreviewStartSeconds(const ItemListModel& model, int row);

// The item's total time in seconds (its Time cell).
int ItemTotalSeconds(const ItemListModel& model, int row);

// The item name as the Information page shows it: at most 40 characters, else 40 and "...".
QString ShortItemName(const QString& name);

// "STEREO" for 2 channels, otherwise "MONO".
QString ChannelsText(const QString& channelsCell);

// "HH:mm:ss" of a number of seconds, as the Range column shows range ends.
QString RangeTimeText(int seconds);

// Apply: checks the chosen range, tells the user why it is refused (the item keeps its cells
// then), otherwise writes the range and tag cells. The caller saves the list after success.
bool ApplyItemProperties(ItemListModel& model, int row, const ItemPropertiesValues& values, IUserDialogs& dialogs);

// The refusal messages.
QString StartNotBeforeUntilMessage();
QString SizeLimitEmptyMessage();
QString SizeLimitTooLargeMessage();
QString SizeLimitNotANumberMessage();
// Asked before moving to another item while changes are not applied.
QString SaveChangesQuestion();

}  // namespace quorvex
