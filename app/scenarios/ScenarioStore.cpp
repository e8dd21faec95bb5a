/*
 * Lists, reads, writes and erases scenario files in one folder and keeps a window's ScenarioList
 * in step with it. Every list refill goes through names(), which rescans and sorts the folder.
 * Every read goes through ReadScenarioFile, so each reader shows the same parse failure message,
 * and writing goes through BuildScenarioXml and WriteTextFile. Loading hands present fields to
 * WorkingScenario one by one in index order, so list reactions run before the stored numbers they
 * overwrite are applied. Nothing is cached: each call reads the folder or the file again.
 */
#include "app/scenarios/ScenarioStore.h"

#include "app/scenarios/ScenarioFile.h"
#include "app/common/PathNames.h"
#include "app/common/ProgramLog.h"
#include "app/common/TextFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace quorvex {

namespace {

const QString kExtension = QStringLiteral(".xml");

QString Padded(const QString& text, int blanks) { return text + QString(blanks, QLatin1Char(' ')); }

// Orders without regard to case first, then breaks ties case-sensitively, so names that differ
// only in case always sort the same way: "beta", "alpha", "Alpha" become "Alpha", "alpha", "beta".
bool AlphabeticalLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Names that can be file names here and on the Windows edition.
bool CanBeFileName(const QString& name) { return !name.isEmpty() && IsLegalName(name); }

}  // namespace

// indexOf matches exactly, letter case included.
bool ScenarioList::selectName(const QString& name) {
    const qsizetype at = names.indexOf(name);
    if (at < 0) return false;
    selected = static_cast<int>(at);
    return true;
}

// The folder always ends in "/", so pathOf can append the name directly; "/opt/app" and
// "/opt/app/" both give "/opt/app/Scens/".
ScenarioStore::ScenarioStore(const QString& applicationFolder, IUserDialogs& dialogs)
    : folder_(
          (applicationFolder.endsWith(QLatin1Char('/')) ? applicationFolder : applicationFolder + QLatin1Char('/')) +
          QStringLiteral("Scens/")),
      dialogs_(dialogs) {}

QString ScenarioStore::pathOf(const QString& name) const { return folder_ + name + kExtension; }

QStringList ScenarioStore::names() const {
    const QStringList files =
        QDir(folder_).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList result;
    for (const QString& file : files) {
        // The pattern is matched without regard to letter case; the name must end in ".xml"
        // exactly so that it can be opened as name + ".xml" again. A bare ".xml" names nothing.
        if (file.endsWith(kExtension) && file.size() > kExtension.size()) result << file.chopped(kExtension.size());
    }
    std::sort(result.begin(), result.end(), AlphabeticalLess);
    return result;
}

void ScenarioStore::FillScenarioCombo(ScenarioList& list, int position) const {
    list.names = names();
    if (list.names.isEmpty()) {
        list.selected = -1;
    } else {
        // Out-of-range positions fall back to the first entry: with 5 names, position 7 or -2
        // selects 0 and position 3 selects 3. An empty folder selects none (-1).
        list.selected = position <= 0 || position >= list.names.size() ? 0 : position;
    }
}

// Rescans the folder on each call, so it reflects files made or removed since the list was filled.
bool ScenarioStore::ScenarioExists(const QString& name) const { return names().contains(name); }

// Reads and parses the whole file for one field, and shows the parse message on every call that
// fails.
QString ScenarioStore::GetScenarioValue(ScenarioField field, const QString& name) {
    const ScenarioReadResult result = ReadScenarioFile(pathOf(name));
    if (!result.parsed) dialogs_.message(ParseFailureMessage(result));
    return result.text(field);
}

Scenario ScenarioStore::ReadScenario(const QString& name) {
    const ScenarioReadResult result = ReadScenarioFile(pathOf(name));
    if (!result.parsed) dialogs_.message(ParseFailureMessage(result));
    // Copies the texts raw with no list reactions, so a stored number is kept even where a list
    // would overwrite it.
    Scenario scenario{name, {}, {}};
    for (int i = 0; i < kScenarioFieldCount; ++i) scenario.values[i] = result.text(FieldAt(i));
    scenario.loudness = result.loudnessChoice();
    return scenario;
}

bool ScenarioStore::LoadScenario(const QString& name, WorkingScenario& working) {
    const ScenarioReadResult result = ReadScenarioFile(pathOf(name));
    if (!result.parsed) dialogs_.message(ParseFailureMessage(result));
    // Skips absent elements, which leave the working value as it was, but still applies a present
    // empty element. Index order lets a list's reaction run before the number fields it overwrites
    // are set from the file.
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        if (result.fields[i]) working.applyStored(FieldAt(i), *result.fields[i]);
    }
    // Always set, so a file without loudness elements turns the option off.
    working.setLoudness(result.loudnessChoice());
    return result.parsed;
}

bool ScenarioStore::WriteScenario(const QString& name, const WorkingScenario& working) {
    if (!CanBeFileName(name)) return false;
    ScenarioValues values = working.values();
    // ManualRes is stored from the flag as "1" or "0", whatever text the values hold.
    values[FieldIndex(ScenarioField::ManualRes)] =
        working.manualResolution() ? QStringLiteral("1") : QStringLiteral("0");
    // The document ends in CR LF, which WriteTextFile adds; it also keeps the old file intact
    // until the new one is complete.
    QString text = QString::fromUtf8(BuildScenarioXml(values, working.loudness()));
    text.chop(2);
    const QString failure = WriteTextFile(text, pathOf(name));
    if (failure.isEmpty()) return true;
    // A scenario the user believes saved must not silently stay as it was.
    qCWarning(logScenarios).noquote() << "The scenario" << name << "could not be saved:" << failure;
    dialogs_.message(QStringLiteral("The scenario '") + name + QStringLiteral("' could not be saved: ") + failure,
                     MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

// When the name is not in the refilled list, for example because it cannot be a file name,
// selectName finds nothing and the first entry stays selected (or none, for an empty folder).
void ScenarioStore::SaveScenarioAs(ScenarioList& list, const QString& name, const WorkingScenario& working) {
    WriteScenario(name, working);
    FillScenarioCombo(list, 0);
    list.selectName(name);
}

DialogAnswer ScenarioStore::SaveScenario(const ScenarioList& list, const WorkingScenario& working) {
    const QString name = list.selectedName();
    // The question text is padded with 43 blanks. Only Yes writes, and the answer is returned even
    // when the write then fails; WriteScenario reports that failure itself.
    const DialogAnswer answer = dialogs_.message(
        Padded(QStringLiteral("Save current values to the '") + name + QStringLiteral("' scenario?"), 43),
        MessageButtons::YesNoCancel, MessageIcon::Information);
    if (answer == DialogAnswer::Yes) WriteScenario(name, working);
    return answer;
}

void ScenarioStore::EraseScenario(ScenarioList& list) {
    const QString name = list.selectedName();
    // Refused before any question, with the selection left as it was.
    if (name == QLatin1String(kGeneralScenario)) {
        dialogs_.message(Padded(QStringLiteral("Cannot erase default scenario."), 11));
        return;
    }
    const DialogAnswer answer =
        dialogs_.message(Padded(QStringLiteral("Erase the '") + name + QStringLiteral("' converting scenario?"), 43),
                         MessageButtons::YesNo, MessageIcon::Information);
    if (answer != DialogAnswer::Yes) return;
    // An empty name (nothing selected) or a file that is already gone is not removed, but the list
    // is still refilled below.
    if (!name.isEmpty() && ScenarioExists(name)) {
        QFile file(pathOf(name));
        if (!file.remove()) {
            const QString problem = QStringLiteral("The scenario '") + name +
                                    QStringLiteral("' could not be erased: ") + file.errorString();
            qCWarning(logScenarios).noquote() << problem;
            dialogs_.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
        }
    }
    // Refills after every Yes, so the list drops an erased entry and selects the first one.
    FillScenarioCombo(list, 0);
}

bool ScenarioStore::IsScenarioChanged(const QString& name, const WorkingScenario& working) {
    // One read for all fields: a damaged file is reported once, not once per field.
    const Scenario stored = ReadScenario(name);
    // Compares loudness first: the on flags must match, and the target counts only when the stored
    // option is on, so a target changed while the option is off is no change.
    if (working.loudness().on != stored.loudness.on) return true;
    if (stored.loudness.on && working.loudness().targetLufs != stored.loudness.targetLufs) return true;
    for (int i = 0; i < kScenarioFieldCount; ++i) {
        const ScenarioField field = FieldAt(i);
        // Check fields compare as numbers, so " 1" and "01" equal "1"; other fields compare the
        // trimmed working text with the stored text as read.
        if (FieldInfo(field).kind == FieldKind::Check) {
            if (LeadingNumber(working.value(field)) != LeadingNumber(stored.value(field))) return true;
        } else if (working.value(field).trimmed() != stored.value(field)) {
            return true;
        }
    }
    return false;
}

void ScenarioStore::CheckScens() {
    // An existing folder is left alone, even if it lacks the marker file.
    if (QDir(folder_).exists()) return;
    QString problem;
    // A nonzero result from MakeFolderPath is turned into text with std::strerror.
    if (const int error = MakeFolderPath(folder_); error != 0)
        problem = QString::fromLocal8Bit(std::strerror(error));
    else
        problem = WriteTextFile(QString(), folder_ + QLatin1String(kGeneralScenario));
    if (problem.isEmpty()) return;
    // Without the folder no scenario can be saved: better told at start-up than at each save.
    const QString message =
        QStringLiteral("The scenario folder ") + folder_ + QStringLiteral(" cannot be made: ") + problem;
    qCWarning(logScenarios).noquote() << message;
    dialogs_.message(message, MessageButtons::Ok, MessageIcon::Exclamation);
}

bool IsScenarioErasable(const QString& name) {
    // "A General" starts with "A ", so the second test already covers it; the names are compared
    // exactly, letter case included.
    return name != QLatin1String(kGeneralScenario) && !name.startsWith(QLatin1String("A ")) &&
           name != QLatin1String("Video MPEG - Moving Picture Experts Group") &&
           name != QLatin1String("Video AVI - Audio Video Interleave (DIVX)");
}

// Searches in the given order and case-sensitively, so given names() it finds the alphabetically
// first match.
QString JoiningBridgeScenario(const QStringList& names) {
    for (const QString& name : names) {
        if (name.contains(QLatin1String("Joining Bridge"))) return name;
    }
    return {};
}

}  // namespace quorvex
