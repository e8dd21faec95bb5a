#pragma once
// Where a tool writes when the user has not chosen a folder yet. The path history always holds
// the lists folder (start-up adds it), which is no place for converted media, nor is the
// program's own folder (under /opt for a system install, not writable by the user).

#include <QString>

namespace quorvex {

class PathHistory;

// The user's Videos folder (Music for sound), else the home folder; ends in "/".
QString MediaFolderFor(bool sound);

// The folder a tool window shows first: the newest folder of the history that the user chose
// (anything but the lists folder and the application folder), else MediaFolderFor(sound).
// Ends in "/".
QString DefaultDestination(const PathHistory& history, const QString& listsFolder, const QString& applicationFolder,
                           bool sound);

// True for a folder the user did not choose: empty, the lists folder, the application folder or
// one of the media folders above (so a change of scenario may replace it).
bool IsUnchosenDestination(const QString& folder, const QString& listsFolder, const QString& applicationFolder);

// A scenario that writes sound only ("Audio MP3 - ...", "Audio WAV - ...").
bool IsSoundScenarioName(const QString& name);

}  // namespace quorvex
