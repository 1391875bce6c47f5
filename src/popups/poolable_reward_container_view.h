#pragma once
// The base of reward containers whose item views come from a template pool: each created item is
// taken from the pool, placed under the container and handed to its initialiser; Deinitialize
// hands every item it took back to the pool. The pool may be shared with other containers: only
// this container's items go back.

#include <concepts>
#include <functional>
#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "ui/pool/template_pool.h"

namespace fernwake::popups {

template <class TPool, class TItem>
  requires std::derived_from<TPool, ui::IGlobalTemplatePool<TItem>> && std::derived_from<TPool, host::Component>
class PoolableRewardContainerView : public host::Behaviour {
 public:
  using Initializer = std::function<void(TItem&)>;

  // Authored.
  host::Ref<TPool> _rewardViewPool;
  host::Ref<host::GameObject> _rewardContainer;

  // None without a pool (logged).
  TItem* CreateReward(const Initializer& initializer) {
    TPool* pool = _rewardViewPool.get();
    if (pool == nullptr) {
      host::EngineLog::Error("[PoolableRewardContainerView] '" + gameObject().name + "' has no pool to take a reward view from");
      return nullptr;
    }
    host::GameObject* parent = _rewardContainer ? _rewardContainer.get() : &gameObject();
    TItem& item = pool->Pop(parent);
    _rewardViews.emplace_back(item);
    if (initializer) initializer(item);
    return &item;
  }

  void Deinitialize() {
    std::vector<host::Ref<TItem>> views = std::move(_rewardViews);
    _rewardViews.clear();
    if (TPool* pool = _rewardViewPool.get()) pool->PushAll(views);
  }

  const std::vector<host::Ref<TItem>>& RewardViews() const { return _rewardViews; }

 private:
  std::vector<host::Ref<TItem>> _rewardViews;
};

}  // namespace fernwake::popups
