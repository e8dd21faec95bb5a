/*
 * Holds the 24 field texts of the scenario being edited and applies the editor's reactions:
 * choosing a list entry runs react, which rewrites dependent fields and the enabled flags. List
 * texts enter only through chooseEntry, which accepts an exact list entry and then reacts. Numbers
 * enter through setNumber with no reaction, and applyStored routes a stored text by its field
 * kind. Because reactions overwrite later number fields, loading stored values in field order
 * makes the stored numbers land last.
 */
#include "app/scenarios/WorkingScenario.h"

#include "platform/converter/ConverterValueLists.h"

#include <algorithm>
#include <climits>

namespace quorvex {

namespace {

const QString kNotSet = QStringLiteral("-1");
const QString kAsDefault = QStringLiteral("As Default");
const QString kEmptyCodec = QStringLiteral("Empty");

QString NumberText(int value) { return QString::number(value); }

// Output formats whose files hold sound only, for which the video codec becomes "Empty".
bool IsAudioOnlyFormat(const QString& entry) {
    // Takes the first three characters with blanks removed: "MP3 - x" gives "MP3" and "AB - x"
    // gives "AB". Only MP3, WAV and OGG count here, a narrower set than DefaultLoudnessTarget's.
    const QString head = entry.left(3).remove(QLatin1Char(' '));
    return head == QLatin1String("MP3") || head == QLatin1String("WAV") || head == QLatin1String("OGG");
}

}  // namespace

void WorkingScenario::setLoudnessOn(bool on) {
    // Switching on from off resets the target to the format's default; switching on while already
    // on, or switching off, keeps the target as it was.
    if (on && !loudness_.on) loudness_.targetLufs = DefaultLoudnessTarget(value(ScenarioField::ConvertTo));
    loudness_.on = on;
}

// Example: "AVI - Audio Video Interleave (DIVX)" gives "AVI"; text without " -" comes back whole.
QString FormatCodeOf(const QString& outputFormatEntry) {
    const qsizetype dash = outputFormatEntry.indexOf(QLatin1String(" -"));
    return dash < 0 ? outputFormatEntry : outputFormatEntry.left(dash);
}

// Reads an optional sign and ASCII digits after trimming: " 12ab" gives 12, "+7" gives 7, and "-"
// or "x" gives 0. A value outside int is clamped, while digits beyond long long's range fail the
// conversion and give 0.
int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))) ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128) ++end;
    bool ok = false;
    const long long value = trimmed.left(end).toLongLong(&ok);
    if (!ok) return 0;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

WorkingScenario::WorkingScenario() {
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        // Sets the defaults: each list on its first entry, each check on "1" and each number on
        // "-1".
        switch (FieldInfo(FieldAt(i)).kind) {
            case FieldKind::List:
                values_[i] = ListEntries(FieldAt(i)).value(0);
                break;
            case FieldKind::Check:
                values_[i] = QStringLiteral("1");
                break;
            case FieldKind::Number:
                values_[i] = kNotSet;
                break;
        }
    }
    // The first entries set off their reactions too, as they do when the editor loads.
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        // Numbers set by a reaction, such as the VideoRate preset, replace the "-1" defaults, and
        // later lists' reactions run after earlier ones.
        if (FieldInfo(FieldAt(i)).kind == FieldKind::List) react(FieldAt(i));
    }
}

int WorkingScenario::position(ScenarioField field) const {
    if (FieldInfo(field).kind != FieldKind::List) return -1;
    // Gives -1 for a non-list field or for a value not in its list.
    return static_cast<int>(ListEntries(field).indexOf(value(field)));
}

bool WorkingScenario::chooseEntry(ScenarioField field, const QString& text) {
    // Requires an exact entry, so a stored text that matches none changes neither the field nor
    // anything its reaction would set.
    if (FieldInfo(field).kind != FieldKind::List || !ListEntries(field).contains(text)) return false;
    setValue(field, text);
    react(field);
    return true;
}

bool WorkingScenario::choosePosition(ScenarioField field, int position) {
    const QStringList& entries = ListEntries(field);
    // Range-checked before indexing; a non-list field has an empty list, so this always fails for
    // it.
    if (position < 0 || position >= entries.size()) return false;
    return chooseEntry(field, entries[position]);
}

void WorkingScenario::setNumber(ScenarioField field, const QString& text) {
    if (FieldInfo(field).kind == FieldKind::Number) setValue(field, text);
}

void WorkingScenario::setManualResolution(bool on) {
    setValue(ScenarioField::ManualRes, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void WorkingScenario::applyStored(ScenarioField field, const QString& text) {
    switch (FieldInfo(field).kind) {
        case FieldKind::List:
            chooseEntry(field, text);
            break;
        // A Check text goes to the manual-resolution flag, nonzero meaning on; text that is no
        // integer, such as "yes", leaves the flag unchanged.
        case FieldKind::Check: {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            if (ok) setManualResolution(number != 0);
            break;
        }
        case FieldKind::Number:
            setNumber(field, text);
            break;
    }
}

// Re-runs the three preset reactions, replacing TxtAudioSample, the six video rate numbers and
// AudioBitrate with their presets, even where the user typed other values.
void WorkingScenario::reapplyPresets() {
    react(ScenarioField::AudioSample);
    react(ScenarioField::VideoRate);
    react(ScenarioField::AudioRate);
}

QString WorkingScenario::formatCode() const { return FormatCodeOf(value(ScenarioField::ConvertTo)); }

void WorkingScenario::react(ScenarioField field) {
    const QString entry = value(field);
    switch (field) {
        case ScenarioField::ConvertTo:
            // chooseEntry also runs VideoCodec's reaction, so the video group flag follows the
            // format.
            chooseEntry(ScenarioField::VideoCodec, IsAudioOnlyFormat(entry) ? kEmptyCodec : kAsDefault);
            break;
        case ScenarioField::VideoCodec:
            videoGroupEnabled_ = entry != kEmptyCodec;
            break;
        case ScenarioField::VideoResolution: {
            // Reads only the first word: "Same ..." resets both sizes to "-1", a word like
            // "640x480" splits at the first x into "640" and "480", and any other word leaves both
            // sizes alone.
            const QString firstWord = entry.section(QLatin1Char(' '), 0, 0);
            if (firstWord == QLatin1String("Same")) {
                setValue(ScenarioField::ManualResX, kNotSet);
                setValue(ScenarioField::ManualResY, kNotSet);
            } else if (const qsizetype x = firstWord.indexOf(QLatin1Char('x')); x >= 0) {
                setValue(ScenarioField::ManualResX, firstWord.left(x));
                setValue(ScenarioField::ManualResY, firstWord.mid(x + 1));
            }
            break;
        }
        case ScenarioField::VideoRate: {
            // Presets are indexed one past the list position: the first entry reads preset 1, and
            // a value not in the list (position -1) reads preset 0.
            const VideoRatePreset preset = VideoRatePresetAt(position(field) + 1);
            setValue(ScenarioField::VideoBitrate, NumberText(preset.bitrateKbps));
            setValue(ScenarioField::VideoMinRate, NumberText(preset.minRateKbps));
            setValue(ScenarioField::VideoMaxRate, NumberText(preset.maxRateKbps));
            setValue(ScenarioField::VideoBufferSize, NumberText(preset.bufferKbit));
            setValue(ScenarioField::VideoQMin, NumberText(preset.qMin));
            setValue(ScenarioField::VideoQMax, NumberText(preset.qMax));
            break;
        }
        case ScenarioField::VideoFPS:
            // Any frame-rate choice resets VideoFPSx to "-1".
            setValue(ScenarioField::VideoFPSx, kNotSet);
            break;
        case ScenarioField::AudioCodec:
            audioGroupEnabled_ = entry != kEmptyCodec;
            aacProfileEnabled_ = entry == QLatin1String("MP4-AAC");
            // AudioProfile is forced to "As Default" for every codec except MP4-AAC; choosing
            // MP4-AAC keeps whatever profile was set.
            if (!aacProfileEnabled_) setValue(ScenarioField::AudioProfile, kAsDefault);
            break;
        case ScenarioField::AudioRate:
            setValue(ScenarioField::AudioBitrate, NumberText(AudioBitratePresetAt(position(field) + 1)));
            break;
        case ScenarioField::AudioSample:
            setValue(ScenarioField::TxtAudioSample, NumberText(AudioSamplePresetAt(position(field) + 1)));
            break;
        default:
            break;
    }
}

}  // namespace quorvex
