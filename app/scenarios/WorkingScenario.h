#pragma once
// The one shared set of current scenario values: the scenario editor shows and changes it,
// loading a scenario fills it, saving writes it, and every tool reads it when a run starts.
//
// Choosing a list entry sets off the same reactions as in the editor (an audio-only format
// empties the video codec, a resolution fills width and height, a rate or sample entry fills its
// numbers from the converter's presets, …), so the values here are always what the editor
// would show.

#include "app/scenarios/ScenarioFields.h"

#include <QString>

namespace quorvex {

class WorkingScenario {
public:
    // The editor's initial state: first entry of every list, "-1" in every number, Manual on.
    WorkingScenario();

    QString value(ScenarioField field) const { return values_[FieldIndex(field)]; }
    const ScenarioValues& values() const { return values_; }
    // 0-based position of a list field's entry; -1 for other fields.
    int position(ScenarioField field) const;
    bool manualResolution() const { return values_[FieldIndex(ScenarioField::ManualRes)] == "1"; }

    // Chooses the list entry with exactly this text and runs its reaction; false (and nothing
    // changes) when the text is not an entry of the field's list.
    bool chooseEntry(ScenarioField field, const QString& text);
    bool choosePosition(ScenarioField field, int position);
    // A number box's text, as typed.
    void setNumber(ScenarioField field, const QString& text);
    void setManualResolution(bool on);

    // One stored field as loading a scenario puts it in: a list field selects its entry, the
    // Manual check takes the whole number, a number field takes the text unchanged. A text the
    // field cannot take leaves the working value as it was.
    void applyStored(ScenarioField field, const QString& text);

    // What the editor's scenario list does after a load: the sample-rate, video-rate and
    // audio-rate reactions again, in that order, so the numbers show the presets' values.
    void reapplyPresets();

    // Which editor field groups are enabled.
    bool videoGroupEnabled() const { return videoGroupEnabled_; }
    bool audioGroupEnabled() const { return audioGroupEnabled_; }
    bool aacProfileEnabled() const { return aacProfileEnabled_; }

    // The even-loudness option; off until a scenario or the editor turns it on.
    const LoudnessChoice& loudness() const { return loudness_; }
    void setLoudness(const LoudnessChoice& choice) { loudness_ = choice; }
    // Turns the option on or off; turning it on starts from the output format's usual target.
    void setLoudnessOn(bool on);

    // The output format's code ("AVI", …): the entry's text before its first " -".
    QString formatCode() const;

private:
    void react(ScenarioField field);
    void setValue(ScenarioField field, const QString& text) { values_[FieldIndex(field)] = text; }

    ScenarioValues values_;
    LoudnessChoice loudness_;
    bool videoGroupEnabled_ = true;
    bool audioGroupEnabled_ = true;
    bool aacProfileEnabled_ = false;
};

// The format code of an output format entry: its text up to, not including, the first " -".
QString FormatCodeOf(const QString& outputFormatEntry);

// Whole-number text of a check or number as the program reads it: leading digits with an
// optional sign, 0 when there are none.
int LeadingNumber(const QString& text);

}  // namespace quorvex
