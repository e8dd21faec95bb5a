#pragma once
// The splitter window g_frmVideoSplitter: cuts the main window's selected item into parts,
// by count or by length, each converted with one scenario into its own numbered file. It binds
// its controls to a SplitterRun and holds no run logic.

#include "app/tools/ui/ToolRunWindow.h"

#include <memory>

class QLineEdit;
class QRadioButton;

namespace quorvex {

class SplitterRun;

// Opens the splitter on item `row` (from 0) of the host's list, modal; returns when it closes.
// Nothing opens for an empty list.
void OpenSplitterWindow(IToolHost& host, int row, QWidget* parent);

class SplitterWindow : public ToolRunWindow {
    Q_OBJECT
public:
    // With no control the window splits with a converter control of its own.
    SplitterWindow(IToolHost& host, int row, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~SplitterWindow() override;

    SplitterRun& run() { return *run_; }

    QRadioButton* byPartsOption() const { return ptnSplitByParts_; }
    QLineEdit* partsBox() const { return txtSplitParts_; }
    QRadioButton* bySecondsOption() const { return ptnSplitBySecs_; }
    QLineEdit* secondsBox() const { return txtSplitSecs_; }

private:
    QWidget* buildModeBox();
    void start();

    int row_;
    std::unique_ptr<SplitterRun> run_;
    QRadioButton* ptnSplitByParts_ = nullptr;
    QLineEdit* txtSplitParts_ = nullptr;
    QRadioButton* ptnSplitBySecs_ = nullptr;
    QLineEdit* txtSplitSecs_ = nullptr;
};

}  // namespace quorvex
