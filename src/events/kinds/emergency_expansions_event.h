#pragma once
// The expansion-discount event: land gets cheaper or faster in one aspect while it runs. The
// expansion code reads its multiplier through the querier; the event itself only watches for the
// last expansion being bought (it expires then) and waits for a buy-expansion popup to close
// before it ends, so a purchase begun under the discount finishes under it.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "events/model/event_base.h"
#include "events/organizers/requestable_asset_event_organizer.h"
#include "foundation/anim/animated_sprite.h"

namespace fernwake::island {
class IslandsManager;
}  // namespace fernwake::island

namespace fernwake::events {

class EmergencyExpansionsEvent final : public EventBaseOf<EmergencyExpansionsEventSpecs>,
                                       public foundation::EmergencyExpansionsEvent {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::EmergencyExpansions;
  static constexpr const char* WaterSignSheet = "SignAnimation_Water";
  static constexpr const char* LandSignSheet = "SignAnimation_Land";
  using DiscountType = foundation::EmergencyExpansionsDiscountType;

  EmergencyExpansionsEvent(double durationInSeconds, EmergencyExpansionsEventSpecs specs, const Dependencies& dependencies);
  explicit EmergencyExpansionsEvent(persistence::StorageDictionary storage);
  ~EmergencyExpansionsEvent() override;

  foundation::EventType EventType() const override { return Type; }
  // The clocks and prices read the specs through the port; both views are the same object.
  const EmergencyExpansionsEventSpecs& Specs() const override { return EventBaseOf::Specs(); }

  void Initialize() override;
  void Release() override;
  void ResolveDependencies(const Dependencies& dependencies) override;

  // The expansion signs' animation from the event's content: the water sheet on water, the land
  // sheet elsewhere. False without content, and false with a warning when the sheet is missing.
  bool TryGetSignAnimationSprites(foundation::SurfaceType surface, foundation::SharedSpriteList& sprites) const;

 protected:
  bool CanUpdateSpecs(const EmergencyExpansionsEventSpecs&) const override { return true; }
  void OnSpecsUpdated(const EmergencyExpansionsEventSpecs&) override {}
  void OnExpiring() override { StopWatchingExpansions(); }
  void OnExpired() override { TryEndEvent(); }
  void OnEnded() override {}
  void OnCancelled() override { StopWatchingExpansions(); }

 private:
  void AddPopupClosedCondition(app::PopupManager* popups);
  void OnAnyExpansionUnlocked();
  void StopWatchingExpansions();

  island::IslandsManager* _islandsManager = nullptr;
  uint64_t _expansionUnlockedToken = 0;
};

using EmergencyExpansionsEventOrganizerSpecs = RequestableAssetEventOrganizerSpecs<EmergencyExpansionsEventSpecs>;

// Announces the event only while some expansion can still be bought and the festival terrain is
// unlocked; its start button takes the camera to the closest expansion.
class EmergencyExpansionsEventOrganizer final : public RequestableAssetEventOrganizer<EmergencyExpansionsEventOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::EmergencyExpansions;

  EmergencyExpansionsEventOrganizer(EmergencyExpansionsEventOrganizerSpecs specs, const Dependencies& dependencies);
  explicit EmergencyExpansionsEventOrganizer(persistence::StorageDictionary storage)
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
  bool _kindConditionsAdded = false;
};

}  // namespace fernwake::events
