/*
 * Writes an item's range and tags into a conversion control: the range only when the RangeAll cell
 * is exactly "0", the tags always, with placeholders filled from the format code, the File cell
 * and the item's position. ItemIsWholeFile applies the same test, so a caller can tell beforehand
 * whether any range will be written.
 */
#include "app/tools/ItemJobSettings.h"

#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConversionControl.h"
#include "app/tools/RunItems.h"

namespace quorvex {

int WriteItemRangeAndTags(const RunItem& item, const QString& formatCode, IConversionControl& control) {
    int length = 0;
    // Any RangeAll value other than "0", an empty one included, means the whole file, and no range
    // setting is written.
    if (item.cell(ItemColumn::RangeAll) == QLatin1String("0")) {
        const QString start = item.cell(ItemColumn::RangeStartTime);
        if (!start.isEmpty()) {
            // A length is read only together with a start, so a size limit alone leaves the
            // returned length at 0.
            length = LeadingNumber(item.cell(ItemColumn::RangeLengthTime));
            control.SetRangeStartSeconds(LeadingNumber(start));
            control.SetRangeLengthSeconds(length);
        }
        const QString megabytes = item.cell(ItemColumn::RangeMB);
        if (!megabytes.isEmpty()) control.SetRangeSizeLimitMB(LeadingNumber(megabytes));
    }
    WriteItemTags(item, formatCode, control);
    // A negative length comes back as 0, which callers read as "no range length".
    return qMax(0, length);
}

bool ItemIsWholeFile(const RunItem& item) {
    // True exactly when WriteItemRangeAndTags would write no start, no length and no size limit.
    return item.cell(ItemColumn::RangeAll) != QLatin1String("0") ||
           (item.cell(ItemColumn::RangeStartTime).isEmpty() && item.cell(ItemColumn::RangeMB).isEmpty());
}

void WriteItemTags(const RunItem& item, const QString& formatCode, IConversionControl& control) {
    const QString& fileCell = item.cell(ItemColumn::File);
    // Tags are switched on even when every tag cell is empty.
    control.SetTagsEnabled(true);
    control.SetTagTitle(ExpandTagText(item.cell(ItemColumn::TagTitle), formatCode, fileCell, item.position));
    control.SetTagAuthor(ExpandTagText(item.cell(ItemColumn::TagAuth), formatCode, fileCell, item.position));
    control.SetTagComment(ExpandTagText(item.cell(ItemColumn::TagComment), formatCode, fileCell, item.position));
}

}  // namespace quorvex
