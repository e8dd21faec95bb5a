#pragma once
// The product's information box: name, version and icon.

#include <QDialog>

namespace quorvex {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* owner);
};

}  // namespace quorvex
