#pragma once
// What every tool window that runs the converter control over a list shares (the converter and
// the splitter, and the joiner with a bridging list of its own): destination and scenario lists with their links, the
// two bars and the run's labels, the Log tab, the "Events when done:" boxes, Start / Abort / Exit, closing refused
// while a run goes, and the binding of all of it to the run's RunSession. A tool adds its own
// settings above the lists and its own run.

#include "app/common/PathHistory.h"
#include "app/common/ui/AppIcons.h"
#include "app/common/ui/ComboPathAdapter.h"
#include "app/scenarios/ScenarioStore.h"

#include <QDialog>

#include <functional>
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
class IConversionControl;
class IUserDialogs;
class IToolHost;
class RunSession;
struct RunBars;
struct RunButtons;
struct ToolRunEnd;

class ToolRunWindow : public QDialog {
    Q_OBJECT
public:
    ~ToolRunWindow() override;

    QString destinationFolder() const;
    // Escape closes a dialog without a close event; it is refused the same way.
    void reject() override;

    // The controls, for the windows' own tests.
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
    // With no control the window works with a converter control of its own.
    ToolRunWindow(IToolHost& host, QWidget* parent, IConversionControl* control);

    struct Look {
        const char* objectName;  // "g_frmVideoConverter"
        QString title;           // "Video Converter"
        QString caption;         // "Convert many types of Video Files"
        IconId icon;
        QWidget* settings = nullptr;  // the tool's own settings, above the lists
        bool scenarioFirst = false;   // the scenario list above the destination list
        QString scenarioLabel = QStringLiteral("Scenario:");
        QString destinationLabel = QStringLiteral("Destination folder:");
        QWidget* headerSide = nullptr;    // right of the title (the joiner's stage captions)
        QWidget* betweenLists = nullptr;  // between the two lists (the joiner's bridging list)
        QWidget* belowLists = nullptr;    // under the lists (the joiner's file name)
        QString startText = QStringLiteral("Start");
        bool propertiesLinkEdits = true;  // "Scenario Properties" opens the editor
        QString helpPage;                 // the shipped help page, "Video Converter.html"
    };
    // Builds the window; the tool's run is created by then (see bindRun).
    void buildControls(const Look& look);
    // Shows what `session` says, sends Start to `start` and Abort to the session, then fills
    // the log, lists and boxes the way a tool window opens. The tool announces itself after.
    // `abort` replaces the session's abort question when a tool stops more than the job.
    void bindRun(RunSession& session, std::function<void()> start, std::function<void()> abort = {});
    // What the tool adds to the end of a run before the host sees it.
    virtual void describeRunEnd(ToolRunEnd&) {}

    IToolHost& host() { return host_; }
    // What this window asks and tells, shown over it.
    IUserDialogs& dialogs();
    IConversionControl& control() { return *control_; }
    QString scenarioName() const { return scenarios_.selectedName(); }
    int scenarioPosition() const { return scenarios_.selected; }
    // The destination text after Start added a missing final "/".
    void showDestination(const QString& destination);
    // Fills the scenario list again; position < 0 selects the default scenario by name.
    void fillScenarios(int position);
    // Fills the scenario list again after the editor closed, keeping the chosen scenario.
    void keepScenarioChoice();

    void closeEvent(QCloseEvent* event) override;

private:
    // ToolRunWindowLayout.cpp
    QWidget* buildPropertiesPage(const Look& look);
    QWidget* buildProgressPanel();

    void fillDestination();
    void rememberDestination();
    void scenarioChosen(int index);
    void setAsDefault();
    void editScenario();
    void appendLogLine(const QString& line);
    void showBars(const RunBars& bars);
    void showButtons(const RunButtons& buttons);

    IToolHost& host_;
    std::unique_ptr<ConverterControl> ownControl_;
    std::unique_ptr<IConversionControl> ownAdapter_;
    IConversionControl* control_ = nullptr;
    RunSession* session_ = nullptr;
    QString toolTitle_;
    bool propertiesLinkEdits_ = true;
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
