#pragma once
// The audio CD window g_frmVideoCDBurner: converts the sound of every item of the current list
// to WAV files and burns them as an audio CD, one track per item, with the burner control
// cAudioBurner1 that lives on the window. It binds its controls to an AudioCdRun and the drive
// panel to AudioCdDrives, and holds no run logic.

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tavrin {
class cAudioBurner;
}

namespace quorvex {

class AudioCdDrives;
class AudioCdRun;
class ConverterControl;
class IConversionControl;
class IToolHost;
struct AudioCdRunEnd;
struct RunBars;
struct RunButtons;

// Opens the audio CD window on the host's list, modeless, owned by `parent` (an open one is
// brought to the front). Nothing opens for an empty list.
void OpenAudioCdWindow(IToolHost& host, QWidget* parent);

class AudioCdWindow : public QWidget {
    Q_OBJECT
public:
    // With no control the window converts with a converter control of its own.
    AudioCdWindow(IToolHost& host, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~AudioCdWindow() override;

    // The list against an 80-minute disc: the size bar and its line.
    void showListSize(qint64 totalSeconds, int itemCount);
    // The same for the marked items of the host's list, as they are now.
    void showMarkedListSize();

    AudioCdRun& run() { return *run_; }
    tavrin::cAudioBurner& burner() { return *burner_; }
    // The folder under which each run makes its own folder for its WAV files ("tmpcd/" under
    // the destination folder).
    QString temporaryFolder() const;
    QString imagePath() const;
    // Reads the drives again (after the caller attached or changed one).
    void refreshDrives();

    QComboBox* driveCombo() const { return cboDrv_; }
    QComboBox* speedCombo() const { return cboSpeed_; }
    QLabel* diskSizeLabel() const { return lblDiskSize_; }
    QLabel* diskCapacityLabel() const { return lblDiskCapacity_; }
    QLabel* imageFileLabel() const { return lblImageFile_; }
    QLabel* stateLabel() const { return lblState_; }
    QPushButton* openCdButton() const { return cmdOpenCD_; }
    QPushButton* closeCdButton() const { return cmdClose_; }
    QLabel* browseLink() const { return lblBrowse_; }
    QProgressBar* sizeBar() const { return prgSize_; }
    QLabel* dataSizeLabel() const { return lblDataSize_; }
    QProgressBar* currentBar() const { return currentBar_; }
    QProgressBar* runBar() const { return runBar_; }
    QLabel* currentLabel() const { return lblProgressCurrent_; }
    QLabel* totalLabel() const { return lblProgressTotal_; }
    QLabel* timeLeftLabel() const { return lblTimeLeft_; }
    QLabel* errorLink() const { return lblError_; }
    QTabWidget* tabs() const { return tabs_; }
    QPlainTextEdit* logBox() const { return txtLog_; }
    QCheckBox* playSoundBox() const { return chkPlaySound_; }
    QCheckBox* turnOffBox() const { return chkTurnOffComputer_; }
    QCheckBox* cdDoorBox() const { return chkOpenDestinationFolder_; }
    QCheckBox* sameLoudnessBox() const { return chkSameLoudness_; }
    QCheckBox* simulateBox() const { return chkSimulate_; }
    QCheckBox* verifyBox() const { return chkVerify_; }
    QSpinBox* pauseBox() const { return spnPause_; }
    QPushButton* startButton() const { return cmdStart_; }
    QPushButton* abortButton() const { return cmdAbort_; }
    QPushButton* exitButton() const { return cmdExit_; }

signals:
    // Both stages are over (or the run stopped): the burn finished, failed, or was aborted.
    void runFinished(bool burned);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // AudioCdWindowLayout.cpp
    void buildControls();
    QWidget* buildPropertiesPage();
    QWidget* buildProgressPanel();

    void bindRun();
    void driveChosen(int index);
    void openDoor();
    void closeDoor();
    void browse();
    void appendLogLine(const QString& line);
    void showBars(const RunBars& bars);
    void showButtons(const RunButtons& buttons);
    void setDriveControlsEnabled(bool enabled);
    void runEnded(const AudioCdRunEnd& end);
    QString selectedLetter() const;

    IToolHost& host_;
    QString destination_;
    std::unique_ptr<tavrin::cAudioBurner> burner_;
    std::unique_ptr<AudioCdDrives> drives_;
    std::unique_ptr<ConverterControl> ownControl_;
    std::unique_ptr<IConversionControl> ownAdapter_;
    std::unique_ptr<AudioCdRun> run_;
    bool closed_ = false;

    QComboBox* cboDrv_ = nullptr;
    QComboBox* cboSpeed_ = nullptr;
    QLabel* lblDiskSize_ = nullptr;
    QLabel* lblDiskCapacity_ = nullptr;
    QLabel* lblState_ = nullptr;
    QLabel* lblImageFile_ = nullptr;  // where the image entry writes, shown before the burn
    QPushButton* cmdOpenCD_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* lblBrowse_ = nullptr;
    QProgressBar* prgSize_ = nullptr;
    QLabel* lblDataSize_ = nullptr;
    QProgressBar* currentBar_ = nullptr;
    QProgressBar* runBar_ = nullptr;
    QLabel* lblProgressCurrent_ = nullptr;
    QLabel* lblProgressTotal_ = nullptr;
    QLabel* lblTimeLeft_ = nullptr;
    QLabel* lblError_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* txtLog_ = nullptr;
    QCheckBox* chkPlaySound_ = nullptr;
    QCheckBox* chkTurnOffComputer_ = nullptr;
    QCheckBox* chkOpenDestinationFolder_ = nullptr;
    QCheckBox* chkSameLoudness_ = nullptr;
    QCheckBox* chkSimulate_ = nullptr;
    QCheckBox* chkVerify_ = nullptr;
    QSpinBox* spnPause_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdAbort_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

}  // namespace quorvex
