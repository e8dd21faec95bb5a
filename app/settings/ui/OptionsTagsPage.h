#pragma once
// The "IDv Tags" page: the default tags of new items and what the naming tags mean.

#include "app/settings/ui/OptionsPageWidget.h"

class QLineEdit;

namespace quorvex {

class OptionsTagsPage : public OptionsPageWidget {
public:
    explicit OptionsTagsPage(QWidget* parent);

    void load(const AppOptions& options) override;
    void store(AppOptions& options) const override;

private:
    QLineEdit* title_;
    QLineEdit* author_;
    QLineEdit* comment_;
};

}  // namespace quorvex
