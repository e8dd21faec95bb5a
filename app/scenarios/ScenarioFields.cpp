/*
 * Describes each scenario field by its element name, its kind and, for list fields, the function
 * giving its fixed choices, all in one table indexed by FieldIndex. FieldInfo and ElementName read
 * the table, and ListEntries turns every choice list into Qt strings once and serves them by
 * field.
 */
#include "app/scenarios/ScenarioFields.h"

#include "platform/converter/ConverterValueLists.h"

#include <QStringList>

namespace quorvex {

namespace {

// Wraps a function returning a list reference into one returning its address, so every list
// field's table entry has the same pointer-to-function type.
template <const std::vector<std::string>& (*Get)()>
const std::vector<std::string>* ListOf() {
    return &Get();
}

// Entries must stay in FieldIndex order, because the table is read only by that index. Check and
// Number fields carry no list.
const std::array<ScenarioFieldInfo, kScenarioFieldCount> kFields{{
    {"Prefix", FieldKind::List, &ListOf<NamePatternList>},
    {"ConvertTo", FieldKind::List, &ListOf<OutputFormatList>},
    {"VideoCodec", FieldKind::List, &ListOf<VideoCodecList>},
    {"VideoResolution", FieldKind::List, &ListOf<VideoResolutionList>},
    {"ManualRes", FieldKind::Check, nullptr},
    {"ManualResX", FieldKind::Number, nullptr},
    {"ManualResY", FieldKind::Number, nullptr},
    {"VideoRate", FieldKind::List, &ListOf<VideoRateList>},
    {"VideoAspect", FieldKind::List, &ListOf<VideoAspectList>},
    {"VideoFPS", FieldKind::List, &ListOf<VideoFpsList>},
    {"VideoBitrate", FieldKind::Number, nullptr},
    {"VideoMinRate", FieldKind::Number, nullptr},
    {"VideoMaxRate", FieldKind::Number, nullptr},
    {"VideoBufferSize", FieldKind::Number, nullptr},
    {"VideoQMin", FieldKind::Number, nullptr},
    {"VideoQMax", FieldKind::Number, nullptr},
    {"VideoFPSx", FieldKind::Number, nullptr},
    {"AudioCodec", FieldKind::List, &ListOf<AudioCodecList>},
    {"AudioRate", FieldKind::List, &ListOf<AudioRateList>},
    {"AudioBitrate", FieldKind::Number, nullptr},
    {"AudioSample", FieldKind::List, &ListOf<AudioSampleList>},
    {"txtAudioSample", FieldKind::Number, nullptr},
    {"AudioChannels", FieldKind::List, &ListOf<AudioChannelsList>},
    {"AudioProfile", FieldKind::List, &ListOf<AacProfileList>},
}};

}  // namespace

const ScenarioFieldInfo& FieldInfo(ScenarioField field) { return kFields[FieldIndex(field)]; }

QString ElementName(ScenarioField field) { return QString::fromLatin1(FieldInfo(field).element); }

const std::vector<std::string>& NamePatternList() {
    // Six name patterns built from the placeholders that BuildOutputName replaces.
    static const std::vector<std::string> list{
        "[file_name].[convert_extension]",
        "[file_name].[source_extension].[convert_extension]",
        "[file_name]_[123].[convert_extension]",
        "[file_name]_[123].[source_extension].[convert_extension]",
        "[123].[convert_extension]",
        "[123].[source_extension].[convert_extension]",
    };
    return list;
}

const QStringList& ListEntries(ScenarioField field) {
    // Built once, on the first call, for all fields; a field with no list function gets an empty
    // QStringList.
    static const auto lists = [] {
        std::array<QStringList, kScenarioFieldCount> result;
        for (int i = 0; i < kScenarioFieldCount; ++i) {
            if (const auto list = kFields[i].list) {
                for (const std::string& entry : *list()) result[i] << QString::fromStdString(entry);
            }
        }
        return result;
    }();
    return lists[FieldIndex(field)];
}

}  // namespace quorvex
