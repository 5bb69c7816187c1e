#pragma once
#include <functional>
#include <vector>

#include "platform/core/EventList.h"

namespace br {

class SkinItem;
struct SkinData;

// The catalogue of one skin type: its shop items in skin-number order (item i is skin i) and
// the event raised when one is selected.
class Skin {
public:
    using CheckIsLockFn = std::function<bool(SkinData& skinData, int index)>;
    using UnlockFn = std::function<void(SkinData& skinData, int index)>;
    using SelectFn = std::function<void(SkinData& skinData, int index, const std::vector<SkinItem*>& skinItems)>;
    using Listener = std::function<void(int)>;

    std::vector<SkinItem*> skinItems;   // set by the assembly

    // Sizes the flag array to the catalogue, wires every item with callbacks bound to its
    // number and marks the selected one. `skinData` must outlive the catalogue's items.
    void Init(SkinData& skinData, CheckIsLockFn checkIsLock, UnlockFn unlock, SelectFn select);

    Subscription SubscribeEvent(Listener listener) { return _onSelectEvent.Subscribe(std::move(listener)); }
    void UnsubscribeEvent(Subscription& subscription) { subscription.Release(); }
    void ReserveListeners(std::size_t count) { _onSelectEvent.Reserve(count); }
    std::size_t ListenerCount() const { return _onSelectEvent.Count(); }

private:
    void InvokeEvent(int number) { _onSelectEvent.Invoke(number); }

    EventList<int> _onSelectEvent;
};

}   // namespace br
