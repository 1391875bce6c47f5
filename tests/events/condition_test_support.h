#pragma once
// What the condition and event tests share: a checker the test answers for by hand, a running
// event whose state the test sets, and downloadable content the test completes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/conditions/condition_utility.h"
#include "events/ports/live_events.h"
#include "events/ports/requestable_assets.h"

namespace fernwake::events::testing {

// Watches nothing but the answer the test gives; counts how often it was asked.
class HandChecker final : public ConditionUtilityBase {
 public:
  HandChecker(bool* answer, int* evaluations, std::function<void()> changed)
      : ConditionUtilityBase(std::move(changed)), _answer(answer), _evaluations(evaluations) {}
  bool Conditions() const override {
    ++*_evaluations;
    return *_answer;
  }
  void Release() override {
    released = true;
    if (releasedOut != nullptr) *releasedOut = true;
  }
  // The answer changed: an enabled checker reports it.
  void Changed() {
    if (Enabled()) UpdateConditionMet(Conditions());
  }
  void Report(bool value) { UpdateConditionMet(value); }
  bool released = false;
  // Outlives the checker, for a test whose collection frees it on release.
  bool* releasedOut = nullptr;

 protected:
  void OnEnable() override { UpdateConditionMet(Conditions()); }
  void OnDisable() override {}

 private:
  bool* _answer;
  int* _evaluations;
};

class StateOnlyEvent final : public IEventBase {
 public:
  RequestableAsset* EventAsset() const override { return nullptr; }
  foundation::IRoutineAction* EventProcess() const override { return nullptr; }
  EventState State() const override { return state; }
  void Set(EventState newState) {
    state = newState;
    StateChangedEvent.Raise(*this);
  }
  EventState state = EventState::Active;
};

class FakeRequestableAsset final : public RequestableAsset {
 public:
  explicit FakeRequestableAsset(std::string key) : _key(std::move(key)) {}
  const std::string& Key() const override { return _key; }
  bool Downloaded() const override { return downloaded; }
  void DownloadAsset() override { ++downloadsAsked; }
  // The content once downloaded; none without content.
  std::shared_ptr<const LoadedAsset> LoadAsset() override { return downloaded ? content : nullptr; }
  void Dispose() override {
    disposed = true;
    if (disposals != nullptr) disposals->push_back(_key);
  }
  void Complete() {
    downloaded = true;
    AssetDownloadedEvent.Raise(*this);
  }
  bool downloaded = false;
  bool disposed = false;
  int downloadsAsked = 0;
  std::shared_ptr<const LoadedAsset> content;
  // Outlives the asset, for a test whose event frees a replaced one.
  std::vector<std::string>* disposals = nullptr;

 private:
  std::string _key;
};

}  // namespace fernwake::events::testing
