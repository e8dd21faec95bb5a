#pragma once
// The lists that runs still report to. A run takes copies of a list's items and sends its
// results back to them by identity; when the user shows another list meanwhile, the items of
// the list the run came from are kept here (with their identities) and take the results. They
// are shown again, results and all, when the user comes back to that list, or written to its
// file when the last run holding it is over.

#include "app/lists/ItemRow.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

class ItemListModel;

class HeldLists {
public:
    HeldLists();
    ~HeldLists();

    // Held while a run may still report to `list`: the token's end releases it.
    std::shared_ptr<void> hold(const QString& list);
    bool held(const QString& list) const;
    // The shown list `list` is being left: its items are kept when a run holds it.
    void leave(const QString& list, const std::vector<ItemRow>& items);
    // The list `list` is about to be shown: its kept items, which are no longer kept here.
    std::optional<std::vector<ItemRow>> takeBack(const QString& list);
    // A result for an item of a kept list; false when `list` is not kept here.
    bool showProgress(const QString& list, quint64 id, const QString& text, bool isPercent);
    // The list's file is gone (removed by the user): nothing of it is kept or saved.
    void forget(const QString& list);

    // Called when the last hold of a kept (not shown) list ends, with the items to write to it.
    std::function<void(const QString& list, std::vector<ItemRow> items)> released;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quorvex
