// The entry points of libquorvex_mpv.so (see MpvModuleEntry.h).

#include "platform/player/MpvModuleEntry.h"

#include "platform/player/ExternalPlayerWindow.h"
#include "platform/player/MpvPreviewPlayer.h"
#include "platform/modules/ModuleInterface.h"

// Marks the module with kMpvModuleInterfaceVersion, so that the loader can refuse a module built
// for another version.
QUORVEX_MODULE_INTERFACE(quorvex::kMpvModuleInterfaceVersion)

extern "C" Q_DECL_EXPORT quorvex::IPreviewPlayer* quorvex_make_mpv_preview_player(QWidget* area, bool silent) {
    return new quorvex::MpvPreviewPlayer(area, silent);
}

extern "C" Q_DECL_EXPORT void quorvex_play_mpv_external(const QString& argument, const QString& title) {
    // Nothing keeps this pointer: the window is shown and left to delete itself when it is closed.
    auto* window = new quorvex::ExternalPlayerWindow(quorvex::PathOfPlayerArgument(argument), false, title);
    window->show();
}
