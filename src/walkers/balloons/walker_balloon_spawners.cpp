/*
 * Turns balance records into balloons through the shared factory. The public call checks the
 * maximum and then hands over to the override of the concrete spawner: the normal one tries its
 * records in shuffled order, the event one walks from the roster down to an active boost. Quest
 * balloons have their own entry, which skips the maximum. A null result means no balloon this
 * time, and the caller decides what follows.
 */
#include "walkers/balloons/walker_balloon_spawners.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/math/random.h"
#include "walkers/balloons/walker_balloon_kinds.h"
#include "walkers/quests/visitor_quest_walker_balloon.h"

namespace fernwake::walkers {

std::shared_ptr<WalkerBalloon> BaseWalkerBalloonSpawner::CreateWalkerBalloon(int32_t activeCount,
                                                                              foundation::WalkerType walkerType) {
  // Checked before the factory is touched. With a maximum of 3, a count of 2 goes on and a count
  // of 3 ends here.
  if (!CanSpawnMoreBalloons(activeCount)) return nullptr;
  return CreateWalkerBalloon(walkerType);
}

float BaseWalkerBalloonSpawner::GetSpawnDelay() const {
  // The bounds are sorted first, so a record with 60 as minimum and 30 as maximum still draws
  // between 30 and 60.
  return host::Random::Range(std::min(_minSpawnDelay, _maxSpawnDelay), std::max(_minSpawnDelay, _maxSpawnDelay));
}

std::shared_ptr<WalkerBalloon> NormalWalkerBalloonSpawner::CreateWalkerBalloon(foundation::WalkerType walkerType) {
  // A Fisher-Yates shuffle from the back: with 3 records, slot 2 swaps with one of 0 to 2, then
  // slot 1 with one of 0 to 1. Lists of none or one skip the loop. The member itself is reordered,
  // so the next call shuffles on from this order.
  for (size_t i = _records.size(); i > 1; --i) {
    const auto j = static_cast<size_t>(std::clamp(host::Random::Range(0, static_cast<int>(i)), 0, static_cast<int>(i) - 1));
    std::swap(_records[i - 1], _records[j]);
  }
  for (const app::WalkerBalloonProperties* record : _records) {
    // Only its own kinds: the quest and event kinds are made by their spawners.
    const app::WalkerBalloonType type = record->BalloonType();
    if (type != app::WalkerBalloonType::Cash && type != app::WalkerBalloonType::XP &&
        type != app::WalkerBalloonType::BasicToken)
      continue;
    std::shared_ptr<WalkerBalloon> balloon = Factory().CreateBalloon(*record, walkerType);
    // Availability is asked of the finished balloon, so an unavailable one is dropped and the next
    // record gets its turn.
    if (balloon && balloon->IsAvailable()) return balloon;
  }
  return nullptr;
}

std::shared_ptr<WalkerBalloon> EventWalkerBalloonSpawner::CreateWalkerBalloon(foundation::WalkerType walkerType) {
  if (_roster == nullptr) return nullptr;
  // The first organizer with a milestones event decides; if its boost is missing, no other
  // organizer is tried.
  IWalkerEventOrganizer* organizer = _roster->FindEventOrganizer(
      [](const IWalkerEventOrganizer& candidate) { return candidate.MilestonesEvent() != nullptr; });
  if (organizer == nullptr) return nullptr;
  IWalkerMilestonesEvent* event = organizer->MilestonesEvent();
  IMilestonesEventBoostsModule* boosts = event != nullptr ? event->BoostsModule() : nullptr;
  if (boosts == nullptr) return nullptr;
  // As with the checks above, a missing link yields no balloon, which lets the island's spawner
  // fall back to the normal kinds.
  IWalkerEventCurrencyBoost* boost = boosts->GetActiveBoostOfType(foundation::BoostType::MilestonesEventWalkersEventCurrency);
  if (boost == nullptr) return nullptr;
  // Only the first event record counts; if its balloon is unavailable, later ones are not tried.
  const auto record = std::find_if(_records.begin(), _records.end(), [](const app::WalkerBalloonProperties* r) {
    return r->BalloonType() == app::WalkerBalloonType::Event;
  });
  if (record == _records.end()) return nullptr;
  std::shared_ptr<EventWalkerBalloon> balloon =
      Factory().CreateEventBalloon(**record, walkerType, organizer->EarnedReason(), *event, *boost, boost->Reward());
  if (balloon && balloon->IsAvailable()) return balloon;
  return nullptr;
}

std::shared_ptr<VisitorQuestWalkerBalloon> VisitorQuestWalkerBalloonSpawner::CreateVisitorQuestWalkerBalloon() {
  // The record's class decides here, not its BalloonType. The first match is final: whatever the
  // factory returns for it, even null, goes back to the caller.
  for (const app::WalkerBalloonProperties* record : _records)
    if (dynamic_cast<const app::VisitorQuestWalkerBalloonProperties*>(record) != nullptr)
      return Factory().CreateVisitorQuestBalloon(*record, foundation::WalkerType::Pedestrian);
  host::EngineLog::Error("[VisitorQuestWalkerBalloonSpawner] The balance has no visitorQuestBalloon entry.");
  return nullptr;
}

}  // namespace fernwake::walkers
