#pragma once
// Build constants and feature switches: fixed for a build, read everywhere.

#include <QString>
#include <QStringList>

namespace quorvex {

inline constexpr const char* ProductName = "Quorvex";
inline constexpr const char* AppVersion = "1.0";
inline constexpr const char* FullVersion = "1.0.4";
// The maker's key in the machine settings store: SOFTWARE\<CompanyKey>\<ProductName>.
inline constexpr const char* CompanyKey = "Quorlabs";
// Background of every window and panel: decimal text of the stored colour 0xDDDDDD. An empty
// value leaves the designed colours.
inline constexpr const char* AppBackColour = "14540253";
// Optional background pictures, loaded from "<application folder>/View/" when not empty.
inline constexpr const char* SkinMain = "";
inline constexpr const char* SkinBottom = "";
inline constexpr const char* SkinToolbar = "";
inline constexpr const char* SkinTitle = "";

// Which tools the main window offers (1 = offered).
inline constexpr int FeatureConverter = 1;
inline constexpr int FeatureJoiner = 1;
inline constexpr int FeatureSplitter = 1;
inline constexpr int FeatureAudioCD = 1;
inline constexpr int FeatureEffects = 1;
inline constexpr int FeatureCamera = 1;
inline constexpr int FeatureRecorder = 1;
inline constexpr int FeatureNotes = 1;
// 0: large toolbar icons (28) with captions padded by three blanks, host 900 twips high;
// 1: small icons (22), no padding, host 600 twips high.
inline constexpr int SmallToolbar = 0;
// 1: the lists tree pane, its splitter and the list title bar are shown.
inline constexpr int ShowListsPane = 1;

// "Quorvex 1.0": window captions and the application title.
QString AppTitle();

// The settings root under the machine store: "SOFTWARE\Quorlabs\Quorvex".
QString SettingsKeyRoot();

// The settings root's subkeys. The installer creates all three; start-up checks "General".
inline constexpr const char* GeneralSubkey = "General";
inline constexpr const char* EventsSubkey = "Events";
inline constexpr const char* TagsSubkey = "IDv Tags";

// The scenario every list falls back to; it and the built-in scenarios below, like every name
// that begins with "A ", cannot be erased in the scenario editor.
inline constexpr const char* DefaultScenarioName = "A General";
QStringList BuiltInScenarioNames();

// Sets the application title (QCoreApplication's name and display name when a
// QGuiApplication exists). Called once, first thing at start-up.
void SetAppConstants();

}  // namespace quorvex
