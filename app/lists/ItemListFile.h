#pragma once
// The ".flst" list file: one record per item in list order, nothing between records, one CR LF
// at the end. A record is "<ITEM>", 25 fields "<tag>value</tag>", "</ITEM>". Values are written
// as they are, without escaping, so a value that holds its own closing tag is cut there when read
// back; readers of older files rely on exactly this layout.

#include "app/lists/ItemRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace quorvex {

class ItemListModel;

// The value of one field of one record: the text between the first "<tag>" and the first
// "</tag>". Empty when the record is 4 characters or shorter, when either tag is missing or when
// the closing tag comes first. Tags match exactly: "Range" never matches "<RangeAll>".
QString GetTagValue(const QString& tag, QStringView record);

// The values of all 25 fields of one record, in file order (ListFileFields()): each exactly what
// GetTagValue gives for its tag, found in one pass over the record.
std::array<QString, kItemColumnCount> ReadRecordFields(QStringView record);

// One item's record text.
QString BuildItemRecord(const ItemRow& row);

// The file content for these items, without the final CR LF (empty for no items).
QString BuildListFileText(const std::vector<ItemRow>& rows);

// Shows how far a load has come (the status bar's progress bar); every member may be empty.
struct LoadProgress {
    std::function<void(int maximum)> begin;
    std::function<void(int loaded)> step;
    std::function<void()> end;
};

// Whether an item's source file is still there; the text parser drops items that fail it.
using SourceCheck = std::function<bool(const QString& sourcePath)>;

// The items of a list file's text (as ReadTextFile gives it). Pieces that hold no record give
// nothing; missing fields read as empty text.
std::vector<ItemRow> ParseListFileText(QStringView text, const SourceCheck& sourceExists,
                                       const LoadProgress& progress = {});

// The same items, read straight from the file's bytes (as ReadListFileBytes gives them) without
// first making the whole file into text. Here an empty `sourceExists` keeps every item.
std::vector<ItemRow> ParseListFileBytes(QByteArrayView bytes, const SourceCheck& sourceExists = {},
                                        const LoadProgress& progress = {});

// The items of a file's beginning (at least 20 bytes of it) whose records lie wholly in it: all
// but the last piece between "<ITEM>" tags, which may go on past it. `pieceCount` tells how many
// pieces were used, for ParseListFileBytesFrom.
std::vector<ItemRow> ParseListFileBeginning(QByteArrayView beginning, size_t& pieceCount);

// The items ParseListFileBytes gives for the whole file, less those of its first `firstPiece`
// pieces: with ParseListFileBeginning's items before them, the whole list. A long rest is parsed
// by at most `mostWorkers` threads.
std::vector<ItemRow> ParseListFileBytesFrom(QByteArrayView bytes, size_t firstPiece, unsigned mostWorkers = 8);

// The file content for these items, final CR LF included, as UTF-8 bytes.
QByteArray BuildListFileBytes(const std::vector<ItemRow>& rows);

// The sources among these that name no file (an empty source too): the items a load with the
// source check drops. One look at the file system per distinct source; meant for a worker.
QSet<QString> MissingSources(const QStringList& sources);

// Lists beyond this size are not lists the program wrote (10 000 items take about 7 MB, and a
// save refuses to go past it); only their beginning is read, so a huge or hostile file cannot
// exhaust memory.
inline constexpr qint64 kLargestListFile = 128 * 1024 * 1024;

// The list file's text as ReadTextFile gives it, but at most `maxBytes` of the file are read.
QString ReadListFileText(const QString& path, qint64 maxBytes = kLargestListFile);

// At most `maxBytes` of the file, as they are on disk; nothing when there is no such file.
QByteArray ReadListFileBytes(const QString& path, qint64 maxBytes = kLargestListFile);

// A list file as read for showing it: its bytes (at most `maxBytes`) and, when the file exists
// but could not be read whole, why not (larger than the limit, not a regular file, no access, a
// read error). Such a list must never be saved over: the save would replace the file with the
// part that was read.
struct ListFileContent {
    QByteArray bytes;
    QString problem;
};
[[nodiscard]] ListFileContent ReadListFileContent(const QString& path, qint64 maxBytes = kLargestListFile);

// What the user is told about a list that could not be read whole.
QString ListReadOnlyMessage(const QString& path, const QString& problem);

// Writes every item to the list file. The old file stays intact until the new content is
// completely on disk, so a crash or a full disk during the save never loses the list. Returns
// why the save failed, or empty text; on failure the items stay in the model and the next save
// tries again. A list larger than `maxBytes` (what a load reads) is refused, so that no save
// makes a file whose end the next load would drop.
[[nodiscard]] QString SaveGridToFile(const ItemListModel& model, const QString& path,
                                     qint64 maxBytes = kLargestListFile);
// The same for a copy of the items, so that a save can run away from the model.
[[nodiscard]] QString SaveItemsToFile(const std::vector<ItemRow>& rows, const QString& path,
                                      qint64 maxBytes = kLargestListFile);

// Replaces the model's items with those of the list file; a missing file gives no items. Items
// whose source file is not there are kept, marked as missing (ItemRow::sourceMissing).
void LoadGridFromFile(ItemListModel& model, const QString& path, const LoadProgress& progress = {});

// The same, but every item is kept whether its source is there or not: for callers that look
// for gone sources later, away from the window (see MissingSources). Returns why the file could
// not be read whole (see ReadListFileContent), or empty text; the model then holds what could be
// read.
[[nodiscard]] QString LoadListItems(ItemListModel& model, const QString& path, const LoadProgress& progress = {},
                                    qint64 maxBytes = kLargestListFile);

}  // namespace quorvex
