#pragma once
// Shown over the item grid while the list is empty: "Empty list." and a hint line; files
// dropped on it (or on its labels) are added like files dropped on the grid.

#include <QWidget>

class QLabel;

namespace quorvex {

class EmptyListPanel : public QWidget {
    Q_OBJECT
public:
    explicit EmptyListPanel(QWidget* parent = nullptr);

    void setHint(const QString& text);
    QString hint() const;

signals:
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* hint_;
};

}  // namespace quorvex
