#pragma once
// The 24 fields of a conversion scenario, in the order they are stored and loaded. The order is
// behaviour, not layout: loading a list field sets off reactions that overwrite later number
// fields, and because each number comes after the list that overwrites it, stored numbers win.

#include "app/scenarios/ScenarioLoudness.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace quorvex {

enum class ScenarioField : int {
    Prefix = 0,
    ConvertTo,
    VideoCodec,
    VideoResolution,
    ManualRes,
    ManualResX,
    ManualResY,
    VideoRate,
    VideoAspect,
    VideoFPS,
    VideoBitrate,
    VideoMinRate,
    VideoMaxRate,
    VideoBufferSize,
    VideoQMin,
    VideoQMax,
    VideoFPSx,
    AudioCodec,
    AudioRate,
    AudioBitrate,
    AudioSample,
    TxtAudioSample,
    AudioChannels,
    AudioProfile,
};

inline constexpr int kScenarioFieldCount = 24;

enum class FieldKind {
    List,    // the entry's full text; must be an entry of the field's list
    Check,   // "1" on, "0" off
    Number,  // text as typed; "-1" leaves the converter's default
};

struct ScenarioFieldInfo {
    const char* element;  // the XML element name
    FieldKind kind;
    // The field's value list, in the converter's order; null for non-list fields.
    const std::vector<std::string>* (*list)();
};

const ScenarioFieldInfo& FieldInfo(ScenarioField field);
QString ElementName(ScenarioField field);
inline int FieldIndex(ScenarioField field) { return static_cast<int>(field); }
inline ScenarioField FieldAt(int index) { return static_cast<ScenarioField>(index); }

// The six output name patterns of the Prefix field; the first is the default.
const std::vector<std::string>& NamePatternList();

// A field's value list as texts (empty for non-list fields).
const QStringList& ListEntries(ScenarioField field);

using ScenarioValues = std::array<QString, kScenarioFieldCount>;

// A named output profile; the name is its file name without ".xml".
struct Scenario {
    QString name;
    ScenarioValues values;
    LoudnessChoice loudness;

    const QString& value(ScenarioField field) const { return values[FieldIndex(field)]; }
};

}  // namespace quorvex
