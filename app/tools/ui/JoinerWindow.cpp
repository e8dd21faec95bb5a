/*
 * Builds the joiner on the shared tool window and binds it to a JoinerRun: the window's extra
 * widgets come from the layout builders passed to buildControls, and the run's stageChanged signal
 * drives the bold stage captions. Besides the destination scenario it keeps a second list,
 * bridges_, which it fills and refills itself. When Start is pressed, start gathers both scenario
 * choices, the joined name pattern, the list name and the copy option into a JoinChoice and hands
 * it to the run. Unlike the converter, it passes an abort callback that forwards to the run.
 */
#include "app/tools/ui/JoinerWindow.h"

#include "app/lists/ItemListModel.h"
#include "app/tools/ToolHost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvex {

void OpenJoinerWindow(IToolHost& host, QWidget* parent) {
    // With an empty list no window is made and the call returns at once.
    if (host.items().itemCount() == 0) return;
    JoinerWindow window(host, parent);
    window.exec();
}

JoinerWindow::JoinerWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : ToolRunWindow(host, parent, control) {
    // The run gets the control that ToolRunWindow settled on, so it is the caller's control when
    // one was given.
    run_ = std::make_unique<JoinerRun>(host, this->control());
    // The three builders run while the argument list is evaluated, so cboBridges_, cmdEditBridge_,
    // txtJoinedFileName_ and the caption labels exist before the connects and fillBridges below
    // use them.
    buildControls({.objectName = "g_frmVideoJoiner",
                   .title = QStringLiteral("Video Joiner"),
                   .caption = QStringLiteral("Join and Merge many types of Video Files"),
                   .icon = IconId::Joiner,
                   .scenarioLabel = QStringLiteral("Destination Format:"),
                   .destinationLabel = QStringLiteral("Destination:"),
                   .headerSide = buildStageCaptions(),
                   .betweenLists = buildBridgeList(),
                   .belowLists = buildJoinedName(),
                   .startText = QStringLiteral("Join"),
                   .propertiesLinkEdits = false,
                   .helpPage = QStringLiteral("Video Joiner.html")});
    resize(580, 600);
    connect(run_.get(), &JoinerRun::stageChanged, this, &JoinerWindow::showStage);
    connect(cmdEditBridge_, &QPushButton::clicked, this, &JoinerWindow::editBridge);
    bindRun(
        run_->session(), [this] { start(); }, [this] { run_->abort(); });
    fillBridges();
    run_->announce();
    // Idle matches none of the three captions, so all of them start out in a normal weight.
    showStage(JoinStage::Idle);
}

JoinerWindow::~JoinerWindow() {
    // The run goes before the control it listens to.
    run_.reset();
}

QString JoinerWindow::destinationWithSlash() const {
    QString folder = destinationFolder();
    // For example "/out" becomes "/out/", while "/out/" is left as it is.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QLabel* JoinerWindow::stageLabel(JoinStage stage) const {
    switch (stage) {
        case JoinStage::Bridging:
            return lblBridging_;
        case JoinStage::Joining:
            return lblJoining_;
        case JoinStage::Converting:
            return lblConverting_;
        case JoinStage::Idle:
            break;
    }
    // Idle has no caption of its own; showStage asks only for the other three stages, so it never
    // receives this null.
    return nullptr;
}

// From the second entry on, the first whose name holds the bridge's text.
void JoinerWindow::fillBridges() {
    ScenarioStore(host().applicationFolder(), dialogs()).FillScenarioCombo(bridges_, 0);
    bridges_.selected = SelectCbo(bridges_.names, QString::fromLatin1(kBridgeScenarioText));
    // The combo is cleared before it is refilled, so earlier entries are not repeated, and the
    // index is set only after the names are back in the combo.
    cboBridges_->clear();
    cboBridges_->addItems(bridges_.names);
    cboBridges_->setCurrentIndex(bridges_.selected);
}

void JoinerWindow::editBridge() {
    // The name is kept rather than the position, because after the editor adds or erases scenarios
    // the same position may hold a different scenario.
    const QString bridge = bridges_.selectedName();
    host().openScenarioEditor(bridges_.selected);
    keepScenarioChoice();
    // The bridge too stays the one chosen, whatever the editor added or erased.
    fillBridges();
    // If the bridge was erased, the selection that fillBridges made by default stays.
    if (bridges_.selectName(bridge)) cboBridges_->setCurrentIndex(bridges_.selected);
}

void JoinerWindow::start() {
    QString destination = destinationFolder();
    JoinChoice choice;
    choice.bridgeName = bridges_.selectedName();
    choice.bridgePosition = bridges_.selected;
    choice.destinationName = scenarioName();
    choice.destinationPosition = scenarioPosition();
    choice.joinedPattern = txtJoinedFileName_->text();
    choice.listName = host().listName();
    choice.copyWhenPossible = chkCopyStreams_->isChecked();
    run_->start(destination, choice);
    showDestination(destination);
}

void JoinerWindow::showStage(JoinStage stage) {
    // Only the caption for the given stage turns bold; for Joining, only lblJoining_ is bold and
    // the other two are normal.
    for (const JoinStage each : {JoinStage::Bridging, JoinStage::Joining, JoinStage::Converting}) {
        QLabel* label = stageLabel(each);
        QFont font = label->font();
        font.setBold(each == stage);
        label->setFont(font);
    }
}

void JoinerWindow::describeRunEnd(ToolRunEnd& end) {
    // A join that ended before its last stage made no file: the notice only.
    end.skipEndEvents = !run_->finishedConverting();
}

}  // namespace quorvex
