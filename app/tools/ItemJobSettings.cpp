#include "app/tools/ItemJobSettings.h"

#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConversionControl.h"

namespace quorvex {

int WriteItemRangeAndTags(const ItemListModel& items, int row, int position, const QString& formatCode,
                          IConversionControl& control) {
    int length = 0;
    if (items.cell(row, ItemColumn::RangeAll) == QLatin1String("0")) {
        const QString start = items.cell(row, ItemColumn::RangeStartTime);
        if (!start.isEmpty()) {
            length = LeadingNumber(items.cell(row, ItemColumn::RangeLengthTime));
            control.SetRangeStartSeconds(LeadingNumber(start));
            control.SetRangeLengthSeconds(length);
        }
        const QString megabytes = items.cell(row, ItemColumn::RangeMB);
        if (!megabytes.isEmpty()) control.SetRangeSizeLimitMB(LeadingNumber(megabytes));
    }
    WriteItemTags(items, row, position, formatCode, control);
    return qMax(0, length);
}

void WriteItemTags(const ItemListModel& items, int row, int position, const QString& formatCode,
                   IConversionControl& control) {
    const QString fileCell = items.cell(row, ItemColumn::File);
    control.SetTagsEnabled(true);
    control.SetTagTitle(ExpandTagText(items.cell(row, ItemColumn::TagTitle), formatCode, fileCell, position));
    control.SetTagAuthor(ExpandTagText(items.cell(row, ItemColumn::TagAuth), formatCode, fileCell, position));
    control.SetTagComment(ExpandTagText(items.cell(row, ItemColumn::TagComment), formatCode, fileCell, position));
}

}  // namespace quorvex
