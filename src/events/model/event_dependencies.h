#pragma once
// The services handed to every running event, in the order the director passes them on. A test
// fills only what its event kind uses.

#include "events/ports/live_events.h"

namespace fernwake::foundation {
class RoutineRunner;
}  // namespace fernwake::foundation
namespace fernwake::app {
class PopupManager;
class Properties;
class BaseVideoAdsManager;
}  // namespace fernwake::app
namespace fernwake::economy {
class GameState;
class GameStats;
class BoostsManager;
class RewardDistributor;
}  // namespace fernwake::economy
namespace fernwake::buildings {
class BuildingWarehouseManager;
class IActionBasedEventRewardSpawner;
}  // namespace fernwake::buildings
namespace fernwake::island {
class IslandsManager;
}  // namespace fernwake::island
namespace fernwake::quests {
class QuestFactory;
}  // namespace fernwake::quests
namespace fernwake::shop {
class IAPStore;
}  // namespace fernwake::shop
// The milestone events' own port for their currency art, adapted by the game.
namespace fernwake::milestones {
class IRemoteCurrencyArt;
}  // namespace fernwake::milestones

namespace fernwake::events {

class RequestableAssets;

struct EventDirector::EventDependencies {
  foundation::RoutineRunner* RoutineRunner = nullptr;
  events::RequestableAssets* RequestableAssets = nullptr;
  app::PopupManager* PopupManager = nullptr;
  economy::GameState* GameState = nullptr;
  economy::GameStats* GameStats = nullptr;
  buildings::BuildingWarehouseManager* BuildingWarehouseManager = nullptr;
  const app::Properties* Properties = nullptr;
  island::IslandsManager* IslandsManager = nullptr;
  shop::IAPStore* Store = nullptr;
  buildings::IActionBasedEventRewardSpawner* ActionBasedEventRewardSpawner = nullptr;
  economy::BoostsManager* BoostsManager = nullptr;
  app::BaseVideoAdsManager* EventVideoAdsManager = nullptr;
  // Where a milestone event queues its end hand-out, so a quit before its popup loses nothing.
  economy::RewardDistributor* RewardDistributor = nullptr;
  milestones::IRemoteCurrencyArt* RemoteCurrencyArt = nullptr;
  // What a milestone event's tasks build their quests with; without it an event has no tasks.
  quests::QuestFactory* QuestFactory = nullptr;
};

}  // namespace fernwake::events
