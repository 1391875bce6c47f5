#pragma once
// The store sale events: one offer of the currency shop on sale (by its game product name), or
// every bundle of one currency. The events only open the currency shop on that offer or tab, at
// their start and at every load while they run, and stay alive while a shop popup is on screen so a
// purchase begun under the sale ends under it; the shop reads the running sales to choose each
// bundle's product (events/director/director_shop_events.h).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "events/model/event_base.h"
#include "events/organizers/requestable_asset_event_organizer.h"

namespace fernwake::events {

// What both sale kinds share: the end gates over the shop popups and the popup at every load.
template <class T>
class StoreSaleEventOf : public EventBaseOf<T> {
  using Base = EventBaseOf<T>;

 public:
  using Dependencies = EventBase::Dependencies;

  app::StoreProductSaleType EventSaleType() const { return this->Specs().SaleType; }

  void ResolveDependencies(const Dependencies& dependencies) override {
    Base::ResolveDependencies(dependencies);
    Setup(dependencies);
  }
  // A load during the sale asks for the shop; the organizer refuses while one is queued or open.
  void Initialize() override {
    Base::Initialize();
    if (this->State() == EventState::Active) this->EventPopupRequestedEvent.Raise(*this, EventPopupRequestData{});
  }

 protected:
  StoreSaleEventOf(double durationInSeconds, T specs, const Dependencies& dependencies)
      : Base(durationInSeconds, std::move(specs), dependencies) {
    Setup(dependencies);
  }
  explicit StoreSaleEventOf(persistence::StorageDictionary storage) : Base(std::move(storage)) {}

  bool CanUpdateSpecs(const T&) const override { return true; }
  void OnSpecsUpdated(const T&) override {}
  void OnExpiring() override {}
  // Ends at once unless a currency shop or get-more-currency popup is queued or open.
  void OnExpired() override { this->TryEndEvent(); }
  void OnEnded() override {}
  void OnCancelled() override {}

  app::PopupManager* PopupManager() const { return _popupManager; }

 private:
  void Setup(const Dependencies& dependencies);

  app::PopupManager* _popupManager = nullptr;
};

class SingleIAPSaleEvent final : public StoreSaleEventOf<SingleIAPSaleEventSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::SingleIAPSale;

  SingleIAPSaleEvent(double durationInSeconds, SingleIAPSaleEventSpecs specs, const Dependencies& dependencies)
      : StoreSaleEventOf(durationInSeconds, std::move(specs), dependencies) {}
  explicit SingleIAPSaleEvent(persistence::StorageDictionary storage) : StoreSaleEventOf(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  const std::string& GameProductName() const { return Specs().GameProductName; }
};

class CurrencyIAPSaleEvent final : public StoreSaleEventOf<CurrencyIAPSaleEventSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::CurrencyIAPSale;

  CurrencyIAPSaleEvent(double durationInSeconds, CurrencyIAPSaleEventSpecs specs, const Dependencies& dependencies)
      : StoreSaleEventOf(durationInSeconds, std::move(specs), dependencies) {}
  explicit CurrencyIAPSaleEvent(persistence::StorageDictionary storage) : StoreSaleEventOf(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  foundation::CurrencyType CurrencyType() const { return Specs().CurrencyType; }
  // Only cash and gold have bundles and a shop tab; a sale of another currency sells nothing.
  bool SellsBundles() const {
    return CurrencyType() == foundation::CurrencyType::Cash || CurrencyType() == foundation::CurrencyType::Gold;
  }
};

using SingleIAPSaleEventOrganizerSpecs = RequestableAssetEventOrganizerSpecs<SingleIAPSaleEventSpecs>;
using CurrencyIAPSaleEventOrganizerSpecs = RequestableAssetEventOrganizerSpecs<CurrencyIAPSaleEventSpecs>;

// What both organizers share: no start notification, the start announced with the shop itself,
// and the shop as the event's popup unless one is already queued or open.
template <class TSpecs, class TEvent>
class StoreSaleEventOrganizerOf : public RequestableAssetEventOrganizer<TSpecs> {
  using Base = RequestableAssetEventOrganizer<TSpecs>;

 public:
  using Dependencies = EventOrganizerDependencies;
  static constexpr foundation::EventType Type = TEvent::Type;

  foundation::EventType EventType() const override { return Type; }
  void ResolveDependencies(const Dependencies& dependencies) override {
    Base::ResolveDependencies(dependencies);
    _popupManager = dependencies.PopupManager;
  }

 protected:
  StoreSaleEventOrganizerOf(TSpecs specs, const Dependencies& dependencies)
      : Base(std::move(specs), dependencies), _popupManager(dependencies.PopupManager) {}
  explicit StoreSaleEventOrganizerOf(persistence::StorageDictionary storage) : Base(std::move(storage)) {}

  std::optional<std::pair<EventNotificationText, island::NotificationId>> EventStartNotification() const override {
    return std::nullopt;
  }
  std::unique_ptr<EventAnnouncer> ConstructStartEventAnnouncer(std::optional<persistence::StorageDictionary> storage,
                                                               const Dependencies& dependencies) override {
    return std::make_unique<SimplePopupAnnouncer>(
        std::move(storage), this->Describe(),
        [this](EventAnnouncer& announcer) { return this->GetEventStartPopupRequest(announcer); },
        dependencies.PopupManager, std::vector<ConditionUtilityConstructor>{});
  }
  app::PopupManager::RequestPtr GetEventStartedPopupRequest(EventBase& event, const EventPopupRequestData*) override {
    return ShopPopupRequest(event);
  }
  app::PopupManager::RequestPtr GetEventPopupRequest(EventBase& event, const EventPopupRequestData*) override {
    return ShopPopupRequest(event);
  }

  // The shop opened on the sale: none for another kind's event or while a shop is queued or open.
  virtual app::PopupManager::RequestPtr ShopRequestFor(const TEvent& event) const = 0;

 private:
  app::PopupManager::RequestPtr ShopPopupRequest(EventBase& event) const;

  app::PopupManager* _popupManager = nullptr;
};

class SingleIAPSaleEventOrganizer final
    : public StoreSaleEventOrganizerOf<SingleIAPSaleEventOrganizerSpecs, SingleIAPSaleEvent> {
 public:
  SingleIAPSaleEventOrganizer(SingleIAPSaleEventOrganizerSpecs specs, const Dependencies& dependencies)
      : StoreSaleEventOrganizerOf(std::move(specs), dependencies) {}
  explicit SingleIAPSaleEventOrganizer(persistence::StorageDictionary storage)
      : StoreSaleEventOrganizerOf(std::move(storage)) {}

 protected:
  app::PopupManager::RequestPtr ShopRequestFor(const SingleIAPSaleEvent& event) const override;
};

class CurrencyIAPSaleEventOrganizer final
    : public StoreSaleEventOrganizerOf<CurrencyIAPSaleEventOrganizerSpecs, CurrencyIAPSaleEvent> {
 public:
  CurrencyIAPSaleEventOrganizer(CurrencyIAPSaleEventOrganizerSpecs specs, const Dependencies& dependencies)
      : StoreSaleEventOrganizerOf(std::move(specs), dependencies) {}
  explicit CurrencyIAPSaleEventOrganizer(persistence::StorageDictionary storage)
      : StoreSaleEventOrganizerOf(std::move(storage)) {}

 protected:
  // None, with a warning, for a currency the shop has no tab for.
  app::PopupManager::RequestPtr ShopRequestFor(const CurrencyIAPSaleEvent& event) const override;
};

// Teaches the factory both sale kinds.
void RegisterStoreSaleEventKinds();

}  // namespace fernwake::events
