/*
 * Manages the folder that holds list files and keeps the tree's list entries in step with it. The
 * constructor makes folder_ end with "/", so every list path is folder_ + name + ".flst" and the
 * paths the tree uses stay consistent. At start-up prepare() makes the folder when needed and
 * falls back to createNewList() when no list exists; tell() is how those creation problems reach
 * the log and the user. Rename and remove ask the user through IUserDialogs themselves, and return
 * an outcome value so the caller knows what to show next.
 */
#include "app/lists/ListsFolder.h"

#include "app/lists/ItemListFile.h"
#include "app/common/PathNames.h"
#include "app/common/ProgramLog.h"
#include "app/common/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace quorvex {

namespace {

// Any key that starts with this prefix counts as the root in IsMainNode; the root's full key adds
// "ITEMS" and the folder, e.g. "##MAINITEMS/x/lists/".
const QString kRootKeyPrefix = QStringLiteral("##MAIN");
const QString kRootKey = QStringLiteral("##MAINITEMS");

// The text followed by `blanks` spaces, e.g. Padded("ab", 2) gives "ab  ".
QString Padded(const char* text, int blanks) { return QString::fromLatin1(text) + QString(blanks, QLatin1Char(' ')); }

// Why the file could not be made, or empty text.
QString CreateEmptyFile(const QString& path) {
    QFile file(path);
    // NewOnly makes the open fail when the file already exists, so an existing list is never
    // emptied; the error text is then what gets returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {};
    return file.errorString();
}

}  // namespace

bool IsMainNode(const QString& key) { return key.startsWith(kRootKeyPrefix); }

bool IsListNodeEditable(const QString& key, const QString& text) {
    return !IsMainNode(key) && text != QLatin1String(kListsRootText);
}

// The trailing "/" lets paths be built by plain concatenation: "/x/lists" becomes "/x/lists/", and
// pathOfList("A") then gives "/x/lists/A.flst".
ListsFolder::ListsFolder(const QString& folder, IUserDialogs& dialogs)
    : folder_(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')), dialogs_(dialogs) {}

QString ListsFolder::rootKey() const { return kRootKey + folder_; }

QString ListsFolder::pathOfList(const QString& name) const {
    return folder_ + name + QLatin1String(kListFileExtension);
}

std::vector<ListEntry> ListsFolder::lists() const {
    const QDir dir(folder_);
    // Hidden and system files are listed too, and the sort ignores case, so "b.flst" comes before
    // "C.flst".
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    std::vector<ListEntry> result;
    for (const QString& fileName : names) {
        // A name that holds ".flst" anywhere passes, e.g. "a.flst.bak", not only one that ends
        // with it.
        if (!fileName.contains(QLatin1String(kListFileExtension))) continue;
        result.push_back({BaseNameOf(fileName), folder_ + fileName});
    }
    return result;
}

QString ListsFolder::nextDefaultName() const {
    // Counts up from 1 until a path is free: with lists 1 and 2 present the result is "New Items
    // List 3". Only existence is checked, so a gap left by a removed list is reused first.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("New Items List ") + QString::number(n);
        if (!QFileInfo::exists(pathOfList(name))) return name;
    }
}

std::vector<ListEntry> ListsFolder::prepare() {
    const QDir dir(folder_);
    // An absent folder and a folder with no files at all take the same path: the folder is made
    // and list number 1 created. A folder holding other files but no list falls through to the
    // check below.
    if (!dir.exists() || dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty()) {
        // MakeFolderPath gives an error number, and strerror turns it into the reason shown in the
        // message.
        if (const int error = MakeFolderPath(folder_); error != 0) {
            tell(ListsFolderNotCreatedMessage(folder_, QString::fromLocal8Bit(std::strerror(error))));
            return {};
        }
        if (auto created = createNewList()) return {*created};
        return {};
    }
    std::vector<ListEntry> result = lists();
    if (result.empty()) {
        if (auto created = createNewList()) result.push_back(*created);
    }
    return result;
}

std::optional<ListEntry> ListsFolder::createNewList() {
    const QString name = nextDefaultName();
    // If a file with this name appears after nextDefaultName chose it, the NewOnly open fails and
    // the problem is told instead of overwriting that file.
    if (const QString problem = CreateEmptyFile(pathOfList(name)); !problem.isEmpty()) {
        tell(ListNotCreatedMessage(pathOfList(name), problem));
        return std::nullopt;
    }
    return ListEntry{name, pathOfList(name)};
}

void ListsFolder::tell(const QString& problem) {
    qCWarning(logLists).noquote() << problem;
    dialogs_.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
}

QString ListsFolderNotCreatedMessage(const QString& folder, const QString& reason) {
    return QStringLiteral("The lists folder ") + folder + QStringLiteral(" cannot be created: ") + reason;
}

QString ListNotCreatedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The list ") + path + QStringLiteral(" cannot be created: ") + reason;
}

RenameResult ListsFolder::renameList(const ListEntry& current, const QString& typedName) {
    // Surrounding blanks are dropped before every check, so " A " is checked and stored as "A".
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        dialogs_.message(Padded("Empty Item Name.", 42));
        return {RenameOutcome::Refused, current};
    }
    if (!IsLegalName(name)) {
        dialogs_.message(Padded("Illegal Item Name.", 42));
        return {RenameOutcome::Refused, current};
    }
    // The names are compared exactly, so a change of letter case alone still counts as a rename.
    if (name == current.name) return {RenameOutcome::Unchanged, current};
    // Built from the folder of the current path, not from folder_.
    const QString newPath = FolderOfPath(current.path) + name + QLatin1String(kListFileExtension);
    if (QFileInfo::exists(newPath)) {
        dialogs_.message(QStringLiteral("Folder name already exists, please select a different name."));
        return {RenameOutcome::Refused, current};
    }
    // A refused rename hands back `current`, so the tree keeps the old name and path.
    if (!QFile::rename(current.path, newPath)) return {RenameOutcome::Failed, current};
    return {RenameOutcome::Renamed, {name, newPath}};
}

RemoveOutcome ListsFolder::removeList(const QString& key, int listCount) {
    // The key is the file path. The root key and a last remaining list are turned down before
    // anything is read or asked.
    if (IsMainNode(key) || listCount < 2) return RemoveOutcome::NotAllowed;
    // Only a list whose text holds an item record asks for confirmation; a list without items is
    // removed without a question.
    if (ReadListFileText(key).contains(QLatin1String("<ITEM>"))) {
        const DialogAnswer answer = dialogs_.message(QStringLiteral("This operation will erase the '") +
                                                         FileNameOfPath(key) + QStringLiteral("', are you sure?"),
                                                     MessageButtons::YesNo, MessageIcon::Information);
        if (answer != DialogAnswer::Yes) return RemoveOutcome::Declined;
    }
    // A failed remove counts only if the file is still there, so a file that was already gone is
    // reported as Removed.
    if (!QFile::remove(key) && QFileInfo::exists(key)) return RemoveOutcome::Failed;
    return RemoveOutcome::Removed;
}

}  // namespace quorvex
