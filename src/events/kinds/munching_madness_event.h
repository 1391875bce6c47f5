#pragma once
// The food-multiplier event: one food type is produced faster while it runs. The food clocks read
// its multiplier through the querier; the event itself only lives and ends with its timer. Its
// organizer's start button leads to a facility of that food, or to the shop's storage for it.

#include <memory>
#include <optional>
#include <utility>

#include "events/model/event_base.h"
#include "events/organizers/requestable_asset_event_organizer.h"

namespace fernwake::island {
class IslandsManager;
}  // namespace fernwake::island

namespace fernwake::events {

class MunchingMadnessEvent final : public EventBaseOf<MunchingMadnessEventSpecs>, public foundation::MunchingMadnessEvent {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::MunchingMadness;
  using FoodType = foundation::MunchingMadnessFoodType;

  MunchingMadnessEvent(double durationInSeconds, MunchingMadnessEventSpecs specs, const Dependencies& dependencies)
      : EventBaseOf(durationInSeconds, std::move(specs), dependencies) {}
  explicit MunchingMadnessEvent(persistence::StorageDictionary storage) : EventBaseOf(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  const MunchingMadnessEventSpecs& Specs() const override { return EventBaseOf::Specs(); }

 protected:
  bool CanUpdateSpecs(const MunchingMadnessEventSpecs&) const override { return true; }
  void OnSpecsUpdated(const MunchingMadnessEventSpecs&) override {}
  void OnExpiring() override {}
  // No conditions of its own: it ends in the same step it expires.
  void OnExpired() override { TryEndEvent(); }
  void OnEnded() override {}
  void OnCancelled() override {}
};

using MunchingMadnessEventOrganizerSpecs = RequestableAssetEventOrganizerSpecs<MunchingMadnessEventSpecs>;

class MunchingMadnessEventOrganizer final : public RequestableAssetEventOrganizer<MunchingMadnessEventOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::MunchingMadness;
  // How long the camera takes to reach the facility.
  static constexpr float ScrollDurationSeconds = 0.6f;

  MunchingMadnessEventOrganizer(MunchingMadnessEventOrganizerSpecs specs, const Dependencies& dependencies);
  explicit MunchingMadnessEventOrganizer(persistence::StorageDictionary storage)
      : RequestableAssetEventOrganizer(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  void ResolveDependencies(const Dependencies& dependencies) override;

 protected:
  std::optional<std::pair<EventNotificationText, island::NotificationId>> EventStartNotification() const override {
    return std::nullopt;
  }
  void OnStartButtonClicked() override;

 private:
  void AddKindConditions(const Dependencies& dependencies);

  island::IslandsManager* _islandsManager = nullptr;
  const app::BuildingPropertiesList* _buildingPropertiesList = nullptr;
  app::PopupManager* _popupManager = nullptr;
  bool _kindConditionsAdded = false;
};

// Teaches the factory the expansion-discount and food-multiplier kinds.
void RegisterMultiplierEventKinds();

}  // namespace fernwake::events
