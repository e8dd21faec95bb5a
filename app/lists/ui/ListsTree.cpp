/*
 * Keeps a one-level tree whose top-level item 0 is the root and whose children are the lists, with
 * each node's key stored under Qt::UserRole in column 0. rebuild clears and refills it, addList
 * appends children, and every lookup goes through root(), so no other top-level item may come
 * before the root.
 */
#include "app/lists/ui/ListsTree.h"

#include "app/common/ui/AppIcons.h"

#include <QHeaderView>

namespace quorvex {

namespace {

// The list node's icon: the normal picture, plus the ListSelected picture at each of its sizes for
// the Selected mode, so a selected list shows the other image.
QIcon ListIcon() {
    QIcon icon = AppIcon(IconId::List);
    const QIcon selected = AppIcon(IconId::ListSelected);
    for (const QSize& size : selected.availableSizes()) icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    return icon;
}

}  // namespace

ListsTree::ListsTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIconSize(QSize(18, 18));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) { emit nodeClicked(node); });
}

QString ListsTree::keyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void ListsTree::setKey(QTreeWidgetItem* node, const QString& key) { node->setData(0, Qt::UserRole, key); }

void ListsTree::rebuild(const QString& rootKey, const std::vector<ListEntry>& lists) {
    clear();
    auto* rootNode = new QTreeWidgetItem(this, QStringList{QString::fromLatin1(kListsRootText)});
    setKey(rootNode, rootKey);
    rootNode->setIcon(0, AppIcon(IconId::ListsRoot));
    for (const ListEntry& list : lists) addList(list);
    rootNode->setExpanded(true);
}

QTreeWidgetItem* ListsTree::addList(const ListEntry& list) {
    // Before the first rebuild there is no root, and nothing is added.
    if (!root()) return nullptr;
    auto* node = new QTreeWidgetItem(root(), QStringList{list.name});
    setKey(node, list.path);
    node->setIcon(0, ListIcon());
    root()->setExpanded(true);
    return node;
}

void ListsTree::removeNode(QTreeWidgetItem* node) {
    // The root is never removed; deleting an item also takes it out of the tree.
    if (node && node != root()) delete node;
}

QTreeWidgetItem* ListsTree::findList(const QString& key) const {
    // Linear scan of the root's children; the first node with an equal key wins.
    for (int i = 0; i < listCount(); ++i)
        if (keyOf(listAt(i)) == key) return listAt(i);
    return nullptr;
}

QString ListsTree::selectedKey() const { return keyOf(currentItem()); }
QString ListsTree::selectedText() const { return currentItem() ? currentItem()->text(0) : QString(); }
bool ListsTree::rootSelected() const { return currentItem() && currentItem() == root(); }

void ListsTree::selectNode(QTreeWidgetItem* node) {
    // Blocks this tree's signals, so a selection change made here reaches no listener.
    const QSignalBlocker block(this);
    setCurrentItem(node);
}

}  // namespace quorvex
