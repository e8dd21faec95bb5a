#pragma once
// The two entry points of the mpv player module, as the program looks them up by name.

class QString;
class QWidget;

namespace quorvex {

class IPreviewPlayer;

// A new MpvPreviewPlayer(area, silent), owned by the caller.
using MakeMpvPreviewPlayerFunction = IPreviewPlayer* (*)(QWidget* area, bool silent);
inline constexpr const char* kMakeMpvPreviewPlayerSymbol = "quorvex_make_mpv_preview_player";

// Opens an ExternalPlayerWindow for the file of a player argument, titled `title` (empty: the
// file's name).
using PlayMpvExternalFunction = void (*)(const QString& argument, const QString& title);
inline constexpr const char* kPlayMpvExternalSymbol = "quorvex_play_mpv_external";

// The module's interface version (ProgramModule.h): raise it whenever an entry above or the
// player interface changes, so that a module from an older install is refused instead of called.
inline constexpr int kMpvModuleInterfaceVersion = 1;

}  // namespace quorvex
