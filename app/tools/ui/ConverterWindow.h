#pragma once
// The converter window g_frmVideoConverter: converts every item of the current list with one
// scenario into one folder. It binds its controls to a ConverterRun and holds no run logic.

#include "app/tools/ui/ToolRunWindow.h"

#include <memory>

namespace quorvex {

class ConverterRun;

// Opens the converter on the host's list, modal; returns when it closes. Nothing opens for an
// empty list (the caller offers to add files first).
void OpenConverterWindow(IToolHost& host, QWidget* parent);

class ConverterWindow : public ToolRunWindow {
    Q_OBJECT
public:
    // With no control the window converts with a converter control of its own.
    ConverterWindow(IToolHost& host, QWidget* parent = nullptr, IConversionControl* control = nullptr);
    ~ConverterWindow() override;

    ConverterRun& run() { return *run_; }

private:
    void start();

    std::unique_ptr<ConverterRun> run_;
};

}  // namespace quorvex
