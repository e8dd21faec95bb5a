#pragma once
// "Item Properties": the Information, "Range To Convert" and "IDv Tags" pages of one item, with
// Apply / OK / Cancel and "<<" / ">>" to walk through the list.

#include "app/lists/ItemProperties.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

namespace quorvex {

class IUserDialogs;
class ItemListModel;

class ItemPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { InformationPage = 0, RangePage = 1, TagsPage = 2 };

    struct Hooks {
        std::function<void()> save;              // writes the list file
        std::function<void(int row)> selectRow;  // selects the row in the item grid
        std::function<void(const QString& source, const QString& name)> playExternal;
    };

    ItemPropertiesDialog(ItemListModel& model, int row, Page page, IUserDialogs& dialogs, Hooks hooks, QWidget* owner);

    int row() const { return row_; }
    // Apply: true when the values were stored (and the list saved).
    bool apply();
    void goToPrevious();
    void goToNext();

    // The controls, for the window's own tests.
    QTabWidget* tabs() const { return tabs_; }
    QRadioButton* allChoice() const { return all_; }
    QRadioButton* timeChoice() const { return byTime_; }
    QRadioButton* sizeChoice() const { return bySize_; }
    QTimeEdit* startPicker() const { return start_; }
    QTimeEdit* untilPicker() const { return until_; }
    QLineEdit* sizeField() const { return size_; }
    QComboBox* sizePresets() const { return presets_; }
    QLineEdit* titleField() const { return title_; }
    QLineEdit* authorField() const { return author_; }
    QLineEdit* commentField() const { return comment_; }
    QPushButton* applyButton() const { return applyButton_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QLabel* infoValue(int line) const;  // 0 "File Name:" … 9 "Audio Channels:"

private:
    QWidget* buildInformationPage();
    QWidget* buildRangePage();
    QWidget* buildTagsPage();
    void load(int row);
    void enableRangeFields();
    void changed();
    ItemPropertiesValues values() const;
    void moveTo(int row);
    void clampPicker(QTimeEdit* picker);

    ItemListModel& model_;
    IUserDialogs& dialogs_;
    Hooks hooks_;
    int row_;
    int totalSeconds_ = 0;
    bool loading_ = false;

    QTabWidget* tabs_;
    QList<QLabel*> info_;
    QRadioButton* all_;
    QRadioButton* byTime_;
    QRadioButton* bySize_;
    QTimeEdit* start_;
    QTimeEdit* until_;
    QLabel* startLabel_;
    QLabel* untilLabel_;
    QPushButton* startReset_;
    QPushButton* untilToEnd_;
    QLineEdit* size_;
    QLabel* sizeLabel_;
    QComboBox* presets_;
    QLineEdit* title_;
    QLineEdit* author_;
    QLineEdit* comment_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* applyButton_;
};

}  // namespace quorvex
