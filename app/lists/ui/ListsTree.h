#pragma once
// The lists tree: the root "Items Lists" (key "##MAINITEMS" + lists folder) and one node per
// list file (key: the file's path, text: the list name).

#include "app/lists/ListsFolder.h"

#include <QTreeWidget>

#include <vector>

namespace quorvex {

class ListsTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListsTree(QWidget* parent = nullptr);

    // Replaces every node: the root and one child per list, the root expanded.
    void rebuild(const QString& rootKey, const std::vector<ListEntry>& lists);
    QTreeWidgetItem* addList(const ListEntry& list);
    void removeNode(QTreeWidgetItem* node);

    QTreeWidgetItem* root() const { return topLevelItem(0); }
    int listCount() const { return root() ? root()->childCount() : 0; }
    QTreeWidgetItem* listAt(int i) const { return root() ? root()->child(i) : nullptr; }
    QTreeWidgetItem* findList(const QString& key) const;

    static QString keyOf(const QTreeWidgetItem* node);
    static void setKey(QTreeWidgetItem* node, const QString& key);

    // The selected node's key and text; empty when nothing is selected.
    QString selectedKey() const;
    QString selectedText() const;
    bool rootSelected() const;

    // Selects a node without telling anyone (the window switches lists itself).
    void selectNode(QTreeWidgetItem* node);

signals:
    // The user clicked a node.
    void nodeClicked(QTreeWidgetItem* node);
};

}  // namespace quorvex
