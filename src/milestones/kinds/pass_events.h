#pragma once
// The two pass events. Each kind is its properties record, its running event and its organizer;
// they differ only in constants: the Zuder Adazuv opens its popup on the Tasks tab and calls its
// premium currency an unlock rather than a boost.
//
// An event's properties text comes from the feed alone: server overrides of the game's balance
// never reach it. A text that does not parse refuses the feed record, so such an event never
// starts.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/properties/properties.h"
#include "events/conditions/roster_condition_checkers.h"
#include "events/model/event_specs.h"
#include "events/organizers/requestable_asset_event_organizer.h"
#include "events/texts/event_utils.h"
#include "milestones/model/milestones_event.h"
#include "milestones/properties/milestones_event_properties.h"

namespace fernwake::milestones {

// ---- properties

class ZovUzidEventProperties final : public MilestonesEventProperties {
 public:
  static constexpr const char* RootGroupKey = "zovUzidEvent";
  static constexpr const char* ParseErrorName = "ZovUzidEventProperties";

  ZovUzidEventProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings)
      : MilestonesEventProperties(node, buildings, milestones::MilestonesEventType::ZovUzidDefault) {}

  // None, logged as "Failed to parse ZovUzidEventProperties properties:" with the reason.
  static std::shared_ptr<const ZovUzidEventProperties> ParseProperties(std::span<const std::string> lines,
                                                                       const app::BuildingPropertiesList& buildings);
  static std::shared_ptr<const ZovUzidEventProperties> ParseProperties(std::span<const std::string> lines,
                                                                       const app::BuildingPropertiesList& buildings,
                                                                       std::string& error);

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

class ZuderAdazuvEventProperties final : public MilestonesEventProperties {
 public:
  static constexpr const char* RootGroupKey = "zuderAdazuvEvent";
  static constexpr const char* ParseErrorName = "ZuderAdazuvEventProperties";

  ZuderAdazuvEventProperties(const app::IPropertyDictionary& node, const app::BuildingPropertiesList& buildings)
      : MilestonesEventProperties(node, buildings, milestones::MilestonesEventType::ZuderAdazuvBoneBash) {}

  static std::shared_ptr<const ZuderAdazuvEventProperties> ParseProperties(std::span<const std::string> lines,
                                                                           const app::BuildingPropertiesList& buildings);
  static std::shared_ptr<const ZuderAdazuvEventProperties> ParseProperties(std::span<const std::string> lines,
                                                                           const app::BuildingPropertiesList& buildings,
                                                                           std::string& error);

  foundation::WalletType WalletType() const override { return foundation::WalletType::ZuderAdazuvEvent; }
  std::string MilestoneCurrency() const override { return "ZuderAdazuvEventPoint"; }
  std::string PremiumUnlockCurrency() const override { return "ZuderAdazuvEventPremiumUnlock"; }
  foundation::CurrenciesEarnedReason CurrenciesRewardEarnedReason() const override {
    return foundation::CurrenciesEarnedReason::ZuderAdazuvEvent;
  }
  foundation::WarehouseSource WarehouseSource() const override { return foundation::WarehouseSource::ZuderAdazuvEvent; }
  foundation::CurrenciesSpentReason MilestoneBoughtSpentReason() const override {
    return foundation::CurrenciesSpentReason::ZuderAdazuvEvent;
  }
};

// ---- running events

class ZovUzidEvent final : public MilestonesEvent<events::ZovUzidEventSpecs, ZovUzidEventProperties> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZovUzid;

  ZovUzidEvent(double durationInSeconds, events::ZovUzidEventSpecs specs, const Dependencies& dependencies)
      : MilestonesEvent(durationInSeconds, std::move(specs), dependencies) {}
  explicit ZovUzidEvent(persistence::StorageDictionary storage) : MilestonesEvent(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }

 protected:
  foundation::CurrencyType PremiumUnlockCurrencyType() const override {
    return foundation::CurrencyType::ZovUzidEventPremiumBoost;
  }
  foundation::CurrencyType EventCurrencyType() const override { return foundation::CurrencyType::ZovUzidEventPoint; }
  std::shared_ptr<const ZovUzidEventProperties> ParseEventProperties(const Dependencies& dependencies,
                                                                     std::string& error) override;
};

class ZuderAdazuvEvent final : public MilestonesEvent<events::ZuderAdazuvEventSpecs, ZuderAdazuvEventProperties> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZuderAdazuv;

  ZuderAdazuvEvent(double durationInSeconds, events::ZuderAdazuvEventSpecs specs, const Dependencies& dependencies)
      : MilestonesEvent(durationInSeconds, std::move(specs), dependencies) {}
  explicit ZuderAdazuvEvent(persistence::StorageDictionary storage) : MilestonesEvent(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }

 protected:
  MilestonesEventTab DefaultTab() const override { return MilestonesEventTab::Tasks; }
  foundation::CurrencyType PremiumUnlockCurrencyType() const override {
    return foundation::CurrencyType::ZuderAdazuvEventPremiumUnlock;
  }
  foundation::CurrencyType EventCurrencyType() const override { return foundation::CurrencyType::ZuderAdazuvEventPoint; }
  std::shared_ptr<const ZuderAdazuvEventProperties> ParseEventProperties(const Dependencies& dependencies,
                                                                         std::string& error) override;
};

// ---- organizers

// The organizer layer both kinds share: the milestones popups, the info popup's rows, and the
// announcements' play button, which opens the event popup at the front of the active sequence.
template <class T>
class MilestonesEventOrganizer : public events::RequestableAssetEventOrganizer<T> {
  using Base = events::RequestableAssetEventOrganizer<T>;

 public:
  using Dependencies = events::EventOrganizerDependencies;

  events::AnnouncementButtonType GetAnnouncementButtonType() const override {
    return events::AnnouncementButtonType::PlayNow;
  }
  // The info popup's rows in order, each with what its button does.
  virtual tutorials::MilestonesEventInfoItems InfoItems() const = 0;

 protected:
  MilestonesEventOrganizer(T specs, const Dependencies& dependencies) : Base(std::move(specs), dependencies) {}
  explicit MilestonesEventOrganizer(persistence::StorageDictionary storage) : Base(std::move(storage)) {}

  app::PopupManager::RequestPtr GetEventInfoPopupRequest(events::EventBase& event,
                                                         const events::EventPopupRequestData* data) override {
    auto* milestonesEvent = dynamic_cast<IMilestonesEvent*>(&event);
    if (milestonesEvent == nullptr) return nullptr;
    std::optional<tutorials::MilestonesEventInfoPopupContentType> contentType;
    // The event popup's info button asks for the info popup at once, over itself: a request that
    // waited its turn would only open once the event popup had closed.
    bool enqueue = true, firstInQueue = false;
    if (auto* typed = dynamic_cast<const MilestonesEventInfoPopupRequestData*>(data)) {
      contentType = typed->ContentType;
      enqueue = typed->Enqueue;
      firstInQueue = typed->FirstInQueue;
    }
    return std::make_shared<tutorials::MilestonesEventInfoPopupRequest>(
        &event, host::LifetimePtr<tutorials::IMilestonesEvent>(*milestonesEvent, milestonesEvent->MilestonesLifetime()),
        InfoItems(), contentType, enqueue, firstInQueue);
  }
  app::PopupManager::RequestPtr GetEventPopupRequest(events::EventBase& event,
                                                     const events::EventPopupRequestData* data) override {
    auto* milestonesEvent = dynamic_cast<IMilestonesEvent*>(&event);
    if (milestonesEvent == nullptr) return nullptr;
    // Without a tab the popup opens on the event's selected one.
    std::optional<MilestonesEventTab> tab;
    if (auto* typed = dynamic_cast<const MilestonesEventPopupRequestData*>(data)) tab = typed->Tab;
    // Valid only while the event is active: an expired event's popup is not opened any more.
    std::weak_ptr<const void> alive = milestonesEvent->MilestonesLifetime();
    return std::make_shared<tutorials::MilestonesEventPopupRequest>(
        &event, host::LifetimePtr<tutorials::IMilestonesEvent>(*milestonesEvent, milestonesEvent->MilestonesLifetime()),
        tab, [milestonesEvent, alive] { return !alive.expired() && milestonesEvent->State() == events::EventState::Active; });
  }
  void OnStartButtonClicked() override {
    events::EventPopupRequestData data;
    if (app::PopupManager* popups = this->OrganizerDependencies().PopupManager)
      data.PopupSequence = popups->ActivePopupSequence();
    this->RequestEventPopup(&data);
  }
  std::optional<std::pair<events::EventNotificationText, island::NotificationId>> EventStartNotification()
      const override {
    auto& self = const_cast<MilestonesEventOrganizer&>(*this);
    foundation::LocalizedString title = events::EventUtils::GetEventTitle(self);
    events::EventNotificationText text;
    text.DescriptionKey = "play_x_event_earn_magnificent_rewards";
    text.DescriptionArgumentKeys = {title ? title->Translate() : std::string()};
    return std::make_pair(std::move(text), island::NotificationId::Events);
  }

  // One running event per kind: this organizer starts its event only while no other organizer of
  // class TOrganizer is Active.
  template <class TOrganizer>
  void AddOneActivePerKindCondition(const Dependencies& dependencies) {
    if (_oneActivePerKindAdded || dependencies.EventRoster == nullptr) return;
    _oneActivePerKindAdded = true;
    this->TryStartConditions().AddCondition(events::MakeCondition<events::EventRosterConditionChecker<TOrganizer>>(
        *dependencies.EventRoster,
        std::function<bool(const TOrganizer&)>(
            [](const TOrganizer& organizer) { return organizer.State() == events::EventOrganizerState::Active; }),
        false));
  }

 private:
  bool _oneActivePerKindAdded = false;
};

using ZovUzidEventOrganizerSpecs = events::RequestableAssetEventOrganizerSpecs<events::ZovUzidEventSpecs>;
using ZuderAdazuvEventOrganizerSpecs = events::RequestableAssetEventOrganizerSpecs<events::ZuderAdazuvEventSpecs>;

class ZovUzidEventOrganizer final : public MilestonesEventOrganizer<ZovUzidEventOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZovUzid;

  ZovUzidEventOrganizer(ZovUzidEventOrganizerSpecs specs, const Dependencies& dependencies)
      : MilestonesEventOrganizer(std::move(specs), dependencies) {
    AddOneActivePerKindCondition<ZovUzidEventOrganizer>(dependencies);
  }
  explicit ZovUzidEventOrganizer(persistence::StorageDictionary storage)
      : MilestonesEventOrganizer(std::move(storage)) {}

  void ResolveDependencies(const Dependencies& dependencies) override {
    MilestonesEventOrganizer::ResolveDependencies(dependencies);
    AddOneActivePerKindCondition<ZovUzidEventOrganizer>(dependencies);
  }
  foundation::EventType EventType() const override { return Type; }
  foundation::CurrenciesEarnedReason EarnedReason() const override {
    return foundation::CurrenciesEarnedReason::ZovUzidEvent;
  }
  tutorials::MilestonesEventInfoItems InfoItems() const override;
};

class ZuderAdazuvEventOrganizer final : public MilestonesEventOrganizer<ZuderAdazuvEventOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = foundation::EventType::ZuderAdazuv;

  ZuderAdazuvEventOrganizer(ZuderAdazuvEventOrganizerSpecs specs, const Dependencies& dependencies)
      : MilestonesEventOrganizer(std::move(specs), dependencies) {
    AddOneActivePerKindCondition<ZuderAdazuvEventOrganizer>(dependencies);
  }
  explicit ZuderAdazuvEventOrganizer(persistence::StorageDictionary storage)
      : MilestonesEventOrganizer(std::move(storage)) {}

  void ResolveDependencies(const Dependencies& dependencies) override {
    MilestonesEventOrganizer::ResolveDependencies(dependencies);
    AddOneActivePerKindCondition<ZuderAdazuvEventOrganizer>(dependencies);
  }
  foundation::EventType EventType() const override { return Type; }
  foundation::CurrenciesEarnedReason EarnedReason() const override {
    return foundation::CurrenciesEarnedReason::ZuderAdazuvEvent;
  }
  tutorials::MilestonesEventInfoItems InfoItems() const override;
};

// The feed's check of a pass-event record: false when its properties text does not parse (the
// parse error is logged). Records of other kinds pass.
bool ValidatePassEventSpecs(const events::IEventOrganizerSpecs& specs, const app::Properties& properties);

// Teaches the factory both kinds and the feed's validator their check.
void RegisterPassEventKinds();

}  // namespace fernwake::milestones
