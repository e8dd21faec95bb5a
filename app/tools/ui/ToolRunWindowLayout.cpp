// The tool windows' shared controls and their places; ToolRunWindow.cpp binds them to a run.

#include "app/tools/ui/ToolRunWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/HelpBinding.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/ToolWindowParts.h"

#include "app/tools/ToolHost.h"
#include "platform/system/SystemActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorvex {

// Must run before bindRun, which connects to the widgets built here. It records the title and the
// properties-link choice, which bindRun reads, then assembles the header, tabs, progress panel and
// buttons.
void ToolRunWindow::buildControls(const Look& look) {
    setObjectName(QString::fromLatin1(look.objectName));
    toolTitle_ = look.title;
    propertiesLinkEdits_ = look.propertiesLinkEdits;
    setWindowIcon(AppIcon(look.icon));
    ApplyBackColour(this);

    auto* header = new QHBoxLayout;
    header->addLayout(MakeToolHeader(look.title, look.caption, this));
    header->addStretch(1);
    // headerSide sits right of the stretch, at the far end of the title row.
    if (look.headerSide != nullptr) header->addWidget(look.headerSide);

    tabs_ = new QTabWidget(this);
    // The Properties page goes in first so it is tab 0 and the log is tab 1, the index that
    // bindRun's tab handler checks.
    tabs_->addTab(buildPropertiesPage(look), QStringLiteral("Properties"));
    txtLog_ = MakeRunLog(this);
    tabs_->addTab(txtLog_, QStringLiteral("Log"));

    const RunButtonRow buttons = MakeRunButtons(this);
    cmdStart_ = buttons.start;
    cmdStart_->setText(look.startText);
    cmdAbort_ = buttons.abort;
    cmdExit_ = buttons.exit;
    // Help opens the look's help page from the application folder through the system shell.
    BindHelp(this, buttons.help,
             [this, page = look.helpPage] { host_.system().shellOpen(HelpPagePath(host_.applicationFolder(), page)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(header);
    // Only the tabs stretch, so extra height goes to the page and the log.
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildProgressPanel());
    layout->addLayout(buttons.layout);
    resize(560, 520);

    // The controls carry their classic names, for tests and the window pictures.
    const std::pair<QWidget*, const char*> names[] = {
        {txtToPath_, "txtToPath"},
        {cmdSelectPath_, "cmdSelectPath"},
        {lblOpenDestination_, "lblOpenDestinationDestinationFolder"},
        {cboScens_, "cboScens"},
        {lblSetAsDefault_, "lblSetAsDefaultFormat"},
        {lblScenarioProperties_, "lblScenarioProperties"},
        {cmdEdit_, "cmdEdit"},
        {currentBar_, "XP_ProgressBarCurrent"},
        {runBar_, "XP_ProgressBar1"},
        {lblProgressCurrent_, "lblProgressCurrent"},
        {lblProgressTotal_, "lblProgressTotal"},
        {lblFPS_, "lblFPS"},
        {lblTimeLeft_, "lblTimeLeft"},
        {lblError_, "lblError"},
        {txtLog_, "txtLog"},
        {chkPlaySound_, "chkPlaySound"},
        {chkOpenDestFolder_, "chkOpenDestFolder"},
        {chkTurnOffComputer_, "chkTurnOffComputer"},
        {cmdStart_, "cmdStart"},
        {cmdAbort_, "cmdAbort"},
        {cmdExit_, "cmdExit"},
    };
    // Every entry must be non-null here, so the names are set only after both builders have
    // created their widgets.
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

QWidget* ToolRunWindow::buildPropertiesPage(const Look& look) {
    auto* page = new QWidget(this);

    txtToPath_ = new QComboBox(page);
    txtToPath_->setEditable(true);
    // NoInsert keeps typed paths out of the list; entries come only from the history through
    // rememberDestination.
    txtToPath_->setInsertPolicy(QComboBox::NoInsert);
    txtToPath_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetComboDropDownRows(txtToPath_, 16);
    cmdSelectPath_ = new QPushButton(QStringLiteral("..."), page);
    cmdSelectPath_->setFixedWidth(32);
    lblOpenDestination_ = MakeLinkLabel(QStringLiteral("Open destination folder"), page);

    cboScens_ = new QComboBox(page);
    cboScens_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetComboDropDownRows(cboScens_, 20);
    cmdEdit_ = new QPushButton(QStringLiteral("Edit"), page);
    lblSetAsDefault_ = MakeLinkLabel(QStringLiteral("Set as default"), page);
    lblScenarioProperties_ = MakeLinkLabel(QStringLiteral("Scenario Properties"), page);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Each list takes three rows (label, box and button, links) and a gap.
    const int destinationRow = look.scenarioFirst ? 4 : 0;
    const int scenarioRow = look.scenarioFirst ? 0 : 4;
    grid->addWidget(new QLabel(look.destinationLabel, page), destinationRow, 0, 1, 2);
    grid->addWidget(txtToPath_, destinationRow + 1, 0);
    grid->addWidget(cmdSelectPath_, destinationRow + 1, 1);
    grid->addWidget(lblOpenDestination_, destinationRow + 2, 0, 1, 2, Qt::AlignRight);
    grid->setRowMinimumHeight(3, 8);
    // Any betweenLists widget sits in the gap row, whichever list comes first.
    if (look.betweenLists != nullptr) grid->addWidget(look.betweenLists, 3, 0, 1, 2);
    grid->addWidget(new QLabel(look.scenarioLabel, page), scenarioRow, 0, 1, 2);
    grid->addWidget(cboScens_, scenarioRow + 1, 0);
    grid->addWidget(cmdEdit_, scenarioRow + 1, 1);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch(1);
    links->addWidget(lblSetAsDefault_);
    links->addWidget(lblScenarioProperties_);
    grid->addLayout(links, scenarioRow + 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    const EndEventBoxes events = MakeEndEventBoxes(page, QStringLiteral("Open destination folder"));
    chkPlaySound_ = events.playSound;
    chkOpenDestFolder_ = events.openFolder;
    chkTurnOffComputer_ = events.turnOff;

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // The tool's settings are built without a parent and are adopted by this page here.
    if (look.settings != nullptr) {
        look.settings->setParent(page);
        layout->addWidget(look.settings);
    }
    layout->addLayout(grid);
    if (look.belowLists != nullptr) layout->addWidget(look.belowLists);
    // The stretch pushes the end-event box to the bottom of the page.
    layout->addStretch(1);
    layout->addWidget(events.box);
    return page;
}

QWidget* ToolRunWindow::buildProgressPanel() {
    // The panel's widgets are copied into members so that bindRun and the accessors can reach
    // them; the status starts as "Ready".
    const RunProgressPanel panel = MakeRunProgressPanel(this, QStringLiteral("Ready"), true);
    lblProgressCurrent_ = panel.current;
    currentBar_ = panel.currentBar;
    lblProgressTotal_ = panel.total;
    runBar_ = panel.runBar;
    lblFPS_ = panel.fps;
    lblTimeLeft_ = panel.timeLeft;
    lblError_ = panel.error;
    return panel.box;
}

}  // namespace quorvex
