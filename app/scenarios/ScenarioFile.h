#pragma once
// The scenario file: a small XML document, UTF-8, CR LF line ends, one element per field under
// XML_DIZ_INFO/MASTER_PAD_VERSION_INFO. Readers take each field by that path, so element order
// and whitespace do not matter to them, and an absent element reads as empty text.

#include "app/scenarios/ScenarioFields.h"
#include "app/scenarios/ScenarioLoudness.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace quorvex {

// The whole file text for these values; the loudness elements only when the option is on.
QByteArray BuildScenarioXml(const ScenarioValues& values, const LoudnessChoice& loudness = {});

struct ScenarioReadResult {
    bool parsed = false;  // the document is well-formed XML
    int errorCode = 0;    // the parser's error code when it is not
    QString errorReason;  // and its reason, with the place of the fault
    // Each field's element text; empty when the element is absent. Elements met before a
    // fault are kept, so a damaged file still gives what can be recognised.
    std::array<std::optional<QString>, kScenarioFieldCount> fields;
    // The loudness elements' texts; empty when absent.
    std::optional<QString> loudness;
    std::optional<QString> loudnessTarget;

    QString text(ScenarioField field) const { return fields[FieldIndex(field)].value_or(QString()); }
    // The loudness option as stored; missing elements read as off.
    LoudnessChoice loudnessChoice() const {
        return LoudnessFromStored(loudness, loudnessTarget, DefaultLoudnessTarget(text(ScenarioField::ConvertTo)));
    }
};

// Error code reported when the file cannot be opened at all.
inline constexpr int kScenarioFileUnreadable = 1000;

// Scenario files are about 1.5 KB; of a larger file only this much is read, so a huge file
// gives a parse failure with the fields found in its beginning, at once.
inline constexpr qint64 kLargestScenarioFile = 1024 * 1024;

// Reads a scenario document as it streams in; memory stays small whatever the file's size.
ScenarioReadResult ReadScenarioXml(QIODevice& device);
ScenarioReadResult ReadScenarioXml(const QByteArray& bytes);
ScenarioReadResult ReadScenarioFile(const QString& path);

// The message the user sees for a document that could not be parsed: code, line break, reason.
QString ParseFailureMessage(const ScenarioReadResult& result);

}  // namespace quorvex
