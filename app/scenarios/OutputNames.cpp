/*
 * Turns name patterns into output file names, builds the media filter that the open-file dialogs
 * show and checks extensions against it, and asks the two destination questions of a run. One
 * placeholder helper serves both output names and tag texts. The supported-files table feeds both
 * filter builders and, through the NUL-separated form, the extension check. The question helpers
 * talk to the user only through IUserDialogs and report back a bool or an OverwriteChoice.
 */
#include "app/scenarios/OutputNames.h"

#include "app/scenarios/ScenarioFields.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/common/PathNames.h"
#include "app/common/PathSafety.h"
#include "app/common/TextFiles.h"

#include <QDateTime>
#include <QDir>

#include <array>

namespace quorvex {

namespace {

// Each replacement runs on the text left by the earlier ones; for example
// "[123].[convert_extension]" with position 3 and code "avi" becomes "3.avi". [file_name] takes
// BaseNameOf the cell and [source_extension] its lower-cased ExtensionOf, while the format code is
// inserted as given.
QString ReplacePlaceholders(QString text, const QString& formatCode, const QString& fileCell, int position) {
    text.replace(QLatin1String("[123]"), QString::number(position));
    text.replace(QLatin1String("[file_name]"), BaseNameOf(fileCell));
    text.replace(QLatin1String("[source_extension]"), ExtensionOf(fileCell).toLower());
    text.replace(QLatin1String("[convert_extension]"), formatCode);
    return text;
}

// One file-type entry: the text shown to the user and the ";"-separated patterns it matches.
struct FilterPair {
    const char* description;
    const char* patterns;
};

// The 25 long-standing pairs, in their order, then the formats the media engine opens
// that users have today (web video, camcorder streams, lossless and modern sound). The first
// entry, which the dialog selects, takes the newer formats too: it is the one users look in.
constexpr std::array<FilterPair, 36> kSupportedFiles{{
    {"All supported media files (*.3gp;*.3g2;*.ac3;*.avi;*.avs;*.divx;*.flv;*.hdmov;*.mkv;*.mjpg;"
     "*.mp2;*.mp3;*.mpg;*.m2v;*.mpeg;*.mpv;*.ts;*.mp4;*.m4v;*.nsv;*.nut;*.ogg;*.*.qt;*.mov;*.rm;"
     "*.ram;*.smk;*.vob;*.ogm;*.wav;*.wmv;*.asf;*.webm;*.mka;*.m4a;*.m4b;*.mqv;*.mts;*.m2ts;*.m2t;"
     "*.flac;*.opus;*.oga;*.wv;*.aif;*.aiff;*.aifc;*.wma;*.aac;)",
     "*.3gp;*.3g2;*.ac3;*.avi;*.avs;*.divx;*.flv;*.hdmov;*.mkv;*.mjpg;*.mp2;*.mp3;*.mpg;*.m2v;"
     "*.mpeg;*.mpv;*.ts;*.mp4;*.m4v;*.nsv;*.nut;*.ogg;*.*.qt;*.mov;*.rm;*.ram;*.smk;*.vob;*.ogm;"
     "*.wav;*.wmv;*.asf;*.webm;*.mka;*.m4a;*.m4b;*.mqv;*.mts;*.m2ts;*.m2t;*.flac;*.opus;*.oga;*.wv;"
     "*.aif;*.aiff;*.aifc;*.wma;*.aac;"},
    {"3GP files (*.3gp;*.3g2)", "*.3gp;*.3g2"},
    {"AC3 Dolby Digital (*.ac3)", "*.ac3"},
    {"AVI files (*.avi)", "*.avi"},
    {"AviSynth script files (*.avs)", "*.avs"},
    {"DivX video files (*.divx)", "*.divx"},
    {"Flash Video files (*.flv)", "*.flv"},
    {"HD QuickTime files (*.hdmov)", "*.hdmov"},
    {"Matroska files (*.mkv)", "*.mkv"},
    {"Motion-JPEG video files (*.mjpg)", "*.mjpg"},
    {"MPEG-1 Audio Layer II (*.mp2)", "*.mp2"},
    {"MPEG-1 Audio Layer 3 (MP3) (*.mp3)", "*.mp3"},
    {"MPEG video files (*.mpg;*.m2v;*.mpeg;*.mpv)", "*.mpg;*.m2v;*.mpeg;*.mpv"},
    {"MPEG-2 Transport Stream files (*.ts)", "*.ts"},
    {"MPEG-4 files (*.mp4;*.m4v)", "*.mp4;*.m4v"},
    {"Nullsoft Video files (*.nsv)", "*.nsv"},
    {"NUT files (*.nut)", "*.nut"},
    {"Ogg Media format (*.ogg)", "*.ogg"},
    {"QuickTime files (*.*.qt;*.mov)", "*.*.qt;*.mov"},
    {"RealMedia files (*.rm;*.ram)", "*.rm;*.ram"},
    {"Smacker files (*.smk)", "*.smk"},
    {"DVD Vob file (*.vob)", "*.vob"},
    {"Vorbis files (*.ogm)", "*.ogm"},
    {"Waveform audio format (*.wav)", "*.wav"},
    {"Windows Media Video files (*.wmv;*.asf)", "*.wmv;*.asf"},
    {"WebM files (*.webm)", "*.webm"},
    {"Matroska audio files (*.mka)", "*.mka"},
    {"MPEG-4 audio files (*.m4a;*.m4b)", "*.m4a;*.m4b"},
    {"Sony QuickTime files (*.mqv)", "*.mqv"},
    {"AVCHD and Blu-ray streams (*.mts;*.m2ts;*.m2t)", "*.mts;*.m2ts;*.m2t"},
    {"FLAC files (*.flac)", "*.flac"},
    {"Opus files (*.opus)", "*.opus"},
    {"Ogg audio files (*.oga)", "*.oga"},
    {"WavPack files (*.wv)", "*.wv"},
    {"AIFF files (*.aif;*.aiff;*.aifc)", "*.aif;*.aiff;*.aifc"},
    {"Windows Media Audio and AAC files (*.wma;*.aac)", "*.wma;*.aac"},
}};

}  // namespace

// Lower-cases the whole expanded name, format code included, before SafeEntryName turns it into a
// single entry.
QString BuildOutputName(const QString& pattern, const QString& formatCode, const QString& fileCell, int position) {
    // A File cell comes from a list file the user may have been handed: whatever it holds, the
    // output stays one file in the destination folder.
    return SafeEntryName(ReplacePlaceholders(pattern, formatCode, fileCell, position).toLower());
}

QString BuildOutputName(const WorkingScenario& scenario, const QString& fileCell, int position) {
    // The scenario's Prefix field is the name pattern.
    return BuildOutputName(scenario.value(ScenarioField::Prefix), scenario.formatCode(), fileCell, position);
}

QString ExpandTagText(const QString& text, const QString& formatCode, const QString& fileCell, int position) {
    // Same replacements as for a file name, but with no lower-casing and no SafeEntryName, since
    // the result is tag text and not a path.
    return ReplacePlaceholders(text, formatCode, fileCell, position);
}

QString BuildJoinedName(const QString& pattern, const QString& formatCode, const QTime& time, const QDate& date,
                        const QLocale& locale) {
    // Placeholders absent from the pattern are left alone, and the whole result is lower-cased at
    // the end; a time read as 14:05:09 gives "14-05-09" in the name.
    QString name = pattern;
    name.replace(QLatin1String("[source_extension]"), ExtensionOf(pattern).toLower());
    name.replace(QLatin1String("[dest_extension]"), formatCode.toLower());
    name.replace(QLatin1String("[time]"),
                 time.toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('-')));
    name.replace(QLatin1String("[date]"),
                 locale.toString(date, QLocale::ShortFormat).replace(QLatin1Char('/'), QLatin1Char('-')));
    return name.toLower();
}

QString BuildJoinedName(const QString& pattern, const QString& formatCode) {
    const QTime time = QTime::currentTime();
    const QDate date = QDate::currentDate();
    return BuildJoinedName(pattern, formatCode, time, date, QLocale::system());
}

QString BuildPartName(const QString& destinationFolder, int part, const QString& formatCode) {
    // Plain concatenation with no separator: folder "out/", part 2 and code "AVI" give
    // "out/2.AVI", so the folder is expected to end in "/" as EnsureDestinationFolder leaves it.
    return destinationFolder + QString::number(part) + QLatin1Char('.') + formatCode;
}

QString SupportedFilesFilter() {
    QString filter;
    for (const FilterPair& pair : kSupportedFiles) {
        // Every description and every pattern list is followed by one NUL, so the text ends in a
        // NUL after the last pattern list.
        filter += QLatin1String(pair.description) + QChar(u'\0') + QLatin1String(pair.patterns) + QChar(u'\0');
    }
    return filter;
}

QString SupportedFilesDialogFilter() {
    QStringList parts;
    for (const FilterPair& pair : kSupportedFiles) {
        parts << QLatin1String(pair.description) << QLatin1String(pair.patterns);
    }
    // Any file can be chosen; one the engine cannot open gets the usual refusal when added.
    parts << QStringLiteral("All files (*)") << QStringLiteral("*");
    // For example "3GP files (*.3gp;*.3g2)|*.3gp;*.3g2|…|All files (*)|*"; the catch-all is in
    // this form only, not in SupportedFilesFilter.
    return parts.join(QLatin1Char('|'));
}

bool CheckFormatSupported(const QString& fileName) {
    // Built once, on the first call. The search is a plain substring test over the whole filter
    // text, descriptions included.
    static const QString filter = SupportedFilesFilter();
    return filter.contains(QStringLiteral("*.") + ExtensionOf(fileName).toLower());
}

bool EnsureDestinationFolder(QString& destination, IUserDialogs& dialogs) {
    // The final "/" is added before the existence test, and it stays in `destination` even when
    // the user declines.
    if (!destination.endsWith(QLatin1Char('/'))) destination += QLatin1Char('/');
    if (QDir(destination).exists()) return true;
    const DialogAnswer answer = dialogs.message(
        QStringLiteral("The folder ") + destination + QStringLiteral(" not exist.\nWould you like to create it?"),
        MessageButtons::YesNo, MessageIcon::Information);
    if (answer != DialogAnswer::Yes) return false;
    // A non-zero result from MakeFolderPath counts as failure; the user is told, and the caller
    // gets false.
    if (MakeFolderPath(destination) != 0) {
        dialogs.message(QStringLiteral("The path: ") + destination + QStringLiteral(" cannot be created."));
        return false;
    }
    return true;
}

OverwriteChoice AskOverwrite(const QString& outputPath, IUserDialogs& dialogs) {
    if (!FileExists(outputPath)) return OverwriteChoice::Write;
    const DialogAnswer answer = dialogs.message(
        QStringLiteral("The file: \n") + outputPath + QStringLiteral("\nis already exists, overwrite it?"),
        MessageButtons::YesNoCancel, MessageIcon::Information);
    // Any answer besides Yes or No, such as Cancel, stops the run.
    switch (answer) {
        case DialogAnswer::Yes:
            return OverwriteChoice::Write;
        case DialogAnswer::No:
            return OverwriteChoice::Skip;
        default:
            return OverwriteChoice::Cancel;
    }
}

}  // namespace quorvex
