#include "app/tools/ItemJobSettings.h"

#include "app/scenarios/WorkingScenario.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/tools/ConversionControl.h"

namespace quorvex {

void WriteItemRangeAndTags(const ItemListModel& items, int row, int position, const QString& formatCode,
                           IConversionControl& control) {
    if (items.cell(row, ItemColumn::RangeAll) == QLatin1String("0")) {
        const QString start = items.cell(row, ItemColumn::RangeStartTime);
        if (!start.isEmpty()) {
            control.SetRangeStartSeconds(LeadingNumber(start));
            control.SetRangeLengthSeconds(LeadingNumber(items.cell(row, ItemColumn::RangeLengthTime)));
        }
        const QString megabytes = items.cell(row, ItemColumn::RangeMB);
        if (!megabytes.isEmpty()) control.SetRangeSizeLimitMB(LeadingNumber(megabytes));
    }
    const QString fileCell = items.cell(row, ItemColumn::File);
    control.SetTagsEnabled(true);
    control.SetTagTitle(ExpandTagText(items.cell(row, ItemColumn::TagTitle), formatCode, fileCell, position));
    control.SetTagAuthor(ExpandTagText(items.cell(row, ItemColumn::TagAuth), formatCode, fileCell, position));
    control.SetTagComment(ExpandTagText(items.cell(row, ItemColumn::TagComment), formatCode, fileCell, position));
}

}  // namespace quorvex
