#pragma once
// The part of an item that every conversion job writes into the control the same way: its range
// (only when the item is not "whole file") and its three tags with the name placeholders filled.

#include <QString>

namespace quorvex {

class IConversionControl;
struct RunItem;

// `formatCode` for "[convert_extension]"; the item's position gives "[123]". Returns the length
// in seconds of the range it wrote, 0 when it wrote none (the joiner measures its final stage
// against it).
int WriteItemRangeAndTags(const RunItem& item, const QString& formatCode, IConversionControl& control);
// The tags alone, for a job whose range is not the item's (a split part, the joiner's joined
// file, which carries the first item's tags).
void WriteItemTags(const RunItem& item, const QString& formatCode, IConversionControl& control);
// The item's job covers its whole file: it writes no range (nor a size limit).
bool ItemIsWholeFile(const RunItem& item);

}  // namespace quorvex
