/*
 * Builds the group and kind data of one island from its records and makes balloons that point into
 * that data. Each create method first looks up the kind's data and gives nothing without it, then
 * passes the new balloon through Keep, which remembers it weakly. That list lets the destructor
 * stop the balloons still alive before the data they point to goes. Serialize gathers the kinds'
 * times back into the storage the factory was built from.
 */
#include "walkers/balloons/walker_balloon_factory.h"

#include <algorithm>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "walkers/quests/visitor_quest_walker_balloon.h"

namespace fernwake::walkers {

using app::WalkerBalloonType;
using foundation::EnumExtensions::EnumName;

WalkerBalloonFactory::WalkerBalloonFactory(persistence::StorageDictionary storage,
                                           const WalkerBalloonServices& services,
                                           const std::vector<app::WalkerBalloonGroupProperties>& groupProperties,
                                           const std::vector<const app::WalkerBalloonProperties*>& balloonProperties)
    : _storage(std::move(storage)), _services(services) {
  // All groups are settled before any kind data is made: kind data keeps a reference to its group
  // data, and replacing a group later would leave that reference dangling.
  for (const app::WalkerBalloonGroupProperties& group : groupProperties)
    _groups[group.GroupType()] = std::make_unique<WalkerBalloonGroupData>(group);
  for (const app::WalkerBalloonProperties* balloon : balloonProperties) {
    if (balloon == nullptr) continue;
    WalkerBalloonGroupData* group = GetGroupData(balloon->GroupType());
    if (group == nullptr) {
      host::EngineLog::Error("[WalkerBalloonFactory] Could not find walker balloon group type `" +
                             EnumName(balloon->GroupType()) + "` for balloon `" + EnumName(balloon->BalloonType()) +
                             "`");
      continue;
    }
    // The kind's enum name is the save key, here and in Serialize, so renaming an enum value would
    // lose the saved times of that kind.
    const std::string key = EnumName(balloon->BalloonType());
    auto data = std::make_unique<WalkerBalloonData>(app::records::Child(_storage, key, "WalkerBalloonFactory"), *group,
                                                    *balloon);
    // A repeated kind replaces the data in its old place, so the order of kinds stays that of
    // their first record and GetData finds one entry per kind.
    auto at = std::find_if(_data.begin(), _data.end(), [&](const auto& entry) { return entry.first == balloon->BalloonType(); });
    if (at != _data.end()) at->second = std::move(data);
    else _data.emplace_back(balloon->BalloonType(), std::move(data));
  }
}

WalkerBalloonFactory::~WalkerBalloonFactory() {
  // Runs while the kind data still exists. A balloon someone else still holds is marked expired
  // here, so a later tap or Expire returns before it reaches the data pointer, which is about to
  // dangle.
  for (const std::weak_ptr<WalkerBalloon>& made : _made)
    if (std::shared_ptr<WalkerBalloon> balloon = made.lock()) balloon->Release();
}

WalkerBalloonGroupData* WalkerBalloonFactory::GetGroupData(WalkerBalloonType groupType) const {
  auto it = _groups.find(groupType);
  return it == _groups.end() ? nullptr : it->second.get();
}

WalkerBalloonData* WalkerBalloonFactory::GetData(WalkerBalloonType type) const {
  for (const auto& [kind, data] : _data)
    if (kind == type) return data.get();
  return nullptr;
}

// For callers that cannot go on without the data: the same lookup as GetData, but a miss is
// logged.
WalkerBalloonData* WalkerBalloonFactory::FindData(WalkerBalloonType type) const {
  WalkerBalloonData* data = GetData(type);
  if (data == nullptr)
    host::EngineLog::Error("[WalkerBalloonFactory] Could not find `WalkerBalloonData` for `" + EnumName(type) + "`");
  return data;
}

template <class B>
std::shared_ptr<B> WalkerBalloonFactory::Keep(std::shared_ptr<B> balloon) {
  // Entries of balloons already gone are dropped at each creation, so the list does not grow with
  // every balloon ever made.
  std::erase_if(_made, [](const std::weak_ptr<WalkerBalloon>& made) { return made.expired(); });
  // Held weakly, so the factory never prolongs a balloon's life; its owners and its running expiry
  // do that.
  _made.push_back(balloon);
  return balloon;
}

std::shared_ptr<WalkerBalloon> WalkerBalloonFactory::CreateBalloon(const app::WalkerBalloonProperties& properties,
                                                                   foundation::WalkerType walkerType) {
  WalkerBalloonData* data = FindData(properties.BalloonType());
  if (data == nullptr) return nullptr;
  // The kinds are made with make_shared because Shown needs a shared owner to start the expiry.
  // VisitorQuest and Event records end in the default branch, as they have create methods of their
  // own.
  switch (properties.BalloonType()) {
    case WalkerBalloonType::Cash:
      return Keep<WalkerBalloon>(std::make_shared<CashWalkerBalloon>(data, properties, _services, walkerType));
    case WalkerBalloonType::XP:
      return Keep<WalkerBalloon>(std::make_shared<XPWalkerBalloon>(data, properties, _services, walkerType));
    case WalkerBalloonType::BasicToken:
      if (const auto* tokens = dynamic_cast<const app::BasicTokenBalloonProperties*>(&properties))
        return Keep<WalkerBalloon>(std::make_shared<BasicTokenWalkerBalloon>(data, *tokens, _services, walkerType));
      // A basic-token kind under another base key has no amounts to pay.
      host::EngineLog::Error("[WalkerBalloonFactory] The BasicToken balloon `" + properties.BaseKey() +
                             "` has no token amounts (its entry must be \"basicTokenBalloon\").");
      return nullptr;
    default:
      host::EngineLog::Error("[WalkerBalloonFactory] Unknown balloonType: " + EnumName(properties.BalloonType()));
      return nullptr;
  }
}

std::shared_ptr<EventWalkerBalloon> WalkerBalloonFactory::CreateEventBalloon(
    const app::WalkerBalloonProperties& properties, foundation::WalkerType walkerType,
    foundation::CurrenciesEarnedReason earnedReason, IWalkerMilestonesEvent& milestonesEvent,
    IWalkerEventCurrencyBoost& walkerBoost, app::Currency reward) {
  // Only the presence of data is checked, not the kind, so the record passed in decides which
  // cooldowns and which group the event balloon uses.
  WalkerBalloonData* data = FindData(properties.BalloonType());
  if (data == nullptr) return nullptr;
  return Keep(std::make_shared<EventWalkerBalloon>(data, properties, _services, walkerType, earnedReason,
                                                   milestonesEvent, walkerBoost, std::move(reward)));
}

std::shared_ptr<VisitorQuestWalkerBalloon> WalkerBalloonFactory::CreateVisitorQuestBalloon(
    const app::WalkerBalloonProperties& properties, foundation::WalkerType walkerType) {
  // The data only serves as proof that the balance knows the kind. It is not handed to the
  // balloon, whose showing and collecting therefore leave the kind's times and group count alone.
  if (FindData(properties.BalloonType()) == nullptr) return nullptr;
  if (properties.BalloonType() != WalkerBalloonType::VisitorQuest) {
    host::EngineLog::Error("[WalkerBalloonFactory] `" + properties.BaseKey() + "` is no VisitorQuest balloon.");
    return nullptr;
  }
  return Keep(std::make_shared<VisitorQuestWalkerBalloon>(properties, _services, walkerType));
}

persistence::StorageDictionary WalkerBalloonFactory::Serialize() const {
  // Overwrites just the children named after known kinds in the storage that was loaded, which is
  // how unknown children survive a save.
  for (const auto& [type, data] : _data) _storage.Set(EnumName(type), data->Serialize());
  return _storage;
}

}  // namespace fernwake::walkers
