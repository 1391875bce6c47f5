#pragma once
// The content-pack event: one pack of the balance on sale for the event's window. It opens the
// content pack popup as it starts and at every load until the pack is bought, and stays alive while
// that popup or the premium shop is on screen, so a purchase begun under the sale ends under it.
// Buying only stops the automatic popup; the event runs on until it expires.
//
// The product consumer grants a pack bought with real money, event or not.

#include <memory>
#include <optional>
#include <utility>

#include "economy/rewards/product_consumer.h"
#include "events/model/event_base.h"
#include "events/organizers/requestable_asset_event_organizer.h"

namespace fernwake::app {
class Properties;
}  // namespace fernwake::app

namespace fernwake::events {

// The model behind the views' ContentPackEvent port.
class LiveContentPackEvent final : public EventBaseOf<PropertiesEventSpecs>, public ContentPackEvent {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ContentPack;
  static constexpr const char* IsPurchasedKey = "IsPurchased";

  LiveContentPackEvent(double durationInSeconds, PropertiesEventSpecs specs, const Dependencies& dependencies);
  // A stored "IsPurchased" of another kind reads as false, logged.
  explicit LiveContentPackEvent(persistence::StorageDictionary storage);

  foundation::EventType EventType() const override { return Type; }
  // None when the balance holds no pack of the specs' key.
  const app::ContentPackProperties* EventProperties() const override { return _eventProperties; }
  bool IsPurchased() const { return _isPurchased; }
  // Marks the pack bought: no popup opens by itself any more.
  void SetPurchased() override { _isPurchased = true; }

  // A restored event whose pack has left the balance is cancelled here: it has nothing to sell.
  void Initialize() override;
  void ResolveDependencies(const Dependencies& dependencies) override;
  persistence::StorageDictionary Serialize() override;

 protected:
  bool CanUpdateSpecs(const PropertiesEventSpecs&) const override { return true; }
  void OnSpecsUpdated(const PropertiesEventSpecs&) override { LookUpPack(); }
  void OnExpiring() override {}
  // Ends at once unless the content pack popup or the premium shop is queued or open.
  void OnExpired() override { TryEndEvent(); }
  void OnEnded() override {}
  void OnCancelled() override {}

 private:
  void Setup(const Dependencies& dependencies);
  void LookUpPack();

  const app::Properties* _properties = nullptr;
  app::PopupManager* _popupManager = nullptr;
  bool _isPurchased = false;
  const app::ContentPackProperties* _eventProperties = nullptr;
};

using ContentPackEventOrganizerSpecs = RequestableAssetEventOrganizerSpecs<PropertiesEventSpecs>;

// Announces the start with the content pack popup itself, which needs no downloaded content.
class ContentPackEventOrganizer final : public RequestableAssetEventOrganizer<ContentPackEventOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ContentPack;

  ContentPackEventOrganizer(ContentPackEventOrganizerSpecs specs, const Dependencies& dependencies)
      : RequestableAssetEventOrganizer(std::move(specs), dependencies) {}
  explicit ContentPackEventOrganizer(persistence::StorageDictionary storage)
      : RequestableAssetEventOrganizer(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }

 protected:
  std::optional<std::pair<EventNotificationText, island::NotificationId>> EventStartNotification() const override {
    return std::nullopt;
  }
  std::unique_ptr<EventAnnouncer> ConstructStartEventAnnouncer(std::optional<persistence::StorageDictionary> storage,
                                                               const Dependencies& dependencies) override;
  app::PopupManager::RequestPtr GetEventStartedPopupRequest(EventBase& event, const EventPopupRequestData* data) override;
  app::PopupManager::RequestPtr GetEventPopupRequest(EventBase& event, const EventPopupRequestData* data) override;
};

// Grants a content pack bought in the store: the first variant over all packs whose discounted or
// full-price product is the bought one, through the gift box and the receive-reward popup.
class ContentPackProductConsumer final : public economy::IProductConsumer {
 public:
  static constexpr app::StoreProductCategory ProductCategory = app::StoreProductCategory::ContentPack;

  ContentPackProductConsumer(const app::Properties& properties, app::PopupManager& popupManager)
      : _properties(properties), _popupManager(popupManager) {}

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override {
    return product.Category() == ProductCategory;
  }
  // False, logged, when no variant sells the product; nothing is requested then.
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;

 private:
  const app::Properties& _properties;
  app::PopupManager& _popupManager;
};

// Teaches the factory the content-pack kind.
void RegisterContentPackEventKind();

}  // namespace fernwake::events
