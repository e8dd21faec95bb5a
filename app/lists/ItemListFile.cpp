#include "app/lists/ItemListFile.h"

#include "app/lists/ItemListModel.h"
#include "app/shell/TextFiles.h"

namespace quorvex {

namespace {

const QString kItemTag = QStringLiteral("<ITEM>");
const QString kItemEndTag = QStringLiteral("</ITEM>");

// A piece of 4 characters or less cannot hold a field and is passed over.
constexpr qsizetype kShortestRecord = 4;

ItemRow RowFromRecord(QStringView record) {
    ItemRow row;
    for (const ListFileField& field : ListFileFields()) {
        const QString value = GetTagValue(QLatin1String(field.tag), record);
        switch (field.column) {
            case ItemColumn::Inc:
                row.markIcon = value == QLatin1String("1") ? kIconMarked : kIconNotMarked;
                break;
            case ItemColumn::Type: {
                bool ok = false;
                const int icon = value.trimmed().toInt(&ok);
                row.kindIcon = ok ? icon : 0;
                break;
            }
            default:
                row.cell(field.column) = value;
        }
    }
    // A loaded item shows its last status text over an empty bar.
    row.cell(ItemColumn::Percent) = QStringLiteral("0");
    return row;
}

}  // namespace

QString GetTagValue(const QString& tag, QStringView record) {
    if (record.size() <= kShortestRecord) return {};
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype openAt = record.indexOf(open);
    const qsizetype closeAt = record.indexOf(close);
    if (openAt < 0 || closeAt < 0) return {};
    const qsizetype valueAt = openAt + open.size();
    if (closeAt < valueAt) return {};
    return record.mid(valueAt, closeAt - valueAt).toString();
}

QString BuildItemRecord(const ItemRow& row) {
    QString record = kItemTag;
    for (const ListFileField& field : ListFileFields()) {
        QString value;
        if (field.column == ItemColumn::Inc) {
            value = QString::number(row.markIcon);
        } else if (field.column == ItemColumn::Type) {
            value = QString::number(row.kindIcon);
        } else {
            value = row.cell(field.column);
        }
        const QLatin1String tag(field.tag);
        record += QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag +
                  QLatin1Char('>');
    }
    record += kItemEndTag;
    return record;
}

QString BuildListFileText(const std::vector<ItemRow>& rows) {
    QString text;
    for (const ItemRow& row : rows) text += BuildItemRecord(row);
    return text;
}

std::vector<ItemRow> ParseListFileText(QStringView text, const SourceCheck& sourceExists,
                                       const LoadProgress& progress) {
    const QList<QStringView> pieces = text.split(kItemTag);
    if (progress.begin) progress.begin(static_cast<int>(pieces.size() - 1));
    std::vector<ItemRow> rows;
    for (QStringView piece : pieces) {
        if (piece.size() <= kShortestRecord) continue;
        const QString source = GetTagValue(QStringLiteral("Source"), piece);
        if (!sourceExists || !sourceExists(source)) continue;
        rows.push_back(RowFromRecord(piece));
        if (progress.step) progress.step(static_cast<int>(rows.size()));
    }
    if (progress.end) progress.end();
    return rows;
}

void SaveGridToFile(const ItemListModel& model, const QString& path) {
    // WriteTextFile adds the final CR LF and replaces the file only once the new content is
    // complete.
    WriteTextFile(BuildListFileText(model.items()), path);
}

void LoadGridFromFile(ItemListModel& model, const QString& path, const LoadProgress& progress) {
    const QString text = ReadTextFile(path);
    model.setItems(ParseListFileText(text, [](const QString& source) {
        return !source.isEmpty() && FileExists(source);
    }, progress));
}

}  // namespace quorvex
