#pragma once
// The mpv players (preview mode 0 and the external player window) live in a module of their own,
// libquorvex_mpv.so, which links libmpv. The program loads it the first time it makes an mpv
// player, so a start that never plays with mpv loads neither libmpv nor the many libraries
// libmpv pulls in. The module is looked for in the program's lib folder, then beside the
// program (QUORVEX_MPV_MODULE names the one file to use instead).

#include "platform/player/PreviewPlayer.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace quorvex {

// An mpv player drawing into `area` (as MpvPreviewPlayer), or null when the module or libmpv
// cannot be loaded.
std::unique_ptr<IPreviewPlayer> MakeMpvPreviewPlayer(QWidget* area, bool silent = false);

// Why the module could not be loaded, empty while nothing failed.
QString MpvModuleProblem();

// Opens every file in a new external player window of the module; when the module cannot be
// loaded, `tell` gets MpvModuleProblem() instead.
class MpvExternalPlayer : public IExternalPlayer {
public:
    explicit MpvExternalPlayer(std::function<void(const QString&)> tell = {}) : tell_(std::move(tell)) {}
    void playExternal(const QString& argument, const QString& title) override;

private:
    std::function<void(const QString&)> tell_;
};

}  // namespace quorvex
