#pragma once
// The non-modal "Adding..." window over the main window while files are added: the file being
// added, a progress bar and Cancel. Cancel and closing the window both cancel the run.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorvex {

class AddFilesRun;

class AddingWindow : public QDialog {
    Q_OBJECT
public:
    AddingWindow(AddFilesRun& run, QWidget* owner);

    QLabel* statusLabel() const { return status_; }
    QProgressBar* progressBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    AddFilesRun& run_;
    QLabel* status_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace quorvex
