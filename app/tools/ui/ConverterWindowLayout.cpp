// The converter window's controls and their places; ConverterWindow.cpp binds them to the run.

#include "app/tools/ui/ConverterWindow.h"

#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/tools/ui/LinkLabel.h"
#include "app/tools/ui/RunProgressPanel.h"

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

// buildPropertiesPage and buildProgressPanel are called from in here, and they set the member
// pointers that the naming loop at the end dereferences, so that loop must stay after both calls.
void ConverterWindow::buildControls() {
    setWindowIcon(AppIcon(IconId::Converter));
    ApplyBackColour(this);

    auto* title = new QLabel(QStringLiteral("Video Converter"), this);
    QFont titleFont = title->font();
    // The title is 1.4 times the default size and bold; for example, a 9-point font becomes 12.6
    // points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* caption = new QLabel(QStringLiteral("Convert many types of Video Files"), this);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(title);
    header->addWidget(caption);

    // Properties is added first, so it is tab 0 and is the page shown when the window opens; the
    // log is the second tab.
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildPropertiesPage(), QStringLiteral("Properties"));
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setReadOnly(true);
    // With NoWrap each log line stays on one row and long lines scroll sideways.
    txtLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_->addTab(txtLog_, QStringLiteral("Log"));

    cmdStart_ = new QPushButton(QStringLiteral("Start"), this);
    // As the default button, Start is pressed by Enter anywhere in the dialog.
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
    // Stretch factor 1 gives all extra height to the tabs; the header, progress panel and buttons
    // keep their natural heights.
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
        {txtLog_, "txtLog"},
        {chkPlaySound_, "chkPlaySound"},     {chkOpenDestFolder_, "chkOpenDestFolder"},
        {chkTurnOffComputer_, "chkTurnOffComputer"}, {cmdStart_, "cmdStart"},
        {cmdAbort_, "cmdAbort"},             {cmdExit_, "cmdExit"},
    };
    // setObjectName is called on every pointer, so a control added to the array must be created
    // before this point.
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
}

// Grid rows: 0 is the destination label, 1 the path box and browse button, 2 the right-aligned
// open link, 3 an empty gap, 4 the scenario label, 5 the scenario box and Edit button, and 6 the
// two links.
QWidget* ConverterWindow::buildPropertiesPage() {
    auto* page = new QWidget(this);

    txtToPath_ = new QComboBox(page);
    txtToPath_->setEditable(true);
    // The box can be edited, but with NoInsert a path typed and confirmed with Enter stays as edit
    // text and is not added to the item list.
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
    grid->addWidget(new QLabel(QStringLiteral("Destination folder:"), page), 0, 0, 1, 2);
    grid->addWidget(txtToPath_, 1, 0);
    grid->addWidget(cmdSelectPath_, 1, 1);
    grid->addWidget(lblOpenDestination_, 2, 0, 1, 2, Qt::AlignRight);
    // Row 3 holds no widget; its 8-pixel minimum height separates the destination group from the
    // scenario group.
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(new QLabel(QStringLiteral("Scenario:"), page), 4, 0, 1, 2);
    grid->addWidget(cboScens_, 5, 0);
    grid->addWidget(cmdEdit_, 5, 1);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch(1);
    links->addWidget(lblSetAsDefault_);
    links->addWidget(lblScenarioProperties_);
    grid->addLayout(links, 6, 0, 1, 2);
    // Only column 0 stretches, so both combo boxes widen with the window while the buttons in
    // column 1 keep their widths (the "..." button is fixed at 32).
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
    layout->addLayout(grid);
    // This stretch pushes the "Events when done" group to the bottom of the page, below the grid.
    layout->addStretch(1);
    layout->addWidget(events);
    return page;
}

// The panel creates and owns the bars and labels; their pointers are copied into the window's
// fields so the rest of the window can use them under their classic names.
QWidget* ConverterWindow::buildProgressPanel() {
    progress_ = new RunProgressPanel(this);
    lblProgressCurrent_ = progress_->statusLabel();
    currentBar_ = progress_->currentBar();
    lblProgressTotal_ = progress_->totalLabel();
    runBar_ = progress_->runBar();
    lblFPS_ = progress_->fpsLabel();
    lblTimeLeft_ = progress_->timeLeftLabel();
    lblError_ = progress_->errorLink();
    return progress_;
}

}  // namespace quorvex
