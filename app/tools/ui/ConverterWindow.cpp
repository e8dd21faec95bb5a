#include "app/tools/ui/ConverterWindow.h"

#include "app/tools/ConverterControlAdapter.h"

#include "app/lists/ItemListModel.h"
#include "app/tools/ConverterRun.h"
#include "app/tools/ToolHost.h"

namespace quorvex {

void OpenConverterWindow(IToolHost& host, QWidget* parent) {
    if (host.items().itemCount() == 0) return;
    ConverterWindow window(host, parent);
    window.exec();
}

ConverterWindow::ConverterWindow(IToolHost& host, QWidget* parent, IConversionControl* control)
    : ToolRunWindow(host, parent, control) {
    run_ = std::make_unique<ConverterRun>(host, this->control());
    // A window with a converter of its own makes more for items converting side by side; a
    // control given from outside (a test's) stays the only one.
    if (control == nullptr) run_->loop().setControlMaker(MakeConverterControl);
    buildControls({.objectName = "g_frmVideoConverter",
                   .title = QStringLiteral("Video Converter"),
                   .caption = QStringLiteral("Convert many types of Video Files"),
                   .icon = IconId::Converter,
                   .helpPage = QStringLiteral("Video Converter.html")});
    bindRun(run_->session(), [this] { start(); });
    run_->announce();
}

ConverterWindow::~ConverterWindow() {
    // The run goes before the control it listens to.
    run_.reset();
}

void ConverterWindow::start() {
    QString destination = destinationFolder();
    run_->start(destination, scenarioName(), scenarioPosition());
    showDestination(destination);
}

}  // namespace quorvex
