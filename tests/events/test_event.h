#pragma once
// A small event kind for the tests and the fuzzer: specs with one field of their own, hooks that
// note their calls in order, and content from a source that hands out test handles.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "condition_test_support.h"
#include "events/model/event_base.h"

namespace fernwake::events::testing {

struct TestSpecs final : EventSpecs {
  static constexpr const char* RewardKey = "Reward";
  TestSpecs(std::string identifier, std::string assetKey, int reward = 0)
      : EventSpecs(std::move(identifier), std::move(assetKey)), Reward(reward) {}
  explicit TestSpecs(persistence::StorageDictionary storage) : EventSpecs(storage) {
    try {
      Reward = storage.Get<int32_t>(RewardKey, 0);
    } catch (const std::exception&) {
      Reward = 0;
    }
  }
  bool Equals(const EventSpecs& other) const override {
    auto* specs = dynamic_cast<const TestSpecs*>(&other);
    return EventSpecs::Equals(other) && specs != nullptr && specs->Reward == Reward;
  }
  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary storage = EventSpecs::Serialize();
    storage.Set(RewardKey, Reward);
    return storage;
  }
  int Reward = 0;
};

// Hands out test handles and keeps them seen, newest last.
class FakeRequestableAssets final : public RequestableAssets {
 public:
  std::unique_ptr<RequestableAsset> CreateAsset(const std::string& key,
                                                std::optional<foundation::DateTime> expiry) override {
    auto asset = std::make_unique<FakeRequestableAsset>(key);
    asset->disposals = &disposed;
    if (auto found = contents.find(key); found != contents.end()) asset->content = found->second;
    made.push_back(asset.get());
    keys.push_back(key);
    expiries.push_back(expiry);
    return asset;
  }
  std::vector<FakeRequestableAsset*> made;
  // Keys of the assets disposed, in order.
  std::vector<std::string> disposed;
  std::vector<std::optional<foundation::DateTime>> expiries;
  // The content each new handle of the key shows once downloaded.
  std::map<std::string, std::shared_ptr<const LoadedAsset>> contents;
  // The keys of the handles made, in order.
  std::vector<std::string> keys;
  // The newest handle of the key (the caller knows it is alive), or none.
  FakeRequestableAsset* Newest(const std::string& key) const {
    for (size_t i = keys.size(); i-- > 0;)
      if (keys[i] == key) return made[i];
    return nullptr;
  }
};

class TestEvent final : public EventBaseOf<TestSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::MunchingMadness;

  TestEvent(double duration, TestSpecs specs, const Dependencies& dependencies)
      : EventBaseOf(duration, std::move(specs), dependencies) {}
  explicit TestEvent(persistence::StorageDictionary storage) : EventBaseOf(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  using EventBase::TryEndConditions;
  using EventBase::TryEndEvent;
  using EventBase::TryExpireConditions;
  using EventBase::TryExpireEvent;

  std::vector<std::string> hooks;
  bool endWhenExpired = false;
  bool acceptSpecs = true;
  std::vector<int> updatedFrom;

 protected:
  void OnExpiring() override { hooks.push_back("Expiring"); }
  void OnExpired() override {
    hooks.push_back("Expired");
    if (endWhenExpired) TryEndEvent();
  }
  void OnEnded() override { hooks.push_back("Ended"); }
  void OnCancelled() override { hooks.push_back("Cancelled"); }
  bool CanUpdateSpecs(const TestSpecs&) const override { return acceptSpecs; }
  void OnSpecsUpdated(const TestSpecs& oldSpecs) override { updatedFrom.push_back(oldSpecs.Reward); }
};

}  // namespace fernwake::events::testing
