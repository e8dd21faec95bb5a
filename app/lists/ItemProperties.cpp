/*
 * Turns an item's range and tag cells into the values the properties dialog edits, and writes them
 * back after checking them. ReadItemProperties derives the range choice from the cells.
 * ApplyItemProperties refuses a bad range through IUserDialogs before writing anything. The small
 * helpers format the texts that the dialog and the Range column show, and the refusal messages
 * carry trailing blanks.
 */
#include "app/lists/ItemProperties.h"

#include "app/lists/ItemListModel.h"
#include "app/common/TimeText.h"
#include "platform/dialogs/UserDialogs.h"

#include <QLocale>
#include <QTime>

#include <optional>

#include <cmath>

namespace quorvex {

namespace {

// Appends trailing blanks; for example, Padded("Save changes?", 27) adds 27 spaces after the text.
QString Padded(const char* text, int blanks) { return QString::fromLatin1(text) + QString(blanks, QLatin1Char(' ')); }

// The size limit as a number; a text that is not one gives nullopt. The user's locale and the
// C locale are both accepted.
std::optional<double> SizeNumber(const QString& text) {
    bool ok = false;
    // The order is the reverse of the percent parse: the user's locale is tried first, then the C
    // locale. Non-finite values such as "inf" give nullopt.
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

const std::array<SizePreset, 5>& SizePresets() {
    // This function-local static is built once, on the first call, and every caller shares it.
    static const std::array<SizePreset, 5> presets{{
        {"8.6 GB DVD-9", "8616"},
        {"4.3 GB DVD-5", "4308"},
        {"700 MB CD", "718"},
        {"650 MB CD", "666"},
        {"350 MB", "350"},
    }};
    return presets;
}

QString StartNotBeforeUntilMessage() {
    return Padded("'Start after' field is more or an equel to the 'Until' field.", 9);
}
QString SizeLimitEmptyMessage() { return Padded("'File size limit (MB)' field is empty.", 9); }
QString SizeLimitTooLargeMessage() { return Padded("'File size limit (MB)' field is to long.", 9); }
QString SizeLimitNotANumberMessage() {
    return Padded("'File size limit (MB)' field must be a number of megabytes greater than 0.", 9);
}
QString SaveChangesQuestion() { return Padded("Save changes?", 27); }

int ItemTotalSeconds(const ItemListModel& model, int row) {
    // The result of TimeStringToSeconds is narrowed to int.
    return int(TimeStringToSeconds(model.cell(row, ItemColumn::Time)));
}

// Example: a 41-character name gives its first 40 characters plus "...", 43 in all; a 40-character
// name stays as it is.
QString ShortItemName(const QString& name) { return name.size() <= 40 ? name : name.left(40) + QStringLiteral("..."); }

QString ChannelsText(const QString& channelsCell) {
    // Whitespace is trimmed, so " 2 " is stereo; anything else, including empty text, is mono.
    return channelsCell.trimmed() == QLatin1String("2") ? QStringLiteral("STEREO") : QStringLiteral("MONO");
}

QString RangeTimeText(int seconds) {
    // "HH:mm:ss" wraps at a day, as a clock does; ranges of items are far shorter.
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

ItemPropertiesValues ReadItemProperties(const ItemListModel& model, int row) {
    ItemPropertiesValues values;
    // These defaults describe a whole-item range, from 0 to the total time.
    values.startSeconds = 0;
    values.untilSeconds = ItemTotalSeconds(model, row);
    values.title = model.cell(row, ItemColumn::TagTitle);
    values.author = model.cell(row, ItemColumn::TagAuth);
    values.comment = model.cell(row, ItemColumn::TagComment);
    const QString start = model.cell(row, ItemColumn::RangeStartTime);
    const QString size = model.cell(row, ItemColumn::RangeMB);
    // RangeAll "1" wins over any start or size cells, and the start is checked before the size.
    // With none of the three set, the choice stays All by default.
    if (model.cell(row, ItemColumn::RangeAll) == QLatin1String("1")) {
        values.choice = RangeChoice::All;
    } else if (!start.isEmpty()) {
        values.choice = RangeChoice::ByTime;
        values.startSeconds = start.toInt();
        // Until is the start plus the stored length, so start "60" and length "30" give 60..90;
        // toInt reads non-numeric text as 0.
        values.untilSeconds = values.startSeconds + model.cell(row, ItemColumn::RangeLengthTime).toInt();
    } else if (!size.isEmpty()) {
        values.choice = RangeChoice::BySize;
        values.sizeText = size;
    }
    return values;
}

int ItemPreviewStartSeconds(const ItemListModel& model, int row) {
    const ItemPropertiesValues values = ReadItemProperties(model, row);
    // A negative start is clamped to 0.
    return values.choice == RangeChoice::ByTime ? qMax(0, values.startSeconds) : 0;
}

bool ApplyItemProperties(ItemListModel& model, int row, const ItemPropertiesValues& values, IUserDialogs& dialogs) {
    // A bad row returns false without showing any message.
    if (row < 0 || row >= model.itemCount()) return false;
    // Every check comes before the first cell is written, so a refused apply leaves the item
    // exactly as it was.
    if (values.choice == RangeChoice::ByTime && values.startSeconds >= values.untilSeconds) {
        dialogs.message(StartNotBeforeUntilMessage());
        return false;
    }
    if (values.choice == RangeChoice::BySize) {
        if (values.sizeText.isEmpty()) {
            dialogs.message(SizeLimitEmptyMessage());
            return false;
        }
        const std::optional<double> size = SizeNumber(values.sizeText);
        // The too-large check comes before the positivity check, so "9000" gets the too-large
        // message, while "abc", "0" and "-3" get the not-a-number one.
        if (size && *size > kLargestSizeLimitMB) {
            dialogs.message(SizeLimitTooLargeMessage());
            return false;
        }
        if (!size || *size <= 0) {
            dialogs.message(SizeLimitNotANumberMessage());
            return false;
        }
    }

    // All range cells are reset first, so only the chosen range's cells stay set; Range shows
    // "All" unless a case overwrites it.
    model.setCell(row, ItemColumn::RangeAll, QStringLiteral("0"));
    model.setCell(row, ItemColumn::RangeStartTime, QString());
    model.setCell(row, ItemColumn::RangeLengthTime, QString());
    model.setCell(row, ItemColumn::RangeMB, QString());
    model.setCell(row, ItemColumn::Range, QStringLiteral("All"));
    switch (values.choice) {
        case RangeChoice::All:
            model.setCell(row, ItemColumn::RangeAll, QStringLiteral("1"));
            break;
        case RangeChoice::ByTime:
            model.setCell(row, ItemColumn::RangeStartTime, QString::number(values.startSeconds));
            // The range is stored as a start and a length, the form ReadItemProperties reads back.
            model.setCell(row, ItemColumn::RangeLengthTime, QString::number(values.untilSeconds - values.startSeconds));
            model.setCell(
                row, ItemColumn::Range,
                RangeTimeText(values.startSeconds) + QStringLiteral(" - ") + RangeTimeText(values.untilSeconds));
            break;
        case RangeChoice::BySize:
            // The size text is stored exactly as typed, so "700,5" stays "700,5".
            model.setCell(row, ItemColumn::RangeMB, values.sizeText);
            model.setCell(row, ItemColumn::Range, values.sizeText + QStringLiteral(" MB"));
            break;
    }
    // Tags are written for every choice, and each setCell emits its own dataChanged.
    model.setCell(row, ItemColumn::TagTitle, values.title);
    model.setCell(row, ItemColumn::TagAuth, values.author);
    model.setCell(row, ItemColumn::TagComment, values.comment);
    return true;
}

}  // namespace quorvex
