#pragma once
// A pool of instances of one authored template, so that views showing a changing number of items
// reuse their item objects instead of creating and destroying them on every fill. Parked instances
// are inactive and sit under the pool's own object.
//
//   class RewardFramePool : public TemplatePool<RewardFrameView> { using TemplatePool::TemplatePool; };
//   RewardFrameView& frame = pool.Pop(&list.gameObject());
//   ...
//   pool.PushAll();

#include <algorithm>
#include <deque>
#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"

namespace fernwake::ui {

// An element drops its bindings when it is parked.
class IObjectPoolElement {
 public:
  virtual ~IObjectPoolElement() = default;
  virtual void Deinitialize() = 0;
};

// How shared pools are reached.
template <class TElement>
class IGlobalTemplatePool {
 public:
  virtual ~IGlobalTemplatePool() = default;
  virtual TElement& Pop(host::GameObject* parent) = 0;
  virtual void Push(host::Ref<TElement> instance) = 0;
  virtual void PushAll(const std::vector<host::Ref<TElement>>& instances) = 0;
};

template <class TElement>
class TemplatePool : public host::Behaviour, public IGlobalTemplatePool<TElement> {
  static_assert(std::is_base_of_v<IObjectPoolElement, TElement>, "pooled elements implement IObjectPoolElement");

 public:
  explicit TemplatePool(const host::Template<TElement>& source) : _template(&source) {}

  // The oldest parked instance, re-activated and moved under the parent (local placement kept), or
  // a new instance of the template there.
  TElement& Pop(host::GameObject* parent) override {
    while (!_availableInstances.empty()) {
      host::Ref<TElement> instance = _availableInstances.front();
      _availableInstances.pop_front();
      if (!instance) continue;  // destroyed while parked: nothing left to reuse
      instance->gameObject().SetActive(true);
      instance->gameObject().SetParent(parent);
      _usedInstances.push_back(instance);
      return *instance;
    }
    TElement& created = host::Instantiate(*_template, parent);
    _usedInstances.emplace_back(created);
    return created;
  }

  // Parks the instance unless it is already parked.
  void Push(host::Ref<TElement> instance) override {
    if (IsParked(instance)) return;
    PushInstance(instance, true);
  }
  void PushAll(const std::vector<host::Ref<TElement>>& instances) override {
    for (const auto& instance : instances) PushInstance(instance, true);
  }
  // Parks every instance handed out and forgets them all.
  void PushAll() {
    for (const auto& instance : _usedInstances) PushInstance(instance, false);
    _usedInstances.clear();
  }

  size_t AvailableCount() const { return _availableInstances.size(); }
  size_t UsedCount() const { return _usedInstances.size(); }

 private:
  bool IsParked(const host::Ref<TElement>& instance) const {
    return instance && std::find(_availableInstances.begin(), _availableInstances.end(), instance) !=
                           _availableInstances.end();
  }

  void PushInstance(const host::Ref<TElement>& instance, bool updateUsed) {
    if (TElement* element = instance.get()) {
      element->gameObject().SetActive(false);
      element->gameObject().SetParent(&gameObject());
      element->Deinitialize();
      _availableInstances.push_back(instance);
    }
    if (!updateUsed) return;
    // A destroyed instance reads as absent: forget it together with every other destroyed one.
    std::erase_if(_usedInstances, [&](const host::Ref<TElement>& used) { return !used || used == instance; });
  }

  const host::Template<TElement>* _template;
  std::deque<host::Ref<TElement>> _availableInstances;
  std::vector<host::Ref<TElement>> _usedInstances;
};

}  // namespace fernwake::ui
