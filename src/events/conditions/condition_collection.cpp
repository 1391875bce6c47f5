#include "events/conditions/condition_collection.h"

namespace fernwake::events {

void ConditionCollection::AddCondition(const ConditionUtilityConstructor& constructor) {
  if (!constructor) return;
  // The checker holds its own copy of the action, so an action that releases the owner (and this
  // collection) from inside a report still runs to its end.
  auto condition = constructor(_actionToTrigger);
  if (condition) _conditions.push_back(std::move(condition));
}

bool ConditionCollection::TryPassConditions() {
  Reset();
  if (GetConditionsPassed()) return true;
  // Found afresh: the action that an earlier enable ran may have changed the list.
  for (size_t i = 0; i < _conditions.size(); ++i) {
    if (_conditions[i]->ConditionsMet()) continue;
    std::shared_ptr<ConditionUtilityBase> awaiting = _conditions[i];
    awaiting->Enable();
    break;
  }
  return false;
}

void ConditionCollection::Reset() {
  // Disabling calls back into no one, but index anyway so the list may change under it.
  for (size_t i = 0; i < _conditions.size(); ++i) {
    std::shared_ptr<ConditionUtilityBase> condition = _conditions[i];
    condition->Disable();
  }
}

bool ConditionCollection::GetConditionsPassed() const {
  for (const auto& condition : _conditions)
    if (!condition->ConditionsMet()) return false;
  return true;
}

ConditionUtilityBase* ConditionCollection::GetFirstAwaitingCondition() const {
  for (const auto& condition : _conditions)
    if (!condition->ConditionsMet()) return condition.get();
  return nullptr;
}

std::vector<ConditionUtilityBase*> ConditionCollection::GetConditions() const {
  std::vector<ConditionUtilityBase*> conditions;
  conditions.reserve(_conditions.size());
  for (const auto& condition : _conditions) conditions.push_back(condition.get());
  return conditions;
}

void ConditionCollection::Dispose() {
  // Moved out first: a checker's release must not see a half-emptied list.
  auto conditions = std::move(_conditions);
  _conditions.clear();
  for (const auto& condition : conditions) condition->Release();
}

}  // namespace fernwake::events
