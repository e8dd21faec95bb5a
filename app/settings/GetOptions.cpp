/*
 * Reads the stored options and then replaces colours and window sizes that no window could use.
 * StoreOptions writes the user's edits and adopts them. Only when the write succeeded does it
 * reread them through the same replacing path.
 */
#include "app/settings/GetOptions.h"

#include "app/common/PathHistory.h"

namespace quorvex {

namespace {

void DropImpossibleColour(qint64& colour) {
    // Example: 16777216 (one past 0xFFFFFF) and -1 both become 0, while 0xFFFFFF and 255 stay as
    // they are.
    if (colour < 0 || colour > 0xFFFFFF) colour = 0;
}

void DropImpossibleSize(qint32& twips) {
    // Only the upper bound is checked here; a negative size is not changed by this function.
    if (twips > kMaxWindowTwips) twips = 0;
}

}  // namespace

void GetOptions(AppOptions& options, const QString& appFolder, const PathHistory& history) {
    ReadAppOptions(options, appFolder, history);
    DropImpossibleColour(options.AppColour);
    DropImpossibleColour(options.FontColour);
    DropImpossibleSize(options.WindowWidth);
    DropImpossibleSize(options.WindowHeight);
}

OptionsStoreResult StoreOptions(const AppOptions& edited, AppOptions& current, const QString& appFolder,
                                const PathHistory& history) {
    OptionsStoreResult result;
    // Compared before `current` is overwritten below, since afterwards the two would always be
    // equal.
    result.listsFolderChanged = edited.ListsFolder != current.ListsFolder;
    result.written = WriteAppOptions(edited);
    // Assigned even when the write failed, so the user's edit holds for the rest of this run.
    current = edited;
    if (result.written) GetOptions(current, appFolder, history);
    return result;
}

}  // namespace quorvex
