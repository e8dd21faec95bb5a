#pragma once
// One page of the Options dialog: its heading and the controls of some options. A page shows a
// record of options and writes its controls back into one; only OK stores the record.

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace quorvex {

struct AppOptions;
enum class OptionsPage;

class OptionsPageWidget : public QWidget {
public:
    OptionsPageWidget(OptionsPage page, QWidget* parent);

    virtual void load(const AppOptions& options) = 0;
    virtual void store(AppOptions& options) const = 0;

protected:
    // Below the heading; pages add their controls here.
    QVBoxLayout* body() const { return body_; }
    // A check box on this page, named after the setting it edits.
    QCheckBox* checkBox(const QString& caption, const char* objectName);

private:
    QVBoxLayout* body_;
};

}  // namespace quorvex
