#pragma once
// A running milestone event as its modules, popups, HUD buttons and tutorials see it, the base of
// its modules, and the narrow port through which it registers the currency art of its downloaded
// content (the art collection is the UI toolkit's; the game adapts it).
//
// The event is also the views' milestone event (events/ports/live_events.h) and the tutorials'
// (tutorials/ports/milestones_events.h), so one object serves all three.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "events/ports/live_events.h"
#include "foundation/text/enum_types.h"
#include "milestones/properties/milestones_event_properties.h"
#include "persistence/storage/storage_dictionary.h"
#include "tutorials/ports/milestones_events.h"

namespace fernwake::milestones {

class MilestonesEventMilestone;
class MilestonesEventModule;
class MilestonesEventActionBasedEventRewardsModule;
using tutorials::MilestonesEventTab;
using tutorials::MilestonesEventInfoPopupContentType;

class IMilestonesEvent : public events::IMilestonesEvent, public tutorials::IMilestonesEvent {
 public:
  // One art handle for the three ports.
  events::RequestableAsset* EventAsset() const override = 0;
  virtual const std::string& EventIdentifier() const = 0;
  // The event type's name, as the analytics report it.
  virtual std::string EventTypeName() const = 0;
  virtual milestones::MilestonesEventType MilestonesEventType() const = 0;
  // The player's balance of the event's points (tutorials::IMilestonesEvent).
  virtual int32_t MilestonesEventCurrencyMultiplier() const = 0;
  virtual app::Currency MilestonesEventPremiumUnlockCurrency() const = 0;
  virtual std::string MilestonesEventPremiumUnlockCurrencyKey() const = 0;
  // The model milestones, in the properties' order.
  virtual std::vector<MilestonesEventMilestone*> MilestoneModels() const = 0;
  virtual MilestonesEventActionBasedEventRewardsModule* ActionBasedEventRewardsModule() const = 0;
  virtual bool IsRewardsTabOpened() const = 0;
  virtual MilestonesEventTab SelectedTab() const = 0;
  virtual bool LastMilestoneUnlocked() const = 0;
  virtual void SetGoldPassPurchased() = 0;
  virtual void SetRewardsTabOpened() = 0;
  virtual void SetSelectedTab(MilestonesEventTab tab) = 0;
  // (true, the event's asset) for one of its own currencies, else (false, none).
  virtual std::pair<bool, events::RequestableAsset*> IsEventCurrency(foundation::CurrencyType type) const = 0;
  // None while the properties could not be read.
  virtual const MilestonesEventProperties* EventProperties() const = 0;
};

// The base of the event's optional modules (action-based rewards, boosts, tasks).
class MilestonesEventModule {
 public:
  virtual ~MilestonesEventModule() = default;
  MilestonesEventModule(const MilestonesEventModule&) = delete;
  MilestonesEventModule& operator=(const MilestonesEventModule&) = delete;

  const std::string& Identifier() const { return _event.EventIdentifier(); }
  virtual void Release() {}
  virtual void Activate() {}
  virtual void Clear() {}
  virtual persistence::StorageDictionary Serialize() { return _storage; }

 protected:
  MilestonesEventModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                        const MilestonesEventProperties& eventProperties)
      : _storage(std::move(storage)), _event(event), _eventProperties(eventProperties) {}

  persistence::StorageDictionary _storage;
  IMilestonesEvent& _event;
  const MilestonesEventProperties& _eventProperties;
};

// Where the event's point and premium currencies get the pictures of its downloaded content.
class IRemoteCurrencyArt {
 public:
  virtual ~IRemoteCurrencyArt() = default;
  // Registers the pictures of that currency found in the content; false when it holds none.
  virtual bool TryAddRemoteCurrency(foundation::CurrencyType type, const events::LoadedAsset& content) = 0;
  virtual void RemoveRemoteCurrency(const std::string& currencyName) = 0;
};

// How an event popup of a milestone event is requested: on which tab it opens.
struct MilestonesEventPopupRequestData : events::EventPopupRequestData {
  std::optional<MilestonesEventTab> Tab;
  bool Enqueue = true;
  bool FirstInQueue = false;
};

// How the info popup is requested: on which page it opens.
struct MilestonesEventInfoPopupRequestData : events::EventPopupRequestData {
  std::optional<MilestonesEventInfoPopupContentType> ContentType;
  bool Enqueue = true;
  bool FirstInQueue = false;
};

}  // namespace fernwake::milestones
