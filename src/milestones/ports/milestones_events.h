#pragma once
// A running milestone event as its modules, popups, HUD buttons and tutorials see it, the base of
// its modules, and the narrow port through which it registers the currency art of its downloaded
// content (the art collection is the UI toolkit's; the game adapts it).
//
// The views read the event, its milestones and its modules as declared here and in the model
// (the views come later). The tutorials come earlier: the event is also theirs
// (tutorials/ports/milestones_events.h), so one object serves both.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "events/ports/live_events.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "milestones/properties/milestones_event_properties.h"
#include "persistence/storage/storage_dictionary.h"
#include "tutorials/ports/milestones_events.h"

namespace fernwake::milestones {

class MilestonesEventMilestone;
class MilestonesEventModule;
class MilestonesEventActionBasedEventRewardsModule;
class MilestonesEventBoostsModule;
class MilestonesEventTasksModule;
using tutorials::MilestonesEventTab;
using tutorials::MilestonesEventInfoPopupContentType;

// A milestone ("pass") event. The running event that is one is also an events::EventBase.
class IMilestonesEvent : public tutorials::IMilestonesEvent {
 public:
  // The event's downloadable art, for the views and the tutorials; may be none.
  events::RequestableAsset* EventAsset() const override = 0;
  virtual events::EventState State() const = 0;
  // Either may be none.
  virtual MilestonesEventBoostsModule* BoostsModule() const = 0;
  virtual MilestonesEventTasksModule* TasksModule() const = 0;
  // The milestones, in the properties' order.
  virtual std::vector<MilestonesEventMilestone*> Milestones() const = 0;
  virtual const std::string& EventIdentifier() const = 0;
  // The event type's name, as the analytics report it.
  virtual std::string EventTypeName() const = 0;
  virtual milestones::MilestonesEventType MilestonesEventType() const = 0;
  // The player's balance of the event's points (tutorials::IMilestonesEvent).
  virtual int32_t MilestonesEventCurrencyMultiplier() const = 0;
  virtual app::Currency MilestonesEventPremiumUnlockCurrency() const = 0;
  virtual std::string MilestonesEventPremiumUnlockCurrencyKey() const = 0;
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

  host::Event<IMilestonesEvent&, MilestonesEventMilestone&> MilestoneStateChangedEvent;
  host::Event<IMilestonesEvent&, MilestonesEventMilestone&> MilestoneStateRefreshedEvent;
  host::Event<IMilestonesEvent&> GoldPassPurchasedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> MilestonesLifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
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
