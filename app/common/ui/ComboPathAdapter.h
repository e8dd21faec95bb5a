#pragma once
// A folder QComboBox seen through IPathCombo, so the path history can fill and read it.

#include "app/common/PathHistory.h"

class QComboBox;

namespace quorvex {

class ComboPathAdapter : public IPathCombo {
public:
    explicit ComboPathAdapter(QComboBox* combo) : combo_(combo) {}

    QString currentText() const override;
    void setCurrentText(const QString& text) override;
    void clearEntries() override;
    void addEntry(const QString& text) override;
    void selectFirstEntry() override;
    int entryCount() const override;

private:
    QComboBox* combo_;
};

}  // namespace quorvex
