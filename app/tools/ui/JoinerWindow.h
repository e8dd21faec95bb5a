#pragma once
// The joiner window g_frmVideoJoiner: makes one file of every item of the current list, through
// a bridging MPEG per item. It binds its controls to a JoinerRun and holds no run logic.

#include "app/common/PathHistory.h"
#include "app/common/ui/ComboPathAdapter.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/tools/JoinerRun.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quorvex {

class ConverterControl;
class IConversionControl;
class IToolHost;
struct RunBars;
struct RunButtons;

// Opens the joiner on the host's list, modal; returns when it closes. Nothing opens for an
// empty list.
void OpenJoinerWindow(IToolHost& host, QWidget* parent);

class JoinerWindow : public QDialog {
    Q_OBJECT
public:
    // With no control the window converts with a converter control of its own.
    JoinerWindow(IToolHost& host, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~JoinerWindow() override;

    QString destinationFolder() const;
    JoinerRun& run() { return *run_; }
    void reject() override;

    QComboBox* destinationCombo() const { return txtToPath_; }
    QComboBox* bridgeCombo() const { return cboBridges_; }
    QPushButton* editBridgeButton() const { return cmdEditBridge_; }
    QComboBox* scenarioCombo() const { return cboScens_; }
    QPushButton* editButton() const { return cmdEdit_; }
    QLabel* setAsDefaultLink() const { return lblSetAsDefault_; }
    QLineEdit* joinedNameBox() const { return txtJoinedFileName_; }
    QLabel* stageLabel(JoinStage stage) const;
    QProgressBar* currentBar() const { return currentBar_; }
    QProgressBar* runBar() const { return runBar_; }
    QLabel* currentLabel() const { return lblProgressCurrent_; }
    QLabel* totalLabel() const { return lblProgressTotal_; }
    QLabel* timeLeftLabel() const { return lblTimeLeft_; }
    QLabel* errorLink() const { return lblError_; }
    QTabWidget* tabs() const { return tabs_; }
    QPlainTextEdit* logBox() const { return txtLog_; }
    QPushButton* startButton() const { return cmdStart_; }
    QPushButton* abortButton() const { return cmdAbort_; }
    QPushButton* exitButton() const { return cmdExit_; }

signals:
    void runEnded(bool aborted);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // JoinerWindowLayout.cpp
    void buildControls();
    QWidget* buildHeader();
    QWidget* buildPropertiesPage();
    QWidget* buildProgressPanel();

    void bindRun();
    void fillDestination();
    void fillScenarios(int position);
    void scenarioChosen(int index);
    void setAsDefault();
    void editScenario();
    void editBridge();
    void start();
    void showStage(JoinStage stage);
    void appendLogLine(const QString& line);
    void showBars(const RunBars& bars);
    void showButtons(const RunButtons& buttons);
    // The destination as the run uses it, ending in "/".
    QString destinationWithSlash() const;

    IToolHost& host_;
    std::unique_ptr<ConverterControl> ownControl_;
    std::unique_ptr<IConversionControl> ownAdapter_;
    std::unique_ptr<JoinerRun> run_;
    ScenarioList scenarios_;
    ScenarioList bridges_;
    PathHistory history_;
    std::unique_ptr<ComboPathAdapter> destination_;

    QLabel* lblBridging_ = nullptr;
    QLabel* lblJoining_ = nullptr;
    QLabel* lblConverting_ = nullptr;
    QComboBox* txtToPath_ = nullptr;
    QPushButton* cmdSelectPath_ = nullptr;
    QLabel* lblOpenDestination_ = nullptr;
    QComboBox* cboBridges_ = nullptr;
    QPushButton* cmdEditBridge_ = nullptr;
    QComboBox* cboScens_ = nullptr;
    QLabel* lblSetAsDefault_ = nullptr;
    QLabel* lblScenarioProperties_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QLineEdit* txtJoinedFileName_ = nullptr;
    QProgressBar* currentBar_ = nullptr;
    QProgressBar* runBar_ = nullptr;
    QLabel* lblProgressCurrent_ = nullptr;
    QLabel* lblProgressTotal_ = nullptr;
    QLabel* lblFPS_ = nullptr;
    QLabel* lblTimeLeft_ = nullptr;
    QLabel* lblError_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPlainTextEdit* txtLog_ = nullptr;
    QCheckBox* chkPlaySound_ = nullptr;
    QCheckBox* chkOpenDestFolder_ = nullptr;
    QCheckBox* chkTurnOffComputer_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdAbort_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

}  // namespace quorvex
