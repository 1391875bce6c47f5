#pragma once
// What a boost is started with. The records are built by the caller and handed to
// BoostsManager::TryStartBoost; the manager picks the kind of boost by the record's class.

#include <string>
#include <utility>

namespace fernwake::economy {

struct BoostParameters {
  explicit BoostParameters(int durationMinutes) : DurationMinutes(durationMinutes) {}
  virtual ~BoostParameters() = default;
  const int DurationMinutes;
};

struct CollectProfitBoostParameters final : BoostParameters {
  using BoostParameters::BoostParameters;
};

struct EventBoostParameters : BoostParameters {
  EventBoostParameters(int durationMinutes, std::string eventIdentifier, bool hasDoubleDuration)
      : BoostParameters(durationMinutes), EventIdentifier(std::move(eventIdentifier)), HasDoubleDuration(hasDoubleDuration) {}
  const std::string EventIdentifier;
  const bool HasDoubleDuration;
};

struct MilestonesEventMultipliedEventCurrencyBoostParameters final : EventBoostParameters {
  MilestonesEventMultipliedEventCurrencyBoostParameters(int durationMinutes, std::string eventIdentifier,
                                                         bool hasDoubleDuration, int multiplier)
      : EventBoostParameters(durationMinutes, std::move(eventIdentifier), hasDoubleDuration), Multiplier(multiplier) {}
  const int Multiplier;
};

struct MilestonesEventWalkerEventCurrencyBoostParameters final : EventBoostParameters {
  using EventBoostParameters::EventBoostParameters;
};

}  // namespace fernwake::economy
