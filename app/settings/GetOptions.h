#pragma once
// Loading and storing the options the Options dialog edits.

#include "app/common/AppOptions.h"

namespace quorvex {

class PathHistory;

// Every option from the settings store into `options`, by the "when missing" rules. A stored
// colour outside 0..0xFFFFFF or a window size too large for any screen counts as missing, so
// a damaged store never gives a window impossible colours or sizes.
void GetOptions(AppOptions& options, const QString& appFolder, const PathHistory& history);

struct OptionsStoreResult {
    bool written = false;             // every value reached the store
    bool listsFolderChanged = false;  // the caller rebuilds its lists tree on the new folder
};

// The Options dialog's OK: writes `edited` to the store and makes it the current options.
// When every value was written, `current` is read back from the store; when a write failed
// (a missing subkey, no write access) `current` keeps what the user chose, for this run only.
OptionsStoreResult StoreOptions(const AppOptions& edited, AppOptions& current, const QString& appFolder,
                                const PathHistory& history);

// The largest window side accepted from the store: 32767 pixels, the X11 limit, in twips.
inline constexpr qint32 kMaxWindowTwips = 32767 * kTwipsPerPixel;

}  // namespace quorvex
