#include "app/lists/ItemListFile.h"

#include "app/lists/ItemListModel.h"
#include "app/lists/ListFileLoad.h"
#include "app/common/FileSizeText.h"
#include "app/common/TextFiles.h"
#include "platform/system/UsableProcessors.h"

#include <QFile>
#include <QStringEncoder>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>
#include <unordered_map>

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

// The code of one character of a record, whether the record is text or the file's UTF-8 bytes:
// tags are ASCII, and in UTF-8 an ASCII byte is never part of another character.
inline char16_t CodeOf(QChar c) { return c.unicode(); }
inline char16_t CodeOf(char c) { return static_cast<unsigned char>(c); }

bool IsTag(QStringView name, QLatin1String tag) { return name == tag; }
bool IsTag(QByteArrayView name, QLatin1String tag) {
    return name.size() == tag.size() && std::memcmp(name.data(), tag.data(), size_t(tag.size())) == 0;
}

qsizetype NextTagStart(QStringView record, qsizetype from) { return record.indexOf(u'<', from); }
qsizetype NextTagStart(QByteArrayView record, qsizetype from) {
    const void* found = std::memchr(record.data() + from, '<', size_t(record.size() - from));
    return found ? static_cast<const char*>(found) - record.data() : -1;
}

// Records list their fields in file order, so the field after the last one found is tried first.
template <typename View>
int FieldIndexOfTag(View name, int expected) {
    const auto& tags = FieldTags();
    if (expected >= 0 && expected < kItemColumnCount && IsTag(name, tags[expected])) return expected;
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (name.size() == tags[i].size() && IsTag(name, tags[i])) return i;
    }
    return -1;
}

// Where each field's value starts and where its closing tag starts (-1 when missing): the first
// "<tag>" and the first "</tag>". Each "<" is looked at, even inside an earlier candidate, so
// "<<Time>" still finds "<Time>".
struct FieldBounds {
    std::array<qsizetype, kItemColumnCount> valueAt;
    std::array<qsizetype, kItemColumnCount> closeAt;

    bool found(int field) const { return valueAt[field] >= 0 && closeAt[field] >= valueAt[field]; }
    qsizetype length(int field) const { return closeAt[field] - valueAt[field]; }
};

template <typename View>
FieldBounds FindFields(View record) {
    FieldBounds bounds;
    bounds.valueAt.fill(-1);
    bounds.closeAt.fill(-1);
    const qsizetype size = record.size();
    int expectedOpen = 0;
    int expectedClose = 0;
    for (qsizetype i = NextTagStart(record, 0); i >= 0 && i < size;
         i = i + 1 < size ? NextTagStart(record, i + 1) : -1) {
        const qsizetype limit = std::min(size, i + 2 + kLongestTagName);
        qsizetype end = i + 1;
        while (end < limit && CodeOf(record[end]) != u'>') ++end;
        if (end >= limit) continue;
        View name = record.sliced(i + 1, end - i - 1);
        const bool closing = !name.isEmpty() && CodeOf(name[0]) == u'/';
        if (closing) name = name.sliced(1);
        const int field = FieldIndexOfTag(name, closing ? expectedClose : expectedOpen);
        if (field < 0) continue;
        if (closing) {
            if (bounds.closeAt[field] < 0) bounds.closeAt[field] = i;
            expectedClose = field + 1;
        } else {
            if (bounds.valueAt[field] < 0) bounds.valueAt[field] = end + 1;
            expectedOpen = field + 1;
        }
    }
    return bounds;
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

ItemRow RowFromFields(std::array<QString, kItemColumnCount>&& values) {
    ItemRow row;
    const auto& fields = ListFileFields();
    for (int i = 0; i < kItemColumnCount; ++i) {
        QString& value = values[i];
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
                row.cell(fields[i].column) = std::move(value);
        }
    }
    // A loaded item shows its last status text over an empty bar.
    row.cell(ItemColumn::Percent) = QStringLiteral("0");
    return row;
}

// True when the bytes hold a CR or an LF that is not part of a CR LF pair.
bool HasLoneLineEnd(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] == '\n') return true;
        if (bytes[i] == '\r') {
            if (i + 1 >= size || bytes[i + 1] != '\n') return true;
            ++i;
        }
    }
    return false;
}

// Part of the file as the text ReadTextFile makes of it: every line end becomes CR LF.
QString TextOfBytes(QByteArrayView bytes) {
    QString text = QString::fromUtf8(bytes);
    if (!HasLoneLineEnd(bytes)) return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

// Below this many bytes a file or a piece may make 4 characters or fewer of text, so its text is
// measured; at or above it (at most 4 bytes per character) it always makes more.
constexpr qsizetype kSurelyLongBytes = 4 * (kShortestRecord + 1);

bool IsShortPiece(QByteArrayView piece) {
    if (piece.size() >= kSurelyLongBytes) return false;
    return TextOfBytes(piece).size() <= kShortestRecord;
}

// ReadTextFile drops the line end that closes the file's last line.
QByteArrayView WithoutFinalLineEnd(QByteArrayView bytes) {
    if (bytes.endsWith("\r\n")) return bytes.chopped(2);
    if (bytes.endsWith('\n') || bytes.endsWith('\r')) return bytes.chopped(1);
    return bytes;
}

// From this size on (about 1 500 items) a list is read by several workers at once; below it the
// threads would cost more than they save. One worker per processor the program may use: more
// would only take turns.
constexpr qsizetype kParallelParseBytes = qsizetype{1} << 20;
constexpr unsigned kMostParseWorkers = 8;

// Most short values repeat from item to item (times, codecs, "All", status texts): each is made
// into text once per load and shared, which saves most of a long list's allocations.
class SharedValues {
public:
    QString text(QByteArrayView bytes) {
        if (bytes.size() > kLongestShared) return TextOfBytes(bytes);
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        if (const auto found = seen_.find(key); found != seen_.end()) return found->second;
        QString text = TextOfBytes(bytes);
        if (seen_.size() < kMostShared) seen_.emplace(key, text);
        return text;
    }

private:
    static constexpr qsizetype kLongestShared = 24;
    static constexpr size_t kMostShared = 4096;
    // The keys point into the file's bytes, which outlive the load.
    std::unordered_map<std::string_view, QString> seen_;
};

ItemRow RowFromRecordBytes(QByteArrayView record, SharedValues& shared) {
    const FieldBounds bounds = FindFields(record);
    std::array<QString, kItemColumnCount> values;
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (bounds.found(i)) values[i] = shared.text(record.sliced(bounds.valueAt[i], bounds.length(i)));
    }
    return RowFromFields(std::move(values));
}

// Appends UTF-8 to one growing buffer, with no temporary per value.
class Utf8Builder {
public:
    explicit Utf8Builder(qsizetype expected) { bytes_.resize(expected); }

    void appendLatin1(QLatin1String text) {
        ensureRoom(text.size());
        std::memcpy(bytes_.data() + used_, text.data(), size_t(text.size()));
        used_ += text.size();
    }
    void appendText(QStringView text) {
        ensureRoom(encoder_.requiredSpace(text.size()));
        used_ = encoder_.appendToBuffer(bytes_.data() + used_, text) - bytes_.data();
    }
    qsizetype size() const { return used_; }
    QByteArrayView view() const { return {bytes_.constData(), used_}; }
    void clear() { used_ = 0; }
    QByteArray take() {
        bytes_.truncate(used_);
        return std::move(bytes_);
    }

private:
    void ensureRoom(qsizetype more) {
        if (used_ + more > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + more));
    }

    QByteArray bytes_;
    qsizetype used_ = 0;
    // Stateless: a broken surrogate at the end of one value never joins the next value.
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

void AppendRecordBytes(Utf8Builder& out, const ItemRow& row) {
    out.appendLatin1(QLatin1String("<ITEM>"));
    const auto& fields = ListFileFields();
    const auto& tags = FieldTags();
    for (int i = 0; i < kItemColumnCount; ++i) {
        out.appendLatin1(QLatin1String("<"));
        out.appendLatin1(tags[i]);
        out.appendLatin1(QLatin1String(">"));
        if (fields[i].column == ItemColumn::Inc) {
            out.appendLatin1(QLatin1String(QByteArray::number(row.markIcon)));
        } else if (fields[i].column == ItemColumn::Type) {
            out.appendLatin1(QLatin1String(QByteArray::number(row.kindIcon)));
        } else {
            out.appendText(row.cell(fields[i].column));
        }
        out.appendLatin1(QLatin1String("</"));
        out.appendLatin1(tags[i]);
        out.appendLatin1(QLatin1String(">"));
    }
    out.appendLatin1(QLatin1String("</ITEM>"));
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
    const FieldBounds bounds = FindFields(record);
    for (int i = 0; i < kItemColumnCount; ++i) {
        if (bounds.found(i)) values[i] = record.mid(bounds.valueAt[i], bounds.length(i)).toString();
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
        text.reserve(BuildItemRecord(rows.front()).size() * static_cast<qsizetype>(rows.size()) + 1024);
    }
    for (const ItemRow& row : rows) AppendRecord(text, row);
    return text;
}

std::vector<ItemRow> ParseListFileText(QStringView text, const SourceCheck& sourceExists,
                                       const LoadProgress& progress) {
    const QList<QStringView> pieces = text.split(kItemTag);
    if (progress.begin) progress.begin(static_cast<int>(pieces.size() - 1));
    std::vector<ItemRow> rows;
    rows.reserve(size_t(pieces.size()));
    for (QStringView piece : pieces) {
        if (piece.size() <= kShortestRecord) continue;
        auto values = ReadRecordFields(piece);
        if (!sourceExists || !sourceExists(values[kSourceField])) continue;
        rows.push_back(RowFromFields(std::move(values)));
        if (progress.step) progress.step(static_cast<int>(rows.size()));
    }
    if (progress.end) progress.end();
    return rows;
}

namespace {

// The pieces between "<ITEM>" tags, in file order; the first is what precedes the first tag.
std::vector<QByteArrayView> SplitAtItemTags(QByteArrayView text) {
    const QByteArrayView itemTag("<ITEM>");
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(itemTag); at >= 0; at = text.indexOf(itemTag, start)) {
        pieces.push_back(text.sliced(start, at - start));
        start = at + itemTag.size();
    }
    pieces.push_back(text.sliced(start));
    return pieces;
}

// The items of pieces [from, to). Each piece makes its item alone, so the items of a list are
// those of any split of its pieces, joined in order.
std::vector<ItemRow> ParsePieces(const std::vector<QByteArrayView>& pieces, size_t from, size_t to,
                                 const SourceCheck& sourceExists, const LoadProgress& progress,
                                 unsigned mostWorkers = kMostParseWorkers) {
    if (progress.begin) progress.begin(static_cast<int>(to - from - (from == 0 ? 1 : 0)));
    std::vector<ItemRow> rows;
    rows.reserve(to - from);
    qsizetype bytes = 0;
    for (size_t i = from; i < to; ++i) bytes += pieces[i].size();

    // A long list is read by several workers, each a run of neighbouring pieces with values
    // shared within it; the runs join in file order. The source check is the caller's and may
    // not be made for another thread, so a checked load stays on this one.
    const unsigned workers = sourceExists || bytes < kParallelParseBytes
                                 ? 1
                                 : std::max(1u, std::min({UsableProcessors(), kMostParseWorkers, mostWorkers}));
    const size_t count = to - from;
    const auto parseRun = [&pieces, &sourceExists, workers, from, count](unsigned run, auto&& keep) {
        SharedValues shared;
        for (size_t i = from + count * run / workers; i < from + count * (run + 1) / workers; ++i) {
            if (IsShortPiece(pieces[i])) continue;
            ItemRow row = RowFromRecordBytes(pieces[i], shared);
            if (!sourceExists || sourceExists(row.cell(ItemColumn::Source))) keep(std::move(row));
        }
    };
    std::vector<std::vector<ItemRow>> runs(workers);
    std::vector<std::thread> threads;
    for (unsigned run = 1; run < workers; ++run) {
        threads.emplace_back([&parseRun, run, &out = runs[run]] {
            parseRun(run, [&out](ItemRow&& row) { out.push_back(std::move(row)); });
        });
    }
    const auto keep = [&rows, &progress](ItemRow&& row) {
        rows.push_back(std::move(row));
        if (progress.step) progress.step(static_cast<int>(rows.size()));
    };
    parseRun(0, keep);
    for (unsigned run = 1; run < workers; ++run) {
        threads[run - 1].join();
        for (ItemRow& row : runs[run]) keep(std::move(row));
        std::vector<ItemRow>().swap(runs[run]);
    }
    if (progress.end) progress.end();
    return rows;
}

}  // namespace

std::vector<ItemRow> ParseListFileBytes(QByteArrayView bytes, const SourceCheck& sourceExists,
                                        const LoadProgress& progress) {
    const SourceCheck keepAll = [](const QString&) { return true; };
    if (bytes.size() < kSurelyLongBytes) {
        return ParseListFileText(JoinLinesWithCrLf(QString::fromUtf8(bytes)), sourceExists ? sourceExists : keepAll,
                                 progress);
    }
    const std::vector<QByteArrayView> pieces = SplitAtItemTags(WithoutFinalLineEnd(bytes));
    return ParsePieces(pieces, 0, pieces.size(), sourceExists, progress);
}

std::vector<ItemRow> ParseListFileBeginning(QByteArrayView beginning, size_t& pieceCount) {
    // The last piece may go on past the beginning; the tag after it is not read yet.
    const std::vector<QByteArrayView> pieces = SplitAtItemTags(beginning);
    pieceCount = pieces.size() - 1;
    return ParsePieces(pieces, 0, pieceCount, {}, {});
}

std::vector<ItemRow> ParseListFileBytesFrom(QByteArrayView bytes, size_t firstPiece, unsigned mostWorkers) {
    if (bytes.size() < kSurelyLongBytes) return ParseListFileBytes(bytes);
    const std::vector<QByteArrayView> pieces = SplitAtItemTags(WithoutFinalLineEnd(bytes));
    if (firstPiece >= pieces.size()) return {};
    return ParsePieces(pieces, firstPiece, pieces.size(), {}, {}, mostWorkers);
}

QByteArray BuildListFileBytes(const std::vector<ItemRow>& rows) {
    qsizetype expected = 1024;
    if (!rows.empty()) {
        // The first record's size times the count keeps the appends from growing the buffer.
        Utf8Builder first(1024);
        AppendRecordBytes(first, rows.front());
        // Later names and numbers run longer than the first ones, hence the eighth more.
        expected += first.size() * static_cast<qsizetype>(rows.size()) * 9 / 8;
    }
    Utf8Builder out(expected);
    for (const ItemRow& row : rows) AppendRecordBytes(out, row);
    out.appendLatin1(QLatin1String("\r\n"));
    return out.take();
}

QString SaveItemsToFile(const std::vector<ItemRow>& rows, const QString& path, qint64 maxBytes) {
    // Written a piece of a quarter megabyte at a time: the same buffer serves the whole list, so
    // a long list costs no more per item than a short one and is never whole in memory.
    constexpr qsizetype kPieceBytes = qsizetype{256} << 10;
    FileReplacement file(path);
    if (QString failure = file.open(); !failure.isEmpty()) return failure;
    Utf8Builder piece(qsizetype{64} << 10);
    qint64 total = 0;
    const auto writePiece = [&] {
        total += piece.size();
        // Past what a load reads, the rest is only counted for the message.
        if (total > maxBytes) file.cancel();
        const bool written = total > maxBytes || file.write(piece.view());
        piece.clear();
        return written;
    };
    for (const ItemRow& row : rows) {
        AppendRecordBytes(piece, row);
        if (piece.size() >= kPieceBytes && !writePiece()) return file.failure();
    }
    piece.appendLatin1(QLatin1String("\r\n"));
    if (!writePiece()) return file.failure();
    if (total > maxBytes) {
        return QStringLiteral("The list of ") + QString::number(rows.size()) +
               QStringLiteral(" items is too large to save (") + FormatFileSize(static_cast<quint64>(total)) +
               QStringLiteral(", at most ") + FormatFileSize(static_cast<quint64>(maxBytes)) + QStringLiteral("); ") +
               path + QStringLiteral(" was left as it was.");
    }
    return file.commit();
}

QString SaveGridToFile(const ItemListModel& model, const QString& path, qint64 maxBytes) {
    return SaveItemsToFile(model.items(), path, maxBytes);
}

QByteArray ReadListFileBytes(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    return file.read(maxBytes);
}

QString ReadListFileText(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= maxBytes) return ReadTextFile(path);
    // The same line ends as ReadTextFile makes: CR LF, LF and CR all become CR LF.
    QString text = QString::fromUtf8(ReadListFileBytes(path, maxBytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

void LoadGridFromFile(ItemListModel& model, const QString& path, const LoadProgress& progress) {
    std::vector<ItemRow> rows = ParseListFileBytes(ReadListFileBytes(path), {}, progress);
    for (ItemRow& row : rows) {
        const QString& source = row.cell(ItemColumn::Source);
        row.sourceMissing = source.isEmpty() || !FileExists(source);
    }
    model.setItems(std::move(rows));
}

QSet<QString> MissingSources(const QStringList& sources) {
    QSet<QString> missing;
    QSet<QString> present;
    for (const QString& source : sources) {
        if (missing.contains(source) || present.contains(source)) continue;
        if (!source.isEmpty() && FileExists(source))
            present.insert(source);
        else
            missing.insert(source);
    }
    return missing;
}

ListFileContent ReadListFileContent(const QString& path, qint64 maxBytes) {
    ListFileLoad load(path, maxBytes);
    load.readBytes(maxBytes);
    return {load.bytes(), load.problem()};
}

QString ListReadOnlyMessage(const QString& path, const QString& problem) {
    return QStringLiteral("The list ") + path + QStringLiteral(" cannot be read whole: ") + problem +
           QStringLiteral(".\n\nIt is shown read-only and is not saved, so that the file stays as it is.");
}

QString LoadListItems(ItemListModel& model, const QString& path, const LoadProgress& progress, qint64 maxBytes) {
    ListFileContent content = ReadListFileContent(path, maxBytes);
    model.setItems(ParseListFileBytes(content.bytes, {}, progress));
    return content.problem;
}

}  // namespace quorvex
