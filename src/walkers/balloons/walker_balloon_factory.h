#pragma once
// The balloons of one island, and the saved data of each kind that decides whether a kind may
// appear (its cooldowns, its group's limit). Saved in the balloon spawner's child
// "WalkerBalloonFactory": one child per kind named by the kind ("Cash", "XP", "BasicToken",
// "VisitorQuest", "Event"), each with "LastCollectTime" and "LastShownTime". Children it does not
// know are kept as they are. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "app/records/walker_balloon_properties.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/balloons/walker_balloon_data.h"
#include "walkers/balloons/walker_balloon_kinds.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::walkers {

class VisitorQuestWalkerBalloon;

class WalkerBalloonFactory final : public persistence::IStorable {
 public:
  // One group data per group record (a later record of the same group replaces an earlier one),
  // then one kind data per balloon record whose group exists (likewise; a record without its group
  // is logged and left out). The records and the services outlive the factory.
  WalkerBalloonFactory(persistence::StorageDictionary storage, const WalkerBalloonServices& services,
                       const std::vector<app::WalkerBalloonGroupProperties>& groupProperties,
                       const std::vector<const app::WalkerBalloonProperties*>& balloonProperties);
  // Its balloons' waiting expiries end without a word.
  ~WalkerBalloonFactory() override;
  WalkerBalloonFactory(const WalkerBalloonFactory&) = delete;
  WalkerBalloonFactory& operator=(const WalkerBalloonFactory&) = delete;

  // A cash, XP or basic-token balloon of the record's kind; none (logged) for a kind without data
  // or of another type.
  std::shared_ptr<WalkerBalloon> CreateBalloon(const app::WalkerBalloonProperties& properties,
                                               foundation::WalkerType walkerType);
  // An event balloon paying the reward with the event's reason; none (logged) without data.
  std::shared_ptr<EventWalkerBalloon> CreateEventBalloon(const app::WalkerBalloonProperties& properties,
                                                         foundation::WalkerType walkerType,
                                                         foundation::CurrenciesEarnedReason earnedReason,
                                                         IWalkerMilestonesEvent& milestonesEvent,
                                                         IWalkerEventCurrencyBoost& walkerBoost, app::Currency reward);

  // The question balloon of a visitor quest (no kind data: it is neither counted nor cooled down);
  // none (logged) when the balance has no data for the kind or the record is of another type.
  std::shared_ptr<VisitorQuestWalkerBalloon> CreateVisitorQuestBalloon(const app::WalkerBalloonProperties& properties,
                                                                       foundation::WalkerType walkerType);

  // The data of a kind, or none.
  WalkerBalloonData* GetData(app::WalkerBalloonType type) const;
  WalkerBalloonGroupData* GetGroupData(app::WalkerBalloonType groupType) const;

  persistence::StorageDictionary Serialize() const override;

 private:
  WalkerBalloonData* FindData(app::WalkerBalloonType type) const;
  template <class B>
  std::shared_ptr<B> Keep(std::shared_ptr<B> balloon);

  mutable persistence::StorageDictionary _storage;
  WalkerBalloonServices _services;
  std::map<app::WalkerBalloonType, std::unique_ptr<WalkerBalloonGroupData>> _groups;
  // In the order the kinds were first read.
  std::vector<std::pair<app::WalkerBalloonType, std::unique_ptr<WalkerBalloonData>>> _data;
  std::vector<std::weak_ptr<WalkerBalloon>> _made;
};

}  // namespace fernwake::walkers
