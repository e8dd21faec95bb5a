// The tool windows' shared controls and their places; ToolRunWindow.cpp binds them to a run.

#include "app/tools/ui/ToolRunWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/tools/ui/LinkLabel.h"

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
namespace {

QProgressBar* Bar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(QStringLiteral("0 %"));
    return bar;
}

}  // namespace

void ToolRunWindow::buildControls(const Look& look) {
    setObjectName(QString::fromLatin1(look.objectName));
    toolTitle_ = look.title;
    setWindowIcon(AppIcon(look.icon));
    ApplyBackColour(this);

    auto* title = new QLabel(look.title, this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* caption = new QLabel(look.caption, this);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(title);
    header->addWidget(caption);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPropertiesPage(look), QStringLiteral("Properties"));
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setReadOnly(true);
    txtLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(txtLog_, QStringLiteral("Log"));

    cmdStart_ = new QPushButton(QStringLiteral("Start"), this);
    cmdStart_->setDefault(true);
    cmdAbort_ = new QPushButton(QStringLiteral("Abort"), this);
    cmdAbort_->setEnabled(false);
    cmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart_);
    buttons->addWidget(cmdAbort_);
    buttons->addWidget(cmdExit_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildProgressPanel());
    layout->addLayout(buttons);
    resize(560, 520);

    // The controls carry their classic names, for tests and the window pictures.
    const std::pair<QWidget*, const char*> names[] = {
        {txtToPath_, "txtToPath"},           {cmdSelectPath_, "cmdSelectPath"},
        {lblOpenDestination_, "lblOpenDestinationDestinationFolder"},
        {cboScens_, "cboScens"},             {lblSetAsDefault_, "lblSetAsDefaultFormat"},
        {lblScenarioProperties_, "lblScenarioProperties"}, {cmdEdit_, "cmdEdit"},
        {currentBar_, "XP_ProgressBarCurrent"}, {runBar_, "XP_ProgressBar1"},
        {lblProgressCurrent_, "lblProgressCurrent"}, {lblProgressTotal_, "lblProgressTotal"},
        {lblFPS_, "lblFPS"},                 {lblTimeLeft_, "lblTimeLeft"},
        {lblError_, "lblError"},             {txtLog_, "txtLog"},
        {chkPlaySound_, "chkPlaySound"},     {chkOpenDestFolder_, "chkOpenDestFolder"},
        {chkTurnOffComputer_, "chkTurnOffComputer"}, {cmdStart_, "cmdStart"},
        {cmdAbort_, "cmdAbort"},             {cmdExit_, "cmdExit"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

QWidget* ToolRunWindow::buildPropertiesPage(const Look& look) {
    auto* page = new QWidget(this);

    txtToPath_ = new QComboBox(page);
    txtToPath_->setEditable(true);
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

    chkPlaySound_ = new QCheckBox(QStringLiteral("Play sound"), page);
    chkOpenDestFolder_ = new QCheckBox(QStringLiteral("Open destination folder"), page);
    chkTurnOffComputer_ = new QCheckBox(QStringLiteral("Turn off computer"), page);
    auto* events = new QGroupBox(QStringLiteral("Events when done:"), page);
    auto* eventsLayout = new QHBoxLayout(events);
    eventsLayout->addWidget(chkPlaySound_);
    eventsLayout->addWidget(chkOpenDestFolder_);
    eventsLayout->addWidget(chkTurnOffComputer_);
    eventsLayout->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    if (look.settings != nullptr) {
        look.settings->setParent(page);
        layout->addWidget(look.settings);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(events);
    return page;
}

QWidget* ToolRunWindow::buildProgressPanel() {
    auto* panel = new QGroupBox(this);
    lblProgressCurrent_ = new QLabel(QStringLiteral("Ready"), panel);
    lblProgressCurrent_->setTextFormat(Qt::PlainText);
    lblProgressCurrent_->setMinimumWidth(1);  // a long file name does not widen the window
    currentBar_ = Bar(panel);
    lblProgressTotal_ = new QLabel(panel);
    runBar_ = Bar(panel);
    lblFPS_ = new QLabel(QStringLiteral("FPS:0"), panel);
    lblTimeLeft_ = new QLabel(QStringLiteral("Time Left: 00:00:00"), panel);
    lblError_ = MakeLinkLabel(QStringLiteral("An error appears, click here for more details."), panel);
    lblError_->setVisible(false);

    auto* figures = new QHBoxLayout;
    figures->addWidget(lblFPS_);
    figures->addStretch(1);
    figures->addWidget(lblError_);
    figures->addStretch(1);
    figures->addWidget(lblTimeLeft_);

    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(4);
    layout->addWidget(lblProgressCurrent_);
    layout->addWidget(currentBar_);
    layout->addSpacing(6);
    layout->addWidget(lblProgressTotal_);
    layout->addWidget(runBar_);
    layout->addLayout(figures);
    return panel;
}

}  // namespace quorvex
