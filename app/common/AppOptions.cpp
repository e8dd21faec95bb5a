/*
 * Reads and writes the program options held in the General, Events and "IDv Tags" subkeys of the
 * settings store, where every value is kept as text. CurrentOptions holds a single process-wide
 * AppOptions. ReadAppOptions fills it, falling back to defaults for missing or unusable values,
 * and creates and records the default lists folder. The writers attempt every value and report
 * false if any single write failed; window size and main scenario have their own writers.
 */
#include "app/common/AppOptions.h"

#include "app/common/AppConstants.h"
#include "app/common/PathHistory.h"
#include "app/common/ProgramLog.h"
#include "app/common/SettingsRoot.h"
#include "app/common/TextFiles.h"

#include <cstring>

namespace quorvex {

namespace {

// A check box shows a stored "1" as checked; anything else, text included, leaves it clear.
bool ReadCheck(const RegistryRoutines& key, const char* name) {
    // A stored " 1 " is trimmed and counts as checked; "2" or "yes" leaves it clear.
    bool ok = false;
    const int value = key.GetRegistryValue(QString::fromLatin1(name), 0).toString().trimmed().toInt(&ok);
    return ok && value == 1;
}

// A colour that is not a number keeps the colour already shown.
void ReadColour(const RegistryRoutines& key, const char* name, qint64& colour) {
    bool ok = false;
    // A stored " 14540253 " sets the colour; "blue" leaves the previous value in place.
    const qint64 value = key.GetRegistryValue(QString::fromLatin1(name), 0).toString().trimmed().toLongLong(&ok);
    if (ok) colour = value;
}

qint32 ReadNumber(const RegistryRoutines& key, const char* name) {
    // Text that is not a number, or a missing value, reads as 0.
    return key.GetRegistryValue(QString::fromLatin1(name), 0).toString().trimmed().toInt();
}

QString ReadText(const RegistryRoutines& key, const char* name) {
    return key.GetRegistryValue(QString::fromLatin1(name), QString()).toString();
}

bool WriteText(const RegistryRoutines& key, const char* name, const QString& value) {
    // Every value, numbers and checks included, is written with the string type.
    return key.SetRegistryValue(QString::fromLatin1(name), value, kRegString);
}

bool WriteCheck(const RegistryRoutines& key, const char* name, bool checked) {
    // "1" and "0" are what ReadCheck reads back as checked and clear.
    return WriteText(key, name, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

AppOptions& CurrentOptions() {
    // Created on first use and shared by every caller afterwards.
    static AppOptions options;
    return options;
}

void ReadAppOptions(AppOptions& options, const QString& appFolder, const PathHistory& history) {
    const RegistryRoutines general = SettingsKey(QString::fromLatin1(GeneralSubkey));
    options.DisplayPlayer = ReadCheck(general, setting::DisplayPlayer);
    options.GridHotTrack = ReadCheck(general, setting::GridHotTrack);
    options.DisplayTitle = ReadCheck(general, setting::DisplayTitle);
    options.GridLines = ReadCheck(general, setting::GridLines);
    options.CloseAddWindow = ReadCheck(general, setting::CloseAddWindow);
    options.DisplaySplash = ReadCheck(general, setting::DisplaySplash);
    options.OpenAddMenu = ReadCheck(general, setting::OpenAddMenu);
    ReadColour(general, setting::AppColour, options.AppColour);
    ReadColour(general, setting::FontColour, options.FontColour);
    // Only the exact text "1" selects mode 1; " 1" or "2" give mode 0.
    options.PlayerMode = ReadText(general, setting::PlayerMode) == QLatin1String("1") ? 1 : 0;
    // A store from before the option, or a value that is no count, means automatic.
    options.ConvertAtOnce = qMax(0, ReadNumber(general, setting::ConvertAtOnce));

    QString lists = ReadText(general, setting::ListsFolder);
    // A relative value would put the lists wherever the program happened to be started (as
    // root, under "/"): it counts as no value at all.
    if (!lists.isEmpty() && !lists.startsWith(QLatin1Char('/'))) {
        qCWarning(logStartup).noquote() << "The lists folder setting" << lists
                                        << "is not an absolute path; the default lists folder is used";
        lists.clear();
    }
    if (lists.isEmpty()) {
        // The default keeps its trailing slash: "<appFolder>/Main/".
        lists = appFolder + QStringLiteral("/Main/");
        // Whether the folder can be made is told when the lists tree is built from it.
        if (const int error = MakeFolderPath(lists); error != 0)
            qCWarning(logStartup).noquote()
                << "The lists folder" << lists << "cannot be created:" << std::strerror(error);
        // A non-empty text from history.add describes a problem; it is only logged.
        if (const QString problem = history.add(lists); !problem.isEmpty()) qCWarning(logStartup).noquote() << problem;
    }
    // A stored absolute folder is taken as it is: it is neither created nor added to the history
    // here.
    options.ListsFolder = lists;

    // A missing width or height reads as 0.
    options.WindowWidth = ReadNumber(general, setting::WindowWidth);
    options.WindowHeight = ReadNumber(general, setting::WindowHeight);

    const RegistryRoutines events = SettingsKey(QString::fromLatin1(EventsSubkey));
    options.EndPlaySound = ReadCheck(events, setting::EndPlaySound);
    options.EndSoundFile = ReadText(events, setting::EndSoundFile);
    // With no stored sound, the notify.wav shipped in the application folder's sound folder is
    // used.
    if (options.EndSoundFile.isEmpty()) options.EndSoundFile = appFolder + QStringLiteral("/sound/notify.wav");
    options.EndNoticeApp = ReadCheck(events, setting::EndNoticeApp);
    options.EndNoticeCommand = ReadText(events, setting::EndNoticeCommand);
    options.EndOpenFolder = ReadCheck(events, setting::EndOpenFolder);
    options.EndTurnOff = ReadCheck(events, setting::EndTurnOff);

    const RegistryRoutines tags = SettingsKey(QString::fromLatin1(TagsSubkey));
    options.TagTitle = ReadText(tags, setting::TagTitle);
    options.TagAuthor = ReadText(tags, setting::TagAuthor);
    options.TagComment = ReadText(tags, setting::TagComment);
    qCInfo(logStartup).noquote() << "Options read; lists folder" << options.ListsFolder;
}

QString ReadMainScenario() {
    const QString name = SettingsKey(QString::fromLatin1(GeneralSubkey))
                             .GetRegistryValue(QString::fromLatin1(setting::MainScenario))
                             .toString();
    // A missing or empty name falls back to "A General".
    return name.isEmpty() ? QString::fromLatin1(DefaultScenarioName) : name;
}

bool WriteAppOptions(const AppOptions& o) {
    const RegistryRoutines general = SettingsKey(QString::fromLatin1(GeneralSubkey));
    // "&=" does not short-circuit, so every write is attempted; one failure is enough for a false
    // result.
    bool ok = true;
    ok &= WriteCheck(general, setting::DisplayPlayer, o.DisplayPlayer);
    ok &= WriteCheck(general, setting::GridHotTrack, o.GridHotTrack);
    ok &= WriteCheck(general, setting::DisplayTitle, o.DisplayTitle);
    ok &= WriteCheck(general, setting::GridLines, o.GridLines);
    ok &= WriteText(general, setting::AppColour, QString::number(o.AppColour));
    ok &= WriteText(general, setting::FontColour, QString::number(o.FontColour));
    ok &= WriteCheck(general, setting::CloseAddWindow, o.CloseAddWindow);
    ok &= WriteCheck(general, setting::DisplaySplash, o.DisplaySplash);
    ok &= WriteCheck(general, setting::OpenAddMenu, o.OpenAddMenu);
    // Written as "1" or "0", the only two values ReadAppOptions tells apart.
    ok &= WriteText(general, setting::PlayerMode, o.PlayerMode == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    ok &= WriteText(general, setting::ListsFolder, o.ListsFolder);
    ok &= WriteText(general, setting::ConvertAtOnce, QString::number(o.ConvertAtOnce));

    const RegistryRoutines events = SettingsKey(QString::fromLatin1(EventsSubkey));
    ok &= WriteCheck(events, setting::EndOpenFolder, o.EndOpenFolder);
    ok &= WriteCheck(events, setting::EndTurnOff, o.EndTurnOff);
    ok &= WriteCheck(events, setting::EndPlaySound, o.EndPlaySound);
    ok &= WriteText(events, setting::EndSoundFile, o.EndSoundFile);
    ok &= WriteCheck(events, setting::EndNoticeApp, o.EndNoticeApp);
    ok &= WriteText(events, setting::EndNoticeCommand, o.EndNoticeCommand);

    const RegistryRoutines tags = SettingsKey(QString::fromLatin1(TagsSubkey));
    ok &= WriteText(tags, setting::TagTitle, o.TagTitle);
    ok &= WriteText(tags, setting::TagAuthor, o.TagAuthor);
    ok &= WriteText(tags, setting::TagComment, o.TagComment);
    return ok;
}

bool WriteWindowSize(qint32 widthTwips, qint32 heightTwips) {
    const RegistryRoutines general = SettingsKey(QString::fromLatin1(GeneralSubkey));
    // Both writes run before the results are combined, so a failed width does not stop the height
    // from being saved.
    const bool width = WriteText(general, setting::WindowWidth, QString::number(widthTwips));
    const bool height = WriteText(general, setting::WindowHeight, QString::number(heightTwips));
    return width && height;
}

bool WriteMainScenario(const QString& name) {
    return WriteText(SettingsKey(QString::fromLatin1(GeneralSubkey)), setting::MainScenario, name);
}

}  // namespace quorvex
