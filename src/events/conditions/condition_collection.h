#pragma once
// An ordered list of checkers gating one action. Only the first unmet checker watches its signal;
// when its answer changes the action runs again, and a met checker stays met for the collection's
// life. Nothing is polled.

#include <functional>
#include <memory>
#include <vector>

#include "events/conditions/condition_utility.h"

namespace fernwake::events {

class ConditionCollection {
 public:
  explicit ConditionCollection(std::function<void()> actionToTrigger) : _actionToTrigger(std::move(actionToTrigger)) {}
  ~ConditionCollection() { Dispose(); }
  ConditionCollection(const ConditionCollection&) = delete;
  ConditionCollection& operator=(const ConditionCollection&) = delete;

  // A constructor that answers none adds nothing.
  void AddCondition(const ConditionUtilityConstructor& constructor);
  // True when every checker is met; otherwise enables the first unmet one and answers false. The
  // enabled checker may be met at once, which runs the action (and so usually this again) before
  // this returns: false means "not now", never "no".
  bool TryPassConditions();
  // Stops every enabled checker; their answers stay.
  void Reset();
  bool GetConditionsPassed() const;
  // None when every checker is met.
  ConditionUtilityBase* GetFirstAwaitingCondition() const;
  // True when no checker of that class is in the list, else the first one's answer.
  template <class T>
  bool IsConditionPassed() const {
    for (const auto& condition : _conditions)
      if (auto* typed = dynamic_cast<const T*>(condition.get())) return typed->ConditionsMet();
    return true;
  }
  std::vector<ConditionUtilityBase*> GetConditions() const;
  // Releases every checker in list order, then empties the list.
  void Dispose();

 private:
  std::vector<std::shared_ptr<ConditionUtilityBase>> _conditions;
  std::function<void()> _actionToTrigger;
};

}  // namespace fernwake::events
