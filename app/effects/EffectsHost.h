#pragma once
// What the effects window needs from the window that opens it: the main list's normal adding
// path, the external player, the application folder, media information for its own video list,
// and the dialogs and system actions. The main window implements it; tests pass a plain fake.

#include <QString>
#include <QStringList>

namespace quorvex {

class IMediaExaminer;
class ISystemActions;
class IUserDialogs;

class IEffectsHost {
public:
    virtual ~IEffectsHost() = default;

    // Adds files to the main window's current list as the Add command does (media information,
    // duplicate and unreadable-file questions).
    virtual void addToMainList(const QStringList& paths) = 0;
    // Plays a file in a player window of its own.
    virtual void playExternal(const QString& path) = 0;
    // The folder that holds "effects.avs" and the help pages.
    virtual QString applicationFolder() const = 0;
    // Examines the files of the window's video list.
    virtual IMediaExaminer& examiner() = 0;
    virtual IUserDialogs& dialogs() = 0;
    virtual ISystemActions& system() = 0;
    // Whether this build renders effects scripts; without it the window warns before adding one.
    virtual bool scriptRendererAvailable() const { return true; }
};

}  // namespace quorvex
