#include "app/tools/ui/JoinerWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"
#include "platform/converter/ConverterControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>

namespace quorvex {

void OpenJoinerWindow(IToolHost& host, QWidget* parent) {
    if (host.items().itemCount() == 0) return;
    JoinerWindow window(host, parent);
    window.exec();
}

JoinerWindow::JoinerWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : QDialog(parent), host_(host), history_(host.applicationFolder() + QStringLiteral("/PathHistory")) {
    setObjectName(QStringLiteral("g_frmVideoJoiner"));
    setModal(true);
    if (control == nullptr) {
        ownControl_ = std::make_unique<ConverterControl>();
        ownAdapter_ = std::make_unique<ConverterControlAdapter>(*ownControl_);
        control = ownAdapter_.get();
    }
    run_ = std::make_unique<JoinerRun>(host_, *control);
    buildControls();
    destination_ = std::make_unique<ComboPathAdapter>(txtToPath_);
    bindRun();

    tabs_->setCurrentIndex(0);
    run_->session().appendLog(QStringLiteral("Loading properties..."));
    fillDestination();
    fillScenarios(-1);
    run_->announce();
    const AppOptions& options = CurrentOptions();
    chkPlaySound_->setChecked(options.EndPlaySound);
    chkOpenDestFolder_->setChecked(options.EndOpenFolder);
    chkTurnOffComputer_->setChecked(options.EndTurnOff);
    showStage(JoinStage::Idle);
    setWindowTitle(run_->session().caption());
}

JoinerWindow::~JoinerWindow() {
    // The run goes before the control it listens to.
    run_.reset();
}

QString JoinerWindow::destinationFolder() const { return txtToPath_->currentText(); }

QString JoinerWindow::destinationWithSlash() const {
    QString folder = destinationFolder();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QLabel* JoinerWindow::stageLabel(JoinStage stage) const {
    switch (stage) {
        case JoinStage::Bridging: return lblBridging_;
        case JoinStage::Joining: return lblJoining_;
        case JoinStage::Converting: return lblConverting_;
        case JoinStage::Idle: break;
    }
    return nullptr;
}

void JoinerWindow::bindRun() {
    RunSession& s = run_->session();
    connect(&s, &RunSession::statusChanged, lblProgressCurrent_, &QLabel::setText);
    connect(&s, &RunSession::totalChanged, lblProgressTotal_, &QLabel::setText);
    connect(&s, &RunSession::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    connect(&s, &RunSession::barsChanged, this, &JoinerWindow::showBars);
    connect(&s, &RunSession::errorLinkVisible, lblError_, &QWidget::setVisible);
    connect(&s, &RunSession::logLine, this, &JoinerWindow::appendLogLine);
    connect(&s, &RunSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(&s, &RunSession::buttonsChanged, this, &JoinerWindow::showButtons);
    connect(&s, &RunSession::restoreWindow, this, [this] {
        if (isMinimized()) showNormal();
    });
    connect(run_.get(), &JoinerRun::stageChanged, this, &JoinerWindow::showStage);
    connect(&s, &RunSession::runEnded, this, &JoinerWindow::runEnded);
    connect(&s, &RunSession::runEnded, this, [this](bool aborted) {
        ToolRunEnd end;
        end.playSound = chkPlaySound_->isChecked();
        end.openFolder = chkOpenDestFolder_->isChecked();
        end.turnOff = chkTurnOffComputer_->isChecked();
        end.destination = destinationFolder();
        end.runFailed = RunErrorFlag();
        end.aborted = aborted;
        end.skipEndEvents = !run_->finishedConverting();
        end.toolTitle = QStringLiteral("Video Joiner");
        end.outcome = run_->session().outcome();
        end.windowActive = isActiveWindow();
        host_.runEnded(end, this);
    });

    connect(cmdStart_, &QPushButton::clicked, this, &JoinerWindow::start);
    connect(cmdAbort_, &QPushButton::clicked, this, [this] { run_->abort(); });
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSelectPath_, &QPushButton::clicked, this,
            [this] { SelectNewDirectory(host_.dialogs(), *destination_, history_); });
    connect(lblOpenDestination_, &QLabel::linkActivated, this, [this] {
        OpenFolder(txtToPath_->currentText(), host_.dialogs(), host_.system(), destination_.get(), &history_);
    });
    connect(lblError_, &QLabel::linkActivated, this,
            [this] { ShellOpen(host_.system(), run_->session().lastErrorPath()); });
    connect(cboScens_, &QComboBox::currentIndexChanged, this, &JoinerWindow::scenarioChosen);
    connect(lblSetAsDefault_, &QLabel::linkActivated, this, &JoinerWindow::setAsDefault);
    connect(cmdEdit_, &QPushButton::clicked, this, &JoinerWindow::editScenario);
    connect(cmdEditBridge_, &QPushButton::clicked, this, &JoinerWindow::editBridge);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) txtLog_->moveCursor(QTextCursor::End);
    });
}

void JoinerWindow::fillDestination() {
    FillCombInLast(*destination_, history_);
    if (txtToPath_->currentText().isEmpty())
        txtToPath_->setCurrentText(host_.applicationFolder() + QLatin1Char('/'));
}

// position < 0: the default scenario by name, and the bridge found by its name.
void JoinerWindow::fillScenarios(int position) {
    const ScenarioStore store(host_.applicationFolder(), host_.dialogs());
    store.FillScenarioCombo(scenarios_, position);
    if (position < 0) scenarios_.selectName(ReadMainScenario());
    {
        const QSignalBlocker quiet(cboScens_);
        cboScens_->clear();
        cboScens_->addItems(scenarios_.names);
        cboScens_->setCurrentIndex(scenarios_.selected);
    }
    scenarioChosen(scenarios_.selected);
    if (position >= 0) return;
    store.FillScenarioCombo(bridges_, 0);
    bridges_.selected = SelectCbo(bridges_.names, QString::fromLatin1(kBridgeScenarioText));
    cboBridges_->clear();
    cboBridges_->addItems(bridges_.names);
    cboBridges_->setCurrentIndex(bridges_.selected);
}

void JoinerWindow::scenarioChosen(int index) {
    scenarios_.selected = index;
    SetLinkEnabled(lblSetAsDefault_, SetDefaultFormatEna(scenarios_, host_.mainScenarios()));
}

void JoinerWindow::setAsDefault() {
    SetAsDefault(scenarios_.selectedName(), host_);
    SetLinkEnabled(lblSetAsDefault_, false);
}

void JoinerWindow::editScenario() {
    host_.openScenarioEditor(scenarios_.selected);
    fillScenarios(qMax(0, host_.mainScenarios().selected));
    setAsDefault();
}

void JoinerWindow::editBridge() {
    host_.openScenarioEditor(bridges_.selected);
    // The destination list comes back with its first entry selected.
    fillScenarios(0);
}

void JoinerWindow::start() {
    QString destination = txtToPath_->currentText();
    JoinChoice choice;
    choice.bridgeName = bridges_.selectedName();
    choice.bridgePosition = bridges_.selected;
    choice.destinationName = scenarios_.selectedName();
    choice.destinationPosition = scenarios_.selected;
    choice.joinedPattern = txtJoinedFileName_->text();
    choice.listName = host_.listName();
    run_->start(destination, choice);
    if (destination != txtToPath_->currentText()) txtToPath_->setCurrentText(destination);
}

void JoinerWindow::showStage(JoinStage stage) {
    for (const JoinStage each : {JoinStage::Bridging, JoinStage::Joining, JoinStage::Converting}) {
        QLabel* label = stageLabel(each);
        QFont font = label->font();
        font.setBold(each == stage);
        label->setFont(font);
    }
}

void JoinerWindow::appendLogLine(const QString& line) { AppendRunLogLine(txtLog_, line); }

void JoinerWindow::showBars(const RunBars& bars) {
    ShowRunBars(bars, currentBar_, runBar_);
    lblFPS_->setText(bars.fps);
}

void JoinerWindow::showButtons(const RunButtons& buttons) {
    ShowRunButtons(buttons, {cmdStart_, cmdAbort_, cmdExit_, nullptr});
}

void JoinerWindow::closeEvent(QCloseEvent* event) {
    if (!cmdExit_->isEnabled()) {
        event->ignore();
        return;
    }
    ClearJoinTempFolder(destinationWithSlash());
    QDialog::closeEvent(event);
}

void JoinerWindow::reject() {
    if (!cmdExit_->isEnabled()) return;
    ClearJoinTempFolder(destinationWithSlash());
    QDialog::reject();
}

}  // namespace quorvex
