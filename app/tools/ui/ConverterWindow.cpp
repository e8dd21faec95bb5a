#include "app/tools/ui/ConverterWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "app/lists/ItemListModel.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/ConverterRun.h"
#include "app/tools/ScenarioDefault.h"
#include "app/tools/RunErrorFlag.h"
#include "app/tools/ToolHost.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"
#include "platform/converter/ConverterControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>

namespace quorvex {

void OpenConverterWindow(IToolHost& host, QWidget* parent) {
    if (host.items().itemCount() == 0) return;
    ConverterWindow window(host, parent);
    window.exec();
}

ConverterWindow::ConverterWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : QDialog(parent), host_(host), history_(host.applicationFolder() + QStringLiteral("/PathHistory")) {
    setObjectName(QStringLiteral("g_frmVideoConverter"));
    setModal(true);
    if (control == nullptr) {
        ownControl_ = std::make_unique<ConverterControl>();
        ownAdapter_ = std::make_unique<ConverterControlAdapter>(*ownControl_);
        control = ownAdapter_.get();
    }
    run_ = std::make_unique<ConverterRun>(host_, *control);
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
    setWindowTitle(run_->session().caption());
}

ConverterWindow::~ConverterWindow() {
    // The run goes before the control it listens to.
    run_.reset();
}

QString ConverterWindow::destinationFolder() const { return txtToPath_->currentText(); }

void ConverterWindow::bindRun() {
    RunSession& s = run_->session();
    connect(&s, &RunSession::logLine, this, &ConverterWindow::appendLogLine);
    connect(&s, &RunSession::statusChanged, lblProgressCurrent_, &QLabel::setText);
    connect(&s, &RunSession::totalChanged, lblProgressTotal_, &QLabel::setText);
    connect(&s, &RunSession::timeLeftChanged, lblTimeLeft_, &QLabel::setText);
    connect(&s, &RunSession::barsChanged, this, &ConverterWindow::showBars);
    connect(&s, &RunSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(&s, &RunSession::errorLinkVisible, lblError_, &QWidget::setVisible);
    connect(&s, &RunSession::buttonsChanged, this, &ConverterWindow::showButtons);
    connect(&s, &RunSession::restoreWindow, this, [this] {
        if (isMinimized()) showNormal();
    });
    connect(&s, &RunSession::runEnded, this, &ConverterWindow::runEnded);
    connect(&s, &RunSession::runEnded, this, [this](bool aborted) {
        ToolRunEnd end;
        end.playSound = chkPlaySound_->isChecked();
        end.openFolder = chkOpenDestFolder_->isChecked();
        end.turnOff = chkTurnOffComputer_->isChecked();
        end.destination = destinationFolder();
        end.runFailed = RunErrorFlag();
        end.aborted = aborted;
        end.toolTitle = QStringLiteral("Video Converter");
        end.outcome = run_->session().outcome();
        end.windowActive = isActiveWindow();
        host_.runEnded(end, this);
    });

    connect(cmdStart_, &QPushButton::clicked, this, &ConverterWindow::start);
    connect(cmdAbort_, &QPushButton::clicked, this, [this] { run_->abort(); });
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSelectPath_, &QPushButton::clicked, this,
            [this] { SelectNewDirectory(host_.dialogs(), *destination_, history_); });
    connect(lblOpenDestination_, &QLabel::linkActivated, this, [this] {
        OpenFolder(txtToPath_->currentText(), host_.dialogs(), host_.system(), destination_.get(), &history_);
    });
    connect(lblError_, &QLabel::linkActivated, this,
            [this] { ShellOpen(host_.system(), run_->session().lastErrorPath()); });
    connect(cboScens_, &QComboBox::currentIndexChanged, this, &ConverterWindow::scenarioChosen);
    connect(lblSetAsDefault_, &QLabel::linkActivated, this, &ConverterWindow::setAsDefault);
    connect(lblScenarioProperties_, &QLabel::linkActivated, this, &ConverterWindow::editScenario);
    connect(cmdEdit_, &QPushButton::clicked, this, &ConverterWindow::editScenario);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) txtLog_->moveCursor(QTextCursor::End);
    });
}

void ConverterWindow::fillDestination() {
    FillCombInLast(*destination_, history_);
    if (txtToPath_->currentText().isEmpty())
        txtToPath_->setCurrentText(host_.applicationFolder() + QLatin1Char('/'));
}

// position < 0: select the default scenario by name, as every scenario list does on opening.
void ConverterWindow::fillScenarios(int position) {
    ScenarioStore(host_.applicationFolder(), host_.dialogs()).FillScenarioCombo(scenarios_, position);
    if (position < 0) scenarios_.selectName(ReadMainScenario());
    {
        const QSignalBlocker quiet(cboScens_);
        cboScens_->clear();
        cboScens_->addItems(scenarios_.names);
        cboScens_->setCurrentIndex(scenarios_.selected);
    }
    scenarioChosen(scenarios_.selected);
}

void ConverterWindow::scenarioChosen(int index) {
    scenarios_.selected = index;
    SetLinkEnabled(lblSetAsDefault_, SetDefaultFormatEna(scenarios_, host_.mainScenarios()));
}

void ConverterWindow::setAsDefault() {
    SetAsDefault(scenarios_.selectedName(), host_);
    SetLinkEnabled(lblSetAsDefault_, false);
}

void ConverterWindow::editScenario() {
    host_.openScenarioEditor(scenarios_.selected);
    fillScenarios(qMax(0, host_.mainScenarios().selected));
    setAsDefault();
}

void ConverterWindow::start() {
    QString destination = txtToPath_->currentText();
    run_->start(destination, scenarios_.selectedName(), scenarios_.selected);
    if (destination != txtToPath_->currentText()) txtToPath_->setCurrentText(destination);
}

void ConverterWindow::appendLogLine(const QString& line) { AppendRunLogLine(txtLog_, line); }

void ConverterWindow::showBars(const RunBars& bars) {
    ShowRunBars(bars, currentBar_, runBar_);
    lblFPS_->setText(bars.fps);
}

void ConverterWindow::showButtons(const RunButtons& buttons) {
    ShowRunButtons(buttons, {cmdStart_, cmdAbort_, cmdExit_, nullptr});
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    if (!cmdExit_->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ConverterWindow::reject() {
    if (cmdExit_->isEnabled()) QDialog::reject();
}

}  // namespace quorvex
