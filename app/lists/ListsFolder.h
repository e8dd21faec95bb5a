#pragma once
// The lists folder: every items list is one ".flst" file in it, named after the list. These are
// the folder operations behind the lists tree; the tree only shows what they return.
//
// Tree keys: the root's key is "##MAINITEMS" followed by the folder; a list's key is the full
// path of its file.

#include "platform/dialogs/UserDialogs.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvex {

inline constexpr char kListFileExtension[] = ".flst";
inline constexpr char kListsRootText[] = "Items Lists";

struct ListEntry {
    QString name;  // the file name without its final extension (inner dots kept)
    QString path;  // the tree key
};

// True for the root's key.
bool IsMainNode(const QString& key);
// Rename and properties work only on a list node whose text is not the root's text.
bool IsListNodeEditable(const QString& key, const QString& text);

enum class RenameOutcome {
    Renamed,    // the file has the new name
    Unchanged,  // the name did not change: close the dialog, nothing else
    Refused,    // a message was shown; the dialog stays open with the name field focused
    Failed,     // the file system refused the rename; the list keeps its old name
};

struct RenameResult {
    RenameOutcome outcome = RenameOutcome::Unchanged;
    ListEntry list;  // the list as it now is
};

enum class RemoveOutcome { NotAllowed, Declined, Removed, Failed };

// What the user is told when the folder or a new list cannot be made; `reason` is the system's.
QString ListsFolderNotCreatedMessage(const QString& folder, const QString& reason);
QString ListNotCreatedMessage(const QString& path, const QString& reason);

class ListsFolder {
public:
    // `folder` is the lists folder; a missing final "/" is added.
    ListsFolder(const QString& folder, IUserDialogs& dialogs);

    const QString& folder() const { return folder_; }
    QString rootKey() const;
    QString pathOfList(const QString& name) const;

    // Every file whose name holds ".flst", sorted by name as the file browser shows them.
    std::vector<ListEntry> lists() const;

    // "New Items List " followed by the smallest n >= 1 that names no list file.
    QString nextDefaultName() const;

    // What the tree shows at start-up: a missing or empty folder is created and gets list
    // number 1, and a folder without lists gets a new list, so there is always one to select.
    // A folder or list that cannot be created is told (and logged); the result is then empty.
    std::vector<ListEntry> prepare();

    // Creates an empty list file with the next default name; a file that cannot be created (a
    // read-only folder) is told and gives nothing.
    std::optional<ListEntry> createNewList();

    // The properties dialog's OK: checks the typed name, tells the user why it is refused, and
    // renames the list file.
    RenameResult renameList(const ListEntry& current, const QString& typedName);

    // Removes the list with the given tree key after asking when it holds items. The root and
    // the last remaining list cannot be removed.
    RemoveOutcome removeList(const QString& key, int listCount);

private:
    void tell(const QString& problem);

    QString folder_;
    IUserDialogs& dialogs_;
};

}  // namespace quorvex
