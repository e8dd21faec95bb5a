#include "app/lists/ItemListFile.h"

#include "app/lists/ItemListModel.h"
#include "app/common/FileSizeText.h"
#include "app/common/TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace quorvex {

namespace {

const QString kItemTag = QStringLiteral("<ITEM>");
const QString kItemEndTag = QStringLiteral("</ITEM>");

// A piece of 4 characters or less cannot hold a field and is passed over.
constexpr qsizetype kShortestRecord = 4;

// The longest field tag with its "/": "/VidResolution".
constexpr qsizetype kLongestTagName = 14;

// The field tags with their lengths, measured once.
const std::array<QLatin1String, kItemColumnCount>& FieldTags() {
    static const auto tags = [] {
        std::array<QLatin1String, kItemColumnCount> result;
        for (int i = 0; i < kItemColumnCount; ++i) result[i] = QLatin1String(ListFileFields()[i].tag);
        return result;
    }();
    return tags;
}

int FieldIndexOfTag(QStringView name) {
    const auto& tags = FieldTags();
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (name.size() == tags[i].size() && name == tags[i]) return i;
    }
    return -1;
}

void AppendRecord(QString& text, const ItemRow& row) {
    text += kItemTag;
    const auto& fields = ListFileFields();
    const auto& tags = FieldTags();
    for (int i = 0; i < kItemColumnCount; ++i) {
        text += QLatin1Char('<');
        text += tags[i];
        text += QLatin1Char('>');
        if (fields[i].column == ItemColumn::Inc) {
            text += QString::number(row.markIcon);
        } else if (fields[i].column == ItemColumn::Type) {
            text += QString::number(row.kindIcon);
        } else {
            text += row.cell(fields[i].column);
        }
        text += QLatin1String("</");
        text += tags[i];
        text += QLatin1Char('>');
    }
    text += kItemEndTag;
}

constexpr int kSourceField = 6;

ItemRow RowFromFields(const std::array<QString, kItemColumnCount>& values) {
    ItemRow row;
    const auto& fields = ListFileFields();
    for (int i = 0; i < kItemColumnCount; ++i) {
        const QString& value = values[i];
        switch (fields[i].column) {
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
                row.cell(fields[i].column) = value;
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

std::array<QString, kItemColumnCount> ReadRecordFields(QStringView record) {
    std::array<QString, kItemColumnCount> values;
    if (record.size() <= kShortestRecord) return values;
    // First "<tag>" (where its value starts) and first "</tag>" of every field. Each "<" is
    // looked at, even inside an earlier candidate, so "<<Time>" still finds "<Time>".
    std::array<qsizetype, kItemColumnCount> valueAt;
    std::array<qsizetype, kItemColumnCount> closeAt;
    valueAt.fill(-1);
    closeAt.fill(-1);
    const qsizetype size = record.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (record[i] != QLatin1Char('<')) continue;
        const qsizetype limit = std::min(size, i + 2 + kLongestTagName);
        qsizetype end = i + 1;
        while (end < limit && record[end] != QLatin1Char('>')) ++end;
        if (end >= limit) continue;
        QStringView name = record.mid(i + 1, end - i - 1);
        const bool closing = name.startsWith(QLatin1Char('/'));
        if (closing) name = name.mid(1);
        const int field = FieldIndexOfTag(name);
        if (field < 0) continue;
        if (closing) {
            if (closeAt[field] < 0) closeAt[field] = i;
        } else if (valueAt[field] < 0) {
            valueAt[field] = end + 1;
        }
    }
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (valueAt[i] >= 0 && closeAt[i] >= valueAt[i]) {
            values[i] = record.mid(valueAt[i], closeAt[i] - valueAt[i]).toString();
        }
    }
    return values;
}

QString BuildItemRecord(const ItemRow& row) {
    QString record;
    AppendRecord(record, row);
    return record;
}

QString BuildListFileText(const std::vector<ItemRow>& rows) {
    QString text;
    if (!rows.empty()) {
        // Room for the first record's size times the count keeps the appends from reallocating.
        text.reserve(BuildItemRecord(rows.front()).size() * static_cast<qsizetype>(rows.size()) +
                     1024);
    }
    for (const ItemRow& row : rows) AppendRecord(text, row);
    return text;
}

std::vector<ItemRow> ParseListFileText(QStringView text, const SourceCheck& sourceExists,
                                       const LoadProgress& progress) {
    const QList<QStringView> pieces = text.split(kItemTag);
    if (progress.begin) progress.begin(static_cast<int>(pieces.size() - 1));
    std::vector<ItemRow> rows;
    for (QStringView piece : pieces) {
        if (piece.size() <= kShortestRecord) continue;
        const auto values = ReadRecordFields(piece);
        if (!sourceExists || !sourceExists(values[kSourceField])) continue;
        rows.push_back(RowFromFields(values));
        if (progress.step) progress.step(static_cast<int>(rows.size()));
    }
    if (progress.end) progress.end();
    return rows;
}

QString SaveGridToFile(const ItemListModel& model, const QString& path, qint64 maxBytes) {
    QByteArray bytes = BuildListFileText(model.items()).toUtf8();
    bytes += "\r\n";
    if (bytes.size() > maxBytes) {
        return QStringLiteral("The list of ") + QString::number(model.itemCount()) +
               QStringLiteral(" items is too large to save (") + FormatFileSize(static_cast<quint64>(bytes.size())) +
               QStringLiteral(", at most ") + FormatFileSize(static_cast<quint64>(maxBytes)) +
               QStringLiteral("); ") + path + QStringLiteral(" was left as it was.");
    }
    return ReplaceFileContent(bytes, path);
}

QString ReadListFileText(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= maxBytes) return ReadTextFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The same line ends as ReadTextFile makes: CR LF, LF and CR all become CR LF.
    QString text = QString::fromUtf8(file.read(maxBytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

void LoadGridFromFile(ItemListModel& model, const QString& path, const LoadProgress& progress) {
    const QString text = ReadListFileText(path);
    model.setItems(ParseListFileText(text, [](const QString& source) {
        return !source.isEmpty() && FileExists(source);
    }, progress));
}

}  // namespace quorvex
