#pragma once
// "Items List Properties": the list's name (editable), how many items it holds, its file path
// and a link that opens the folder holding it. Not modal; OK asks the owner to rename.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvex {

class ListPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `rename` gets the typed name and answers whether the dialog may close.
    ListPropertiesDialog(const QString& name, const QString& path, const QString& contents,
                         std::function<bool(const QString&)> rename, std::function<void(const QString&)> openFolder,
                         QWidget* owner);

    QLineEdit* nameField() const { return name_; }
    QLabel* contentsLabel() const { return contents_; }
    QLineEdit* pathField() const { return path_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* folderLink() const { return link_; }

private:
    QLineEdit* name_;
    QLabel* contents_;
    QLineEdit* path_;
    QLabel* link_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace quorvex
