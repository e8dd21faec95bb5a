/*
 * Reads and writes the audio CD window's two check boxes as per-user settings, each stored as the
 * string "1" or "0" under one application name and one section.
 */
#include "app/audiocd/AudioCdChecks.h"

#include "platform/registry/UserSettings.h"

namespace quorvex {

namespace {
const QString kApp = QStringLiteral("Quorvex");
const QString kSection = QStringLiteral("AudioCD");

// Only exactly "1" loads as on; any other stored text, and the "0" passed as fallback, loads as
// off.
bool Load(const QString& key) { return GetUserSetting(kApp, kSection, key, QStringLiteral("0")) == QLatin1String("1"); }
void Save(const QString& key, bool on) {
    SaveUserSetting(kApp, kSection, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}
}  // namespace

// The braces fill the struct in field order: simulate first, then verify.
AudioCdChecks LoadAudioCdChecks() { return {Load(QStringLiteral("Simulate")), Load(QStringLiteral("Verify"))}; }

void SaveAudioCdChecks(const AudioCdChecks& checks) {
    Save(QStringLiteral("Simulate"), checks.simulate);
    Save(QStringLiteral("Verify"), checks.verify);
}

}  // namespace quorvex
