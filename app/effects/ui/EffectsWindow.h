#pragma once
// The effects window gavs_frmMain: a video list joined end to end and an effects list applied
// in order, written as an effects script on demand: tried in the external player ("Run"),
// saved anywhere, or saved and added to the main list ("Add"). Effects are edited in the effect
// dialog (EffectFiltersDialog).

#include "app/lists/ItemListModel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace quorvex {

class AddFilesRun;
class EffectFiltersDialog;
class IEffectsHost;
class IUserDialogs;
class ItemGridView;
enum class EffectPage;

// Opens the window over `owner`, empty or, with a script path, with that script read back.
class EffectsWindow;
EffectsWindow* OpenEffectsWindow(IEffectsHost& host, QWidget* owner, const QString& script = {});

class EffectsWindow : public QWidget {
    Q_OBJECT
public:
    EffectsWindow(IEffectsHost& host, QWidget* owner = nullptr);
    ~EffectsWindow() override;

    // The script of the two lists as they stand.
    QString CreateAVS() const;
    // Reads a script: returns its whole text and refills both lists from it (the video files go
    // through the normal adding path, so they arrive after adding has run).
    QString GetAVSFile(const QString& sFile);

    // Whether an audio dub is written as AudioDubEx (the AudioDub page's box sets it).
    bool g_bAudioDubEx = false;

    // The commands, as their buttons run them.
    void addVideoFiles();
    void removeVideos();
    void moveVideo(int step);
    void openHelp();
    void openEffect(EffectPage page);
    void editEffect();
    void removeEffects();
    void runScript();
    void saveAsAvs();
    void addToList();
    // The renderer check behind the warning strip (tmrMsg runs it every second until it passes).
    void checkRenderer();

    // The parts, for tests and the window pictures.
    ItemListModel& videos() { return videos_; }
    ItemGridView* videoGrid() const { return cGrid1_; }
    QTableWidget* effectsGrid() const { return cGrid2_; }
    QStringList effectTexts() const;
    int effectIcon(int row) const;
    QWidget* warningStrip() const { return strip_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* videoHint() const { return videoHint_; }
    QLabel* effectsHint() const { return effectsHint_; }
    QMenu* effectsMenu() const { return effectsMenu_; }
    QToolBar* videoToolbar() const { return videoBar_; }
    QToolBar* effectsToolbar() const { return effectsBar_; }
    QPushButton* addButton() const { return cmdAdd_; }
    QPushButton* exitButton() const { return cmdExit_; }
    EffectFiltersDialog* filtersDialog() const;
    AddFilesRun* addingRun() const { return addRun_.get(); }
    QTimer& rendererTimer() { return tmrMsg_; }
    // Running while the effects menu is about to offer itself.
    const QTimer& effectsMenuTimer() const { return tmrDisplayEffectsMenu_; }

signals:
    // Adding files to the video list has ended.
    void videosAdded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EffectsWindowLayout.cpp
    void buildControls();
    QToolBar* buildVideoToolbar();
    QToolBar* buildEffectsToolbar();
    QWidget* buildWarningStrip();
    void placeHint(QLabel* hint, QWidget* over);

    void addVideoPaths(const QStringList& paths);
    void videosArrived();
    void putEffect(const QString& text, int icon, bool replaceSelected);
    void effectAccepted();
    // Asks where to save the script (with the overwrite question); empty when the user declined.
    QString askScriptPath();
    bool writeScript(const QString& path);
    void updateHints();
    void openRequirements();

    IUserDialogs& dialogs();

    IEffectsHost& host_;
    ItemListModel videos_;
    std::unique_ptr<AddFilesRun> addRun_;
    QPointer<EffectFiltersDialog> filters_;
    QTimer tmrMsg_;
    QTimer tmrDisplayEffectsMenu_;
    bool offerEffects_ = false;  // the adding under way was asked for with "Add Video File(s)"

    QWidget* strip_ = nullptr;
    QToolBar* videoBar_ = nullptr;
    QToolBar* effectsBar_ = nullptr;
    QToolButton* effectsButton_ = nullptr;
    QMenu* effectsMenu_ = nullptr;
    ItemGridView* cGrid1_ = nullptr;
    QTableWidget* cGrid2_ = nullptr;
    QLabel* videoHint_ = nullptr;
    QLabel* effectsHint_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

}  // namespace quorvex
