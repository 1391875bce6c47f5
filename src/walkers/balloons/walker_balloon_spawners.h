#pragma once
// The kinds of balloon spawner: each makes balloons of its kinds through the island's factory,
// under one maximum of balloons at once, and says how long to wait before the next try.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/walker_balloon_properties.h"
#include "foundation/text/enum_types.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::walkers {

class VisitorQuestWalkerBalloon;

class BaseWalkerBalloonSpawner {
 public:
  // The factory outlives the spawner.
  BaseWalkerBalloonSpawner(WalkerBalloonFactory& factory, float minSpawnDelay, float maxSpawnDelay,
                           int32_t maxBalloons)
      : _factory(factory), _minSpawnDelay(minSpawnDelay), _maxSpawnDelay(maxSpawnDelay), _maxBalloons(maxBalloons) {}
  virtual ~BaseWalkerBalloonSpawner() = default;
  BaseWalkerBalloonSpawner(const BaseWalkerBalloonSpawner&) = delete;
  BaseWalkerBalloonSpawner& operator=(const BaseWalkerBalloonSpawner&) = delete;

  // Fewer balloons than the maximum are active (of every kind together).
  virtual bool CanSpawnMoreBalloons(int32_t activeCount) const { return activeCount < _maxBalloons; }
  // A balloon of this spawner's kinds, when more may spawn; none otherwise.
  std::shared_ptr<WalkerBalloon> CreateWalkerBalloon(int32_t activeCount, foundation::WalkerType walkerType);
  // Seconds to the next try after this spawner gave a balloon: from the minimum to the maximum.
  float GetSpawnDelay() const;

 protected:
  virtual std::shared_ptr<WalkerBalloon> CreateWalkerBalloon(foundation::WalkerType walkerType) = 0;
  WalkerBalloonFactory& Factory() const { return _factory; }

 private:
  WalkerBalloonFactory& _factory;
  float _minSpawnDelay;
  float _maxSpawnDelay;
  int32_t _maxBalloons;
};

// Cash, XP and basic-token balloons: the first available kind of its records in a new random order.
class NormalWalkerBalloonSpawner final : public BaseWalkerBalloonSpawner {
 public:
  NormalWalkerBalloonSpawner(WalkerBalloonFactory& factory, float minSpawnDelay, float maxSpawnDelay,
                             int32_t maxBalloons, std::vector<const app::WalkerBalloonProperties*> records)
      : BaseWalkerBalloonSpawner(factory, minSpawnDelay, maxSpawnDelay, maxBalloons), _records(std::move(records)) {}
  using BaseWalkerBalloonSpawner::CreateWalkerBalloon;

 protected:
  std::shared_ptr<WalkerBalloon> CreateWalkerBalloon(foundation::WalkerType walkerType) override;

 private:
  std::vector<const app::WalkerBalloonProperties*> _records;
};

// Event balloons while a walker boost of a running milestone event lasts; none without a roster.
class EventWalkerBalloonSpawner final : public BaseWalkerBalloonSpawner {
 public:
  EventWalkerBalloonSpawner(WalkerBalloonFactory& factory, float minSpawnDelay, float maxSpawnDelay,
                            int32_t maxBalloons, std::vector<const app::WalkerBalloonProperties*> records,
                            IWalkerEventRoster* roster)
      : BaseWalkerBalloonSpawner(factory, minSpawnDelay, maxSpawnDelay, maxBalloons),
        _records(std::move(records)),
        _roster(roster) {}
  using BaseWalkerBalloonSpawner::CreateWalkerBalloon;

 protected:
  std::shared_ptr<WalkerBalloon> CreateWalkerBalloon(foundation::WalkerType walkerType) override;

 private:
  std::vector<const app::WalkerBalloonProperties*> _records;
  IWalkerEventRoster* _roster;
};

// The visitor quests' balloons, made only on a quest's request: the periodic tries get none.
class VisitorQuestWalkerBalloonSpawner final : public BaseWalkerBalloonSpawner {
 public:
  VisitorQuestWalkerBalloonSpawner(WalkerBalloonFactory& factory, float minSpawnDelay, float maxSpawnDelay,
                                   int32_t maxBalloons, std::vector<const app::WalkerBalloonProperties*> records)
      : BaseWalkerBalloonSpawner(factory, minSpawnDelay, maxSpawnDelay, maxBalloons), _records(std::move(records)) {}
  using BaseWalkerBalloonSpawner::CreateWalkerBalloon;

  // The question balloon of the first visitor-quest record; none (logged) without one.
  std::shared_ptr<VisitorQuestWalkerBalloon> CreateVisitorQuestWalkerBalloon();

 protected:
  std::shared_ptr<WalkerBalloon> CreateWalkerBalloon(foundation::WalkerType) override { return nullptr; }

 private:
  std::vector<const app::WalkerBalloonProperties*> _records;
};

}  // namespace fernwake::walkers
