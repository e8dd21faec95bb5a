#pragma once
// The joiner window g_frmVideoJoiner: makes one file of every item of the current list, through
// a bridging MPEG per item. The shared tool window with a bridging list, the joined file's name
// and the stage captions; it binds them to a JoinerRun and holds no run logic.

#include "app/scenarios/ScenarioStore.h"
#include "app/tools/JoinerRun.h"
#include "app/tools/ui/ToolRunWindow.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace quorvex {

// Opens the joiner on the host's list, modal; returns when it closes. Nothing opens for an
// empty list.
void OpenJoinerWindow(IToolHost& host, QWidget* parent);

class JoinerWindow : public ToolRunWindow {
    Q_OBJECT
public:
    // With no control the window converts with a converter control of its own.
    JoinerWindow(IToolHost& host, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~JoinerWindow() override;

    JoinerRun& run() { return *run_; }

    QComboBox* bridgeCombo() const { return cboBridges_; }
    QPushButton* editBridgeButton() const { return cmdEditBridge_; }
    QLineEdit* joinedNameBox() const { return txtJoinedFileName_; }
    QCheckBox* copyStreamsBox() const { return chkCopyStreams_; }
    QLabel* stageLabel(JoinStage stage) const;

protected:
    void describeRunEnd(ToolRunEnd& end) override;

private:
    // JoinerWindowLayout.cpp
    QWidget* buildStageCaptions();
    QWidget* buildBridgeList();
    QWidget* buildJoinedName();

    void fillBridges();
    void editBridge();
    void start();
    void showStage(JoinStage stage);
    // The destination as the run uses it, ending in "/".
    QString destinationWithSlash() const;

    std::unique_ptr<JoinerRun> run_;
    ScenarioList bridges_;

    QLabel* lblBridging_ = nullptr;
    QLabel* lblJoining_ = nullptr;
    QLabel* lblConverting_ = nullptr;
    QComboBox* cboBridges_ = nullptr;
    QPushButton* cmdEditBridge_ = nullptr;
    QLineEdit* txtJoinedFileName_ = nullptr;
    QCheckBox* chkCopyStreams_ = nullptr;
};

}  // namespace quorvex
