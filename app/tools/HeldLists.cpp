/*
 * Counts holds per list name in a shared State and, while a held list is not shown, keeps a
 * separate ItemListModel of its items that results can still reach. The token from hold releases
 * through a weak_ptr, so a token that ends after its HeldLists is gone finds no state and does
 * nothing.
 */
#include "app/tools/HeldLists.h"

#include "app/lists/ItemListModel.h"

namespace quorvex {

struct HeldLists::State {
    struct Entry {
        int holds = 0;
        std::unique_ptr<ItemListModel> kept;  // set while another list is shown
    };
    std::map<QString, Entry> lists;
    HeldLists* owner = nullptr;

    void release(const QString& list) {
        const auto it = lists.find(list);
        // Only the end of the last hold removes the entry; a release for a list that has no entry
        // does nothing.
        if (it == lists.end() || --it->second.holds > 0) return;
        // The kept items are moved out and the entry erased before the callback runs, so released
        // sees the list as no longer held.
        std::unique_ptr<ItemListModel> kept = std::move(it->second.kept);
        lists.erase(it);
        // A list that was never left, or was taken back, has no kept items and gets no callback.
        if (kept && owner && owner->released) owner->released(list, kept->items());
    }
};

HeldLists::HeldLists() : state_(std::make_shared<State>()) { state_->owner = this; }

HeldLists::~HeldLists() { state_->owner = nullptr; }

std::shared_ptr<void> HeldLists::hold(const QString& list) {
    // An empty name is never held: the token is null and nothing is counted.
    if (list.isEmpty()) return nullptr;
    ++state_->lists[list].holds;
    // The token may outlive this object (a run ends after the main window's parts).
    std::weak_ptr<State> weak = state_;
    // The token owns no object. Its deleter runs when the last copy of the token goes and does the
    // release.
    return std::shared_ptr<void>(nullptr, [weak, list](void*) {
        if (const std::shared_ptr<State> state = weak.lock()) state->release(list);
    });
}

bool HeldLists::held(const QString& list) const { return state_->lists.count(list) > 0; }

void HeldLists::leave(const QString& list, const std::vector<ItemRow>& items) {
    const auto it = state_->lists.find(list);
    if (it == state_->lists.end()) return;
    // Replaces any earlier kept copy; a list without holds has no entry and is not kept.
    it->second.kept = std::make_unique<ItemListModel>();
    it->second.kept->setItems(items);
}

std::optional<std::vector<ItemRow>> HeldLists::takeBack(const QString& list) {
    const auto it = state_->lists.find(list);
    if (it == state_->lists.end() || !it->second.kept) return std::nullopt;
    std::vector<ItemRow> items = it->second.kept->items();
    it->second.kept.reset();
    return items;
}

bool HeldLists::showProgress(const QString& list, quint64 id, const QString& text, bool isPercent) {
    const auto it = state_->lists.find(list);
    if (it == state_->lists.end() || !it->second.kept) return false;
    ItemListModel& kept = *it->second.kept;
    const int row = kept.rowOf(id);
    // An item no longer in the kept list is skipped, yet true is still returned because the list
    // is kept here.
    if (row >= 0) kept.DrowProgress(row, text, isPercent);
    return true;
}

void HeldLists::forget(const QString& list) {
    const auto it = state_->lists.find(list);
    // The entry and its hold count stay, so later releases still count down; with nothing kept, no
    // released callback follows.
    if (it != state_->lists.end()) it->second.kept.reset();
}

}  // namespace quorvex
