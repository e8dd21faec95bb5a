/*
 * Shared base for the modal tool dialogs that run a list through a conversion control. When no
 * control is passed, the constructor creates a converter control of its own behind an adapter. A
 * tool calls buildControls first, which creates every widget. It then calls bindRun, which
 * connects the RunSession's signals to those widgets and the buttons to start and abort, and then
 * fills the destination, scenarios and end-event boxes. The tool announces its run last. While the
 * Exit button is disabled, both the close button and Escape are refused.
 */
#include "app/tools/ui/ToolRunWindow.h"

#include "app/common/AppOptions.h"
#include "app/common/DestinationDefaults.h"
#include "app/common/FolderActions.h"
#include "app/common/RunLog.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/RunSession.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"
#include "platform/converter/ConverterControl.h"
#include "platform/dialogs/UserDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>

namespace quorvex {

// The destination history is kept in PathHistory under the application folder.
ToolRunWindow::ToolRunWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : QDialog(parent),
      host_(host),
      control_(control),
      history_(host.applicationFolder() + QStringLiteral("/PathHistory")) {
    setModal(true);
    // ownControl_ is declared before ownAdapter_, so the adapter is destroyed before the control
    // it was built on.
    if (control_ == nullptr) {
        ownControl_ = std::make_unique<ConverterControl>();
        ownAdapter_ = std::make_unique<ConverterControlAdapter>(*ownControl_);
        control_ = ownAdapter_.get();
    }
}

ToolRunWindow::~ToolRunWindow() = default;

// Dialogs are parented to this window, so they appear over it and not over the main window.
IUserDialogs& ToolRunWindow::dialogs() { return host_.dialogs().forWindow(this); }

QString ToolRunWindow::destinationFolder() const { return txtToPath_->currentText(); }

// The box is set only when the text differs, so an unchanged destination leaves the edited text
// untouched.
void ToolRunWindow::showDestination(const QString& destination) {
    if (destination != txtToPath_->currentText()) txtToPath_->setCurrentText(destination);
}

// Must follow buildControls: it dereferences the built widgets and wraps txtToPath_ in
// destination_, which the path buttons, links and fillDestination all use.
void ToolRunWindow::bindRun(RunSession& s, std::function<void()> start, std::function<void()> abort) {
    session_ = &s;
    // The run's questions come up over this window, not over the main window.
    s.setDialogs(dialogs());
    destination_ = std::make_unique<ComboPathAdapter>(txtToPath_);
    connect(&s, &RunSession::logLine, this, &ToolRunWindow::appendLogLine);
    connect(&s, &RunSession::statusChanged, lblProgressCurrent_, &QLabel::setText);
    connect(&s, &RunSession::totalChanged, lblProgressTotal_, &QLabel::setText);
    connect(&s, &RunSession::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    connect(&s, &RunSession::barsChanged, this, &ToolRunWindow::showBars);
    connect(&s, &RunSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(&s, &RunSession::errorLinkVisible, lblError_, &QWidget::setVisible);
    connect(&s, &RunSession::buttonsChanged, this, &ToolRunWindow::showButtons);
    connect(&s, &RunSession::restoreWindow, this, [this] {
        if (isMinimized()) showNormal();
    });
    connect(&s, &RunSession::runEnded, this, &ToolRunWindow::runEnded);
    // Connected after the re-emitting connection above, so runEnded listeners hear of the end
    // first. This handler gathers the end-of-run check boxes, the destination and the session's
    // result. It lets the tool add its own details through describeRunEnd, then hands everything
    // to the host.
    connect(&s, &RunSession::runEnded, this, [this](bool aborted) {
        ToolRunEnd end;
        end.playSound = chkPlaySound_->isChecked();
        end.openFolder = chkOpenDestFolder_->isChecked();
        end.turnOff = chkTurnOffComputer_->isChecked();
        end.destination = destinationFolder();
        end.runFailed = session_->failed();
        end.aborted = aborted;
        end.toolTitle = toolTitle_;
        end.outcome = session_->outcome();
        end.windowActive = isActiveWindow();
        describeRunEnd(end);
        host_.runEnded(end, this);
    });

    session_->setToolTitle(toolTitle_);
    // The run is logged as started only if start left the session running. The destination is
    // remembered either way.
    connect(cmdStart_, &QPushButton::clicked, this, [this, start = std::move(start)] {
        start();
        if (session_->running()) LogRunStarted(toolTitle_, session_->items().count(), destinationFolder());
        rememberDestination();
    });
    // A tool that stops more than the job passes its own abort; otherwise Abort asks the session.
    if (!abort) abort = [this] { session_->requestAbort(); };
    connect(cmdAbort_, &QPushButton::clicked, this, std::move(abort));
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSelectPath_, &QPushButton::clicked, this,
            [this] { SelectNewDirectory(dialogs(), *destination_, history_); });
    connect(lblOpenDestination_, &QLabel::linkActivated, this, [this] {
        OpenFolder(txtToPath_->currentText(), dialogs(), host_.system(), destination_.get(), &history_);
    });
    connect(lblError_, &QLabel::linkActivated, this, [this] { ShellOpen(host_.system(), session_->lastErrorPath()); });
    connect(cboScens_, &QComboBox::currentIndexChanged, this, &ToolRunWindow::scenarioChosen);
    connect(lblSetAsDefault_, &QLabel::linkActivated, this, &ToolRunWindow::setAsDefault);
    // When propertiesLinkEdits is false, this class leaves the Scenario Properties link
    // unconnected.
    if (propertiesLinkEdits_)
        connect(lblScenarioProperties_, &QLabel::linkActivated, this, &ToolRunWindow::editScenario);
    connect(cmdEdit_, &QPushButton::clicked, this, &ToolRunWindow::editScenario);
    // Tab 1 is the Log; showing it scrolls to the newest line.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) txtLog_->moveCursor(QTextCursor::End);
    });

    tabs_->setCurrentIndex(0);
    s.appendLog(QStringLiteral("Loading properties..."));
    // The destination must be filled before the scenarios. fillScenarios calls scenarioChosen,
    // which replaces an unchosen destination with the media folder for the selected scenario.
    fillDestination();
    fillScenarios(-1);
    // The three end-event boxes start from the saved options.
    const AppOptions& options = CurrentOptions();
    chkPlaySound_->setChecked(options.EndPlaySound);
    chkOpenDestFolder_->setChecked(options.EndOpenFolder);
    chkTurnOffComputer_->setChecked(options.EndTurnOff);
    setWindowTitle(s.caption());
}

// Loads the history into the combo, then chooses the default destination from that history.
void ToolRunWindow::fillDestination() {
    FillCombInLast(*destination_, history_);
    // The lists folder that start-up puts into the history is no place for converted media.
    txtToPath_->setCurrentText(DefaultDestination(history_, CurrentOptions().ListsFolder, host_.applicationFolder(),
                                                  IsSoundScenarioName(ReadMainScenario())));
}

void ToolRunWindow::rememberDestination() {
    // A folder typed into the box is offered first the next time, as a browsed one is.
    const QString folder = destinationFolder();
    // A path that is not an existing folder is not recorded; for example, a typed folder that does
    // not exist yet.
    if (!QFileInfo(folder).isDir()) return;
    // A history that cannot be written is said in the run's log; the run itself goes on.
    if (const QString problem = history_.add(folder); !problem.isEmpty()) session_->appendLog(problem);
    // Reloads the combo so the added folder shows in the list.
    FillCombInLast(*destination_, history_);
}

// position < 0: select the default scenario by name, as every scenario list does on opening.
void ToolRunWindow::fillScenarios(int position) {
    // ScenarioStore refills scenarios_ and selects `position`.
    ScenarioStore(host_.applicationFolder(), dialogs()).FillScenarioCombo(scenarios_, position);
    if (position < 0) scenarios_.selectName(ReadMainScenario());
    {
        // Blocking signals keeps the refill from calling scenarioChosen for each intermediate
        // index; it is called once, below.
        const QSignalBlocker quiet(cboScens_);
        cboScens_->clear();
        cboScens_->addItems(scenarios_.names);
        cboScens_->setCurrentIndex(scenarios_.selected);
    }
    scenarioChosen(scenarios_.selected);
}

void ToolRunWindow::scenarioChosen(int index) {
    scenarios_.selected = index;
    // Sound goes to the Music folder, pictures to Videos, until the user picks a folder.
    if (IsUnchosenDestination(destinationFolder(), CurrentOptions().ListsFolder, host_.applicationFolder()))
        txtToPath_->setCurrentText(MediaFolderFor(IsSoundScenarioName(scenarios_.selectedName())));
    // The Set as default link is usable only when SetDefaultFormatEna allows it for the current
    // choice and the main window's scenarios.
    SetLinkEnabled(lblSetAsDefault_, SetDefaultFormatEna(scenarios_, host_.mainScenarios()));
}

void ToolRunWindow::setAsDefault() {
    SetAsDefault(scenarios_.selectedName(), host_);
    // The chosen scenario is now the default, so the link is disabled at once.
    SetLinkEnabled(lblSetAsDefault_, false);
}

void ToolRunWindow::editScenario() {
    host_.openScenarioEditor(scenarios_.selected);
    keepScenarioChoice();
}

void ToolRunWindow::keepScenarioChoice() {
    // The editor may have added or erased scenarios, which moves the positions: the window
    // keeps its scenario by name, and only falls back to the first one when it was erased.
    const QString chosen = scenarios_.selectedName();
    // Example: the chosen scenario sits at position 3 and the editor inserts one before it.
    // fillScenarios(0) selects position 0. selectName then finds the name at 4, the combo moves to
    // 4 quietly, and scenarioChosen(4) runs. If the name was erased, selectName fails and position
    // 0 remains.
    fillScenarios(0);
    if (scenarios_.selectName(chosen)) {
        const QSignalBlocker quiet(cboScens_);
        cboScens_->setCurrentIndex(scenarios_.selected);
    }
    scenarioChosen(scenarios_.selected);
}

void ToolRunWindow::appendLogLine(const QString& line) { AppendRunLogLine(txtLog_, line); }

void ToolRunWindow::showBars(const RunBars& bars) {
    ShowRunBars(bars, currentBar_, runBar_);
    lblFPS_->setText(bars.fps);
}

void ToolRunWindow::showButtons(const RunButtons& buttons) {
    ShowRunButtons(buttons, {cmdStart_, cmdAbort_, cmdExit_, nullptr});
}

// The run disables Exit while it goes; closing is ignored until Exit is enabled again.
void ToolRunWindow::closeEvent(QCloseEvent* event) {
    if (!cmdExit_->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches reject without a close event, so the same Exit check applies here.
void ToolRunWindow::reject() {
    if (cmdExit_->isEnabled()) QDialog::reject();
}

}  // namespace quorvex
