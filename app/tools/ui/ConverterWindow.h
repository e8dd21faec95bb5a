#pragma once
// The converter window g_frmVideoConverter: converts every item of the current list with one
// scenario into one folder. It binds its controls to a ConverterRun and holds no run logic.

#include "app/common/PathHistory.h"
#include "app/common/ui/ComboPathAdapter.h"
#include "app/scenarios/ScenarioStore.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quorvex {

class ConverterControl;
class ConverterRun;
class IConversionControl;
class IToolHost;
class RunProgressPanel;
struct RunButtons;

// Opens the converter on the host's list, modal; returns when it closes. Nothing opens for an
// empty list (the caller offers to add files first).
void OpenConverterWindow(IToolHost& host, QWidget* parent);

class ConverterWindow : public QDialog {
    Q_OBJECT
public:
    // With no control the window converts with a converter control of its own.
    ConverterWindow(IToolHost& host, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~ConverterWindow() override;

    QString destinationFolder() const;
    ConverterRun& run() { return *run_; }
    // Escape closes a dialog without a close event; it is refused the same way.
    void reject() override;

    // The controls, for the window's own tests.
    QComboBox* destinationCombo() const { return txtToPath_; }
    QPushButton* selectPathButton() const { return cmdSelectPath_; }
    QLabel* openDestinationLink() const { return lblOpenDestination_; }
    QComboBox* scenarioCombo() const { return cboScens_; }
    QLabel* setAsDefaultLink() const { return lblSetAsDefault_; }
    QLabel* scenarioPropertiesLink() const { return lblScenarioProperties_; }
    QPushButton* editButton() const { return cmdEdit_; }
    QProgressBar* currentBar() const { return currentBar_; }
    QProgressBar* runBar() const { return runBar_; }
    QLabel* currentLabel() const { return lblProgressCurrent_; }
    QLabel* totalLabel() const { return lblProgressTotal_; }
    QLabel* fpsLabel() const { return lblFPS_; }
    QLabel* timeLeftLabel() const { return lblTimeLeft_; }
    QLabel* errorLink() const { return lblError_; }
    QTabWidget* tabs() const { return tabs_; }
    QPlainTextEdit* logBox() const { return txtLog_; }
    QCheckBox* playSoundBox() const { return chkPlaySound_; }
    QCheckBox* openFolderBox() const { return chkOpenDestFolder_; }
    QCheckBox* turnOffBox() const { return chkTurnOffComputer_; }
    QPushButton* startButton() const { return cmdStart_; }
    QPushButton* abortButton() const { return cmdAbort_; }
    QPushButton* exitButton() const { return cmdExit_; }

signals:
    // A run ended; the end-of-job events follow when it was not aborted.
    void runEnded(bool aborted);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // ConverterWindowLayout.cpp
    void buildControls();
    QWidget* buildPropertiesPage();
    QWidget* buildProgressPanel();

    void bindRun();
    void fillDestination();
    void fillScenarios(int position);
    void scenarioChosen(int index);
    void setAsDefault();
    void editScenario();
    void start();
    void appendLogLine(const QString& line);
    void showButtons(const RunButtons& buttons);

    IToolHost& host_;
    std::unique_ptr<ConverterControl> ownControl_;
    std::unique_ptr<IConversionControl> ownAdapter_;
    std::unique_ptr<ConverterRun> run_;
    ScenarioList scenarios_;
    PathHistory history_;
    std::unique_ptr<ComboPathAdapter> destination_;

    QComboBox* txtToPath_ = nullptr;
    QPushButton* cmdSelectPath_ = nullptr;
    QLabel* lblOpenDestination_ = nullptr;
    QComboBox* cboScens_ = nullptr;
    QLabel* lblSetAsDefault_ = nullptr;
    QLabel* lblScenarioProperties_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    RunProgressPanel* progress_ = nullptr;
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
