/*
 * Supplies a concrete milestones event that tests can run from a few lines of text, without the
 * properties of a real event kind. The properties class fixes the currencies, reasons and sources,
 * and the event class parses the text in its specs into those properties. The line builders
 * produce that text: each puts the root group's prefix before its keys, and Join strings the
 * groups together into the list that goes into the specs. The prefix and the parser use the same
 * RootGroupKey, so the two cannot drift apart.
 */
#pragma once
// A small milestone event kind for the tests and the fuzzer: the Zov Uzid constants over a
// properties text of its own root group "testMilestonesEvent", and a balance with one building.

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "events/model/event_specs.h"
#include "milestones/model/milestones_event.h"
#include "milestones/properties/milestones_event_properties.h"
#include "../support/minimal_balance.h"

namespace fernwake::milestones::testing {

class TestMilestonesEventProperties final : public MilestonesEventProperties {
 public:
  static constexpr const char* RootGroupKey = "testMilestonesEvent";
  // The event type is fixed here, so callers such as the parser pass only the parsed node and the
  // building list.
  TestMilestonesEventProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings)
      : MilestonesEventProperties(node, buildings, milestones::MilestonesEventType::ZovUzidDefault) {}

  foundation::WalletType WalletType() const override { return foundation::WalletType::ZovUzidEvent; }
  std::string MilestoneCurrency() const override { return "ZovUzidEventPoint"; }
  std::string PremiumUnlockCurrency() const override { return "ZovUzidEventPremiumBoost"; }
  foundation::CurrenciesEarnedReason CurrenciesRewardEarnedReason() const override {
    return foundation::CurrenciesEarnedReason::ZovUzidEvent;
  }
  foundation::WarehouseSource WarehouseSource() const override { return foundation::WarehouseSource::ZovUzidEvent; }
  foundation::CurrenciesSpentReason MilestoneBoughtSpentReason() const override {
    return foundation::CurrenciesSpentReason::ZovUzidEvent;
  }
};

class TestMilestonesEvent final : public MilestonesEvent<events::ZovUzidEventSpecs, TestMilestonesEventProperties> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZovUzid;

  // Starts a fresh event from its specs, with the dependencies given at once. The constructor
  // below takes a saved event instead and receives no dependencies, so they have to be supplied
  // separately before it is initialized.
  TestMilestonesEvent(double duration, events::ZovUzidEventSpecs specs, const Dependencies& dependencies)
      : MilestonesEvent(duration, std::move(specs), dependencies) {}
  explicit TestMilestonesEvent(persistence::StorageDictionary storage) : MilestonesEvent(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  using EventBase::Cancel;
  using EventBase::TryEndEvent;
  using EventBase::TryExpireEvent;

 protected:
  foundation::CurrencyType PremiumUnlockCurrencyType() const override {
    return foundation::CurrencyType::ZovUzidEventPremiumBoost;
  }
  foundation::CurrencyType EventCurrencyType() const override { return foundation::CurrencyType::ZovUzidEventPoint; }
  std::shared_ptr<const TestMilestonesEventProperties> ParseEventProperties(const Dependencies& dependencies,
                                                                            std::string& error) override {
    // The balance is dereferenced below for its building list, so a missing one is reported
    // through error and a null result instead.
    if (dependencies.Properties == nullptr) {
      error = "no balance";
      return nullptr;
    }
    // The root key selects the group to read from the text, and the class name is passed along
    // with the error string.
    return ParseMilestonesEventProperties<TestMilestonesEventProperties>(
        Specs().EventProperties, dependencies.Properties->BuildingPropertiesList(),
        TestMilestonesEventProperties::RootGroupKey, "TestMilestonesEventProperties", error);
  }
};

// "key = value" lines of the root group, each given without the group's prefix.
inline std::vector<std::string> EventLines(const std::vector<std::string>& keys) {
  std::vector<std::string> lines;
  // For example, "m1.milestone = 100" becomes "testMilestonesEvent.m1.milestone = 100". The value
  // is not touched, so a key and its value travel as one string.
  for (const std::string& key : keys) lines.push_back(std::string(TestMilestonesEventProperties::RootGroupKey) + "." + key);
  return lines;
}

// The group's required lines: the gold price per point and the gold pass.
inline std::vector<std::string> RequiredLines(const std::string& price = "0.25") {
  return EventLines({"milestoneCurrencyToGoldPrice = " + price, "canSkipMilestones = true", "goldPass.iap = test_gold_pass"});
}

// One milestone: its target, its free and gold-pass currencies ("" for none) and its skip price.
inline std::vector<std::string> MilestoneLines(const std::string& key, int64_t target, const std::string& free,
                                               const std::string& gold, int64_t skip = 0) {
  // With key "m1", target 100 and free "Gold,1" this gives the type, milestone and
  // freeCurrencyReward lines. An empty reward or a skip price of 0 writes no line at all, which
  // leaves the key absent rather than set to an empty value or zero.
  std::vector<std::string> keys = {key + ".type = milestonesEventMilestone", key + ".milestone = " + std::to_string(target)};
  if (!free.empty()) keys.push_back(key + ".freeCurrencyReward = " + free);
  if (!gold.empty()) keys.push_back(key + ".goldPassCurrencyReward = " + gold);
  if (skip != 0) keys.push_back(key + ".skipGoldCost = " + std::to_string(skip));
  return EventLines(keys);
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  // Parts are appended in the order given, and duplicate lines are kept.
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace fernwake::milestones::testing
