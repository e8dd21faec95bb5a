#include "app/tools/ItemJobSettings.h"

#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConversionControl.h"

namespace quorvex {

int WriteItemRange(const ItemListModel& items, int row, IConversionControl& control) {
    if (items.cell(row, ItemColumn::RangeAll) != QLatin1String("0")) return 0;
    int length = 0;
    const QString start = items.cell(row, ItemColumn::RangeStartTime);
    if (!start.isEmpty()) {
        length = LeadingNumber(items.cell(row, ItemColumn::RangeLengthTime));
        control.SetRangeStartSeconds(LeadingNumber(start));
        control.SetRangeLengthSeconds(length);
    }
    const QString megabytes = items.cell(row, ItemColumn::RangeMB);
    if (!megabytes.isEmpty()) control.SetRangeSizeLimitMB(LeadingNumber(megabytes));
    return qMax(0, length);
}

void WriteItemTags(const ItemListModel& items, int row, IConversionControl& control, const QString& formatCode,
                   int position) {
    const QString fileCell = items.cell(row, ItemColumn::File);
    control.SetTagsEnabled(true);
    control.SetTagTitle(ExpandTagText(items.cell(row, ItemColumn::TagTitle), formatCode, fileCell, position));
    control.SetTagAuthor(ExpandTagText(items.cell(row, ItemColumn::TagAuth), formatCode, fileCell, position));
    control.SetTagComment(ExpandTagText(items.cell(row, ItemColumn::TagComment), formatCode, fileCell, position));
}

}  // namespace quorvex
