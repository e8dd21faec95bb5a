#pragma once
// The current options, read from the settings store at start-up and after the Options dialog's
// OK; every window reads this record instead of the store.

#include <QString>

namespace quorvex {

class PathHistory;

struct AppOptions {
    QString ListsFolder;  // ends in "/" when it comes from the default
    bool DisplaySplash = false;
    bool CloseAddWindow = false;
    bool OpenAddMenu = false;
    int PlayerMode = 0;  // 1: Qt Multimedia player, 0: mpv player
    bool DisplayPlayer = false;
    bool GridLines = false;
    bool GridHotTrack = false;
    bool DisplayTitle = false;
    qint64 AppColour = 0;  // stored colour, 0x00BBGGRR
    qint64 FontColour = 0;
    qint32 WindowWidth = 0;  // twips; 0 or less means the default size
    qint32 WindowHeight = 0;
    bool EndOpenFolder = false;
    bool EndTurnOff = false;
    bool EndPlaySound = false;
    QString EndSoundFile;  // full path
    bool EndNoticeApp = false;
    QString EndNoticeCommand;
    QString TagTitle;
    QString TagAuthor;
    QString TagComment;
    // Items the converter and the audio CD tool convert at once; 0: automatic (ConvertAtOnce.h).
    int ConvertAtOnce = 0;
};

// The one record shared by every window.
AppOptions& CurrentOptions();

// The main window's size when none is stored.
inline constexpr qint32 kDefaultWindowWidthTwips = 14205;
inline constexpr qint32 kDefaultWindowHeightTwips = 7935;
inline constexpr int kTwipsPerPixel = 15;  // at the 96 dpi the sizes were designed for

// The stored size, or the default for a size of 0 or less.
inline qint32 MainWindowWidthTwips(const AppOptions& o) {
    return o.WindowWidth > 0 ? o.WindowWidth : kDefaultWindowWidthTwips;
}
inline qint32 MainWindowHeightTwips(const AppOptions& o) {
    return o.WindowHeight > 0 ? o.WindowHeight : kDefaultWindowHeightTwips;
}

// Reads every option from the settings root's subkeys into options. A missing subkey or value
// takes its "when missing" value; a colour that is not a number keeps the colour the record
// already holds. A missing lists folder becomes "<application folder>/Main/", which is created
// and put at the top of the path history.
void ReadAppOptions(AppOptions& options, const QString& appFolder, const PathHistory& history);

// Subkey "General" "MainScen": the scenario chosen last, "A General" when missing.
QString ReadMainScenario();

// The Options dialog's OK: every option as text (check boxes "0"/"1", colours and sizes as
// decimal text, "VideoPlayerMode" "1"/"0") into "General", "Events" and "IDv Tags".
// False when any value could not be written (a missing subkey, no write access); the others
// are still written.
bool WriteAppOptions(const AppOptions& options);
// The main window's size in twips ("l_Width", "l_Height"), written when it closes.
bool WriteWindowSize(qint32 widthTwips, qint32 heightTwips);
// "MainScen": the main window's close and the tools' "set as default".
bool WriteMainScenario(const QString& name);

// The settings store values, named as the Options dialog's controls.
namespace setting {
inline constexpr const char* DisplayPlayer = "chkDisplayPlayer";
inline constexpr const char* GridHotTrack = "chkDisplayGridHotTrack";
inline constexpr const char* DisplayTitle = "chkDisplayTitle";
inline constexpr const char* GridLines = "chkDisplayGridLine";
inline constexpr const char* AppColour = "picColor";
inline constexpr const char* FontColour = "picTextColor";
inline constexpr const char* CloseAddWindow = "chkCloseAddWindowAfterAddingFiles";
inline constexpr const char* DisplaySplash = "chkDisplaySplash";
inline constexpr const char* OpenAddMenu = "chkOpenAddMenu";
inline constexpr const char* PlayerMode = "VideoPlayerMode";
inline constexpr const char* ListsFolder = "txtToPath";
inline constexpr const char* WindowWidth = "l_Width";
inline constexpr const char* WindowHeight = "l_Height";
inline constexpr const char* MainScenario = "MainScen";
inline constexpr const char* EndOpenFolder = "chkOpenDestFolder";
inline constexpr const char* EndTurnOff = "chkTurnOffComputer";
inline constexpr const char* EndPlaySound = "chkPlaySound";
inline constexpr const char* EndSoundFile = "txtPlayAtEnd";
inline constexpr const char* EndNoticeApp = "chkNoticeApp";
inline constexpr const char* EndNoticeCommand = "txtAppNotice";
inline constexpr const char* TagTitle = "txtIDvTitle";
inline constexpr const char* TagAuthor = "txtIDvAuthor";
inline constexpr const char* TagComment = "txtIDvComment";
inline constexpr const char* ConvertAtOnce = "cboConvertAtOnce";
}  // namespace setting

}  // namespace quorvex
