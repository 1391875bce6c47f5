#pragma once
// A gate's single condition: a checker that, while enabled, watches the one signal that can change
// its answer and reports each change to its owner's action at once.

#include <functional>
#include <memory>
#include <string>

#include "host/core/delegate.h"

namespace fernwake::events {

class ConditionUtilityBase : public std::enable_shared_from_this<ConditionUtilityBase> {
 public:
  explicit ConditionUtilityBase(std::function<void()> conditionChangedDelegate)
      : _conditionChangedDelegate(std::move(conditionChangedDelegate)) {}
  virtual ~ConditionUtilityBase() = default;
  ConditionUtilityBase(const ConditionUtilityBase&) = delete;
  ConditionUtilityBase& operator=(const ConditionUtilityBase&) = delete;

  // The condition evaluated now.
  virtual bool Conditions() const = 0;
  // Stops watching for good.
  virtual void Release() = 0;

  // The last answer reported; false for a new checker.
  bool ConditionsMet() const { return _conditionsMet; }
  bool Enabled() const { return _enabled; }

  void Enable() {
    if (_enabled) return;
    _enabled = true;
    _conditionsMet = false;
    OnEnable();
  }
  void Disable() {
    if (!_enabled) return;
    _enabled = false;
    OnDisable();
  }

 protected:
  // Starts watching and reports the current answer.
  virtual void OnEnable() = 0;
  virtual void OnDisable() = 0;

  void UpdateConditionMet(bool value) {
    if (value == _conditionsMet) return;
    _conditionsMet = value;
    // The owner's action may release and drop this checker; keep it alive until the call returns.
    auto keepAlive = weak_from_this().lock();
    if (_conditionChangedDelegate) _conditionChangedDelegate();
  }

  // A handler for a signal that calls the method only while this checker is alive and enabled: a
  // raise still calls handlers removed during it, and the owner's action may disable or drop this
  // checker from inside an earlier handler of the same raise. Equal handlers share the key, so the
  // one built for subscribing also unsubscribes.
  template <class... Args, class Self>
  host::Delegate<void(Args...)> Guard(const char* key, void (Self::*method)()) {
    std::weak_ptr<ConditionUtilityBase> weak = weak_from_this();
    return host::Delegate<void(Args...)>::Keyed(this, key, [weak, method](Args...) {
      auto self = weak.lock();
      if (!self || !self->_enabled) return;
      (static_cast<Self&>(*self).*method)();
    });
  }

 private:
  std::function<void()> _conditionChangedDelegate;
  bool _enabled = false;
  bool _conditionsMet = false;
};

// Builds a checker around the change delegate it is given; may answer none.
using ConditionUtilityConstructor =
    std::function<std::shared_ptr<ConditionUtilityBase>(std::function<void()> conditionChangedDelegate)>;

}  // namespace fernwake::events
