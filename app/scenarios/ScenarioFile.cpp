/*
 * Turns scenario values into XML text and reads scenario XML back into per-field texts.
 * BuildScenarioXml writes a fixed layout and escapes each value with EscapedText. ReadScenarioXml
 * streams tokens with QXmlStreamReader and tracks depth to find elements at
 * XML_DIZ_INFO/MASTER_PAD_VERSION_INFO/<field>. It hands each recognised element to ReadFieldText,
 * which consumes that element up to its end tag. ReadScenarioFile and the byte-array overload only
 * adapt their source to a QIODevice, and writer and reader take the field element names from the
 * same FieldInfo table.
 */
#include "app/scenarios/ScenarioFile.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

namespace quorvex {

namespace {

// The root and block names that a field element must sit under; ReadScenarioXml compares against
// them at depths 1 and 2.
const QString kRootElement = QStringLiteral("XML_DIZ_INFO");
const QString kBlockElement = QStringLiteral("MASTER_PAD_VERSION_INFO");

// Characters XML 1.0 can carry at all; others (most control characters) would make the whole
// file unreadable, so they are left out rather than written.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Builds element text for one value: &, < and > become entities, CR becomes a character reference,
// and characters that IsXmlChar rejects are dropped. Quotes stay as they are, since the text never
// lands in an attribute. Example: "a<b\r" gives "a&lt;b&#13;". Working in UCS-4 keeps a surrogate
// pair together, so a character above U+FFFF is tested and copied whole.
QString EscapedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        switch (c) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            // A parser turns a bare CR into LF; the reference keeps it as it was.
            case '\r':
                out += QLatin1String("&#13;");
                break;
            default:
                if (IsXmlChar(c)) out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// Finds the field whose element is `name` by a linear search of all field names; any other
// element, the loudness ones included, gives -1.
int FieldOfElement(QStringView name) {
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        if (name == QLatin1String(FieldInfo(FieldAt(i)).element)) return i;
    }
    return -1;
}

// The text of the element just started, nested elements' text included, up to and with its
// end tag. Read in one loop rather than by Qt's recursive reader, so that a hostile file nested
// thousands of levels deep costs a counter, not the stack. False on a parse error.
bool ReadFieldText(QXmlStreamReader& reader, QString& text) {
    // Counts elements opened inside the field element and not yet closed; the end tag met at zero
    // is the field's own.
    qint64 nested = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += reader.text();
                break;
            case QXmlStreamReader::StartElement:
                ++nested;
                break;
            case QXmlStreamReader::EndElement:
                if (nested == 0) return true;
                --nested;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

// Writes every field in index order, which is the order loading must follow. An empty value
// becomes a self-closing element, and that reads back as present empty text rather than as absent.
QByteArray BuildScenarioXml(const ScenarioValues& values, const LoudnessChoice& loudness) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
    xml += QStringLiteral("<XML_DIZ_INFO>\r\n");
    xml += QStringLiteral("\t<MASTER_PAD_VERSION_INFO>\r\n");
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        const QString name = QLatin1String(FieldInfo(FieldAt(i)).element);
        const QString text = EscapedText(values[i]);
        xml += QStringLiteral("\t\t");
        if (text.isEmpty()) {
            xml += QLatin1Char('<') + name + QStringLiteral(" />");
        } else {
            xml += QLatin1Char('<') + name + QLatin1Char('>') + text + QStringLiteral("</") + name + QLatin1Char('>');
        }
        xml += QStringLiteral("\r\n");
    }
    if (loudness.on) {
        xml += QStringLiteral("\t\t<") + QLatin1String(kLoudnessElement) + QStringLiteral(">1</") +
               QLatin1String(kLoudnessElement) + QStringLiteral(">\r\n");
        xml += QStringLiteral("\t\t<") + QLatin1String(kLoudnessTargetElement) + QLatin1Char('>') +
               LoudnessTargetText(loudness.targetLufs) + QStringLiteral("</") + QLatin1String(kLoudnessTargetElement) +
               QStringLiteral(">\r\n");
    }
    xml += QStringLiteral("\t</MASTER_PAD_VERSION_INFO>\r\n");
    xml += QStringLiteral("</XML_DIZ_INFO>\r\n");
    return xml.toUtf8();
}

// Takes only elements at depth 3 whose parents matched root and block; anything deeper or
// elsewhere is passed over by counting depth. The first element for a slot wins: once the slot
// holds text, a duplicate is not read, and its end tag just lowers the depth.
ScenarioReadResult ReadScenarioXml(QIODevice& device) {
    ScenarioReadResult result;
    QXmlStreamReader reader(&device);
    // Depth of the current element, and whether the path down to it is root/block so far.
    int depth = 0;
    bool inRoot = false;
    bool inBlock = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            if (depth == 1) {
                inRoot = name == kRootElement;
            } else if (depth == 2) {
                inBlock = inRoot && name == kBlockElement;
            } else if (depth == 3 && inBlock) {
                const int field = FieldOfElement(name);
                std::optional<QString>* slot = nullptr;
                if (field >= 0) {
                    slot = &result.fields[field];
                } else if (name == QLatin1String(kLoudnessElement)) {
                    slot = &result.loudness;
                } else if (name == QLatin1String(kLoudnessTargetElement)) {
                    slot = &result.loudnessTarget;
                }
                // ReadFieldText consumes the end tag too, so depth is lowered here instead of in
                // the EndElement branch.
                if (slot && !*slot) {
                    QString text;
                    // On a parse error the loop ends and the fields read so far are kept; the
                    // reader's error is reported below.
                    if (!ReadFieldText(reader, text)) break;
                    *slot = text;
                    --depth;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Leaving the block or the root clears its flag before the depth drops.
            if (depth == 2) inBlock = false;
            if (depth == 1) inRoot = false;
            --depth;
        }
    }
    if (reader.hasError()) {
        result.errorCode = static_cast<int>(reader.error());
        result.errorReason = reader.errorString() + QStringLiteral(" (line ") + QString::number(reader.lineNumber()) +
                             QStringLiteral(", column ") + QString::number(reader.columnNumber()) + QLatin1Char(')');
        return result;
    }
    result.parsed = true;
    return result;
}

ScenarioReadResult ReadScenarioXml(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    // Opens the buffer read-only before parsing; it lives for the whole call, since the reader
    // only borrows it.
    buffer.open(QIODevice::ReadOnly);
    return ReadScenarioXml(buffer);
}

ScenarioReadResult ReadScenarioFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives kScenarioFileUnreadable with the system's reason and
    // leaves `parsed` false, so callers report it the same way as a parse failure.
    if (!file.open(QIODevice::ReadOnly)) {
        ScenarioReadResult result;
        result.errorCode = kScenarioFileUnreadable;
        result.errorReason =
            QStringLiteral("The file ") + path + QStringLiteral(" cannot be read: ") + file.errorString();
        return result;
    }
    // A file over the limit is parsed from its first kLargestScenarioFile bytes only; cut off
    // mid-document, that text ends in a premature-end error.
    if (file.size() > kLargestScenarioFile) return ReadScenarioXml(file.read(kLargestScenarioFile));
    return ReadScenarioXml(file);
}

QString ParseFailureMessage(const ScenarioReadResult& result) {
    // Example: code 1000 with reason "The file x cannot be read: ..." gives "1000", a line break,
    // then that reason.
    return QString::number(result.errorCode) + QLatin1Char('\n') + result.errorReason;
}

}  // namespace quorvex
