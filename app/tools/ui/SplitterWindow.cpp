/*
 * Opens the splitter on one item of the host's list and turns its mode controls into a
 * SplitRequest for a SplitterRun. The constructor creates the run first, because buildControls and
 * bindRun expect it to exist. It then binds the run's session and lets the run announce itself. On
 * Start, the window reads the mode and its number, the scenario and the destination, and passes
 * them to the run. Afterwards it writes the destination text back to the box.
 */
#include "app/tools/ui/SplitterWindow.h"

#include "app/common/ui/NumbersOnlyFilter.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/SplitterRun.h"
#include "app/tools/ToolHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quorvex {

void OpenSplitterWindow(IToolHost& host, int row, QWidget* parent) {
    // With an empty list no window is created at all.
    if (host.items().itemCount() == 0) return;
    SplitterWindow window(host, row, parent);
    // exec blocks until the modal window closes; the window is destroyed when the function
    // returns.
    window.exec();
}

SplitterWindow::SplitterWindow(IToolHost& host, int row, QWidget* parent, IConversionControl* control)
    : ToolRunWindow(host, parent, control), row_(row) {
    // control() is either the caller's control or the converter adapter that the base class owns.
    run_ = std::make_unique<SplitterRun>(host, this->control());
    buildControls({.objectName = "g_frmVideoSplitter",
                   .title = QStringLiteral("Video Splitter"),
                   .caption = QStringLiteral("Split and Cut many types of Video Files"),
                   .icon = IconId::Splitter,
                   .settings = buildModeBox(),
                   .scenarioFirst = true,
                   .scenarioLabel = QStringLiteral("Destination Format:"),
                   .destinationLabel = QStringLiteral("Destination Path:"),
                   .helpPage = QStringLiteral("Video Splitter.html")});
    // Only Start is given, so Abort falls back to the session's own requestAbort.
    bindRun(run_->session(), [this] { start(); });
    // Announcing comes after bindRun, so the session's messages already reach the window's labels
    // and log.
    run_->announce();
}

SplitterWindow::~SplitterWindow() {
    // The run goes before the control it listens to.
    run_.reset();
}

// The group box has no parent yet. buildPropertiesPage reparents it to the properties page through
// look.settings.
QWidget* SplitterWindow::buildModeBox() {
    auto* box = new QGroupBox(QStringLiteral("Splitter Mode:"));
    ptnSplitByParts_ = new QRadioButton(QStringLiteral("Split to"), box);
    txtSplitParts_ = new QLineEdit(QStringLiteral("6"), box);
    ptnSplitBySecs_ = new QRadioButton(QStringLiteral("Split each"), box);
    txtSplitSecs_ = new QLineEdit(QStringLiteral("60"), box);
    // Both radio buttons share one parent, so Qt keeps them mutually exclusive. Split by parts is
    // the starting mode.
    ptnSplitByParts_->setChecked(true);
    const std::pair<QWidget*, const char*> names[] = {
        {ptnSplitByParts_, "ptnSplitByParts"},
        {txtSplitParts_, "txtSplitParts"},
        {ptnSplitBySecs_, "ptnSplitBySecs"},
        {txtSplitSecs_, "txtSplitSecs"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));

    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    int line = 0;
    // Each mode takes one grid row: radio button in column 0, number box in column 1, unit label
    // in column 2. Column 3 stretches and keeps the rows packed to the left.
    for (auto [option, field, unit] : {std::tuple{ptnSplitByParts_, txtSplitParts_, "parts"},
                                       std::tuple{ptnSplitBySecs_, txtSplitSecs_, "seconds"}}) {
        NumbersOnlyFilter::install(field, dialogs());
        field->setMaximumWidth(70);
        field->setAlignment(Qt::AlignRight);
        grid->addWidget(option, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(unit), box), line, 2);
        ++line;
    }
    grid->setColumnStretch(3, 1);
    return box;
}

void SplitterWindow::start() {
    SplitRequest request;
    request.row = row_;
    // Any state other than the seconds button being checked counts as ByParts.
    request.mode = ptnSplitBySecs_->isChecked() ? SplitMode::BySeconds : SplitMode::ByParts;
    // Only the chosen mode's box is read. With the starting values, ByParts reads "6" and
    // BySeconds reads "60".
    request.number =
        LeadingNumber(request.mode == SplitMode::BySeconds ? txtSplitSecs_->text() : txtSplitParts_->text());
    request.scenarioName = scenarioName();
    request.scenarioPosition = scenarioPosition();
    // The same local text goes to the run and then back to the box; showDestination changes the
    // box only if the text differs.
    QString destination = destinationFolder();
    run_->start(destination, request);
    showDestination(destination);
}

}  // namespace quorvex
