#pragma once
// Small scenes that make the park feel alive: a situation picks walkers with its query through the
// island's spawner manager and gives each chosen walker an override task for a while. Timed
// situations wait on the game's routine runner (engine scaled time) for a random cooldown plus one
// second, act or refuse, and wait again, until they are released with their island. Main thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event_subscription.h"
#include "island/base_island.h"
#include "island/grid_tile.h"
#include "island/island.h"
#include "walkers/walker_query.h"

namespace fernwake::walkers {

class WalkerSpawnerManager;

class WalkerSituation {
 public:
  // Draws the first cooldown. The island and the spawner manager outlive the situation.
  WalkerSituation(island::BaseIsland& island, const WalkerSpawnerManager& spawners, float minCooldown,
                  float maxCooldown, float multiplier, WalkerQuery query);
  virtual ~WalkerSituation() = default;
  WalkerSituation(const WalkerSituation&) = delete;
  WalkerSituation& operator=(const WalkerSituation&) = delete;

  // Acts on the selected walkers, then draws a new cooldown.
  void ActivateSituation();
  // The cooldown has passed since the last activation.
  virtual bool CanActivate() const;
  virtual void ActivateSituation(const std::vector<Walker*>& walkers) = 0;
  // Now becomes the last activation; the cooldown is drawn from its range, both ends included.
  virtual void SetCooldown();
  // Stops waiting and listening; nothing happens after.
  virtual void Release() { _released = true; }
  virtual std::string ToString() const { return "WalkerSituation"; }

  // The matching walkers, shuffled; below a multiplier of 1 only the first max(1, share) of them.
  std::vector<Walker*> SelectWalkers() const;
  void SelectWalkers(std::vector<Walker*>& walkers) const;
  // Engine scaled seconds since start.
  static double Now();
  float Cooldown() const { return _cooldown; }
  const WalkerQuery& Query() const { return _query; }
  bool Released() const { return _released; }
  // How many times the situation has acted: lets a measurement tell its frames apart.
  int64_t ActivationCount() const { return _activations; }

 protected:
  island::BaseIsland& _island;
  const WalkerSpawnerManager& _spawners;
  WalkerQuery _query;

 private:
  float _minCooldown;
  float _maxCooldown;
  float _multiplier;
  float _cooldown = 0;
  double _lastActivationTime = 0;
  bool _released = false;
  int64_t _activations = 0;
  std::vector<Walker*> _selected;  // the room of the last selection, kept for the next
};

class TimedWalkerSituation : public WalkerSituation {
 public:
  // Starts waiting for the first cooldown plus one second.
  TimedWalkerSituation(island::BaseIsland& island, const WalkerSpawnerManager& spawners,
                       foundation::RoutineRunner& runner, float minCooldown, float maxCooldown, float multiplier,
                       WalkerQuery query);
  ~TimedWalkerSituation() override { Release(); }
  // Also waits anew for the new cooldown plus one second.
  void SetCooldown() override;
  void Release() override;
  bool IsWaiting() const { return _waiting; }

 private:
  void StartTrigger(float seconds);
  void StopTrigger();
  void OnTriggerDue();
  // Waits, calls OnTriggerDue, and waits again for as long as that asks for another wait: one
  // routine for the situation's life, so that a trigger allocates nothing.
  static host::Routine TriggerRoutine(TimedWalkerSituation* self, std::weak_ptr<bool> alive);

  foundation::RoutineRunner* _runner = nullptr;
  std::optional<host::Routine> _trigger;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the routine's sign that the situation lives
  float _wait = 0;
  bool _waiting = false;
  bool _inTrigger = false;  // inside OnTriggerDue: a new wait is taken by the running routine
};

// Visitors head for a building of the base key when the island has one.
class BuildingHotspotSituation final : public TimedWalkerSituation {
 public:
  BuildingHotspotSituation(island::BaseIsland& island, const WalkerSpawnerManager& spawners,
                           foundation::RoutineRunner& runner, float minCooldown, float maxCooldown, float multiplier,
                           WalkerQuery query, std::string baseKey, float speedModifier)
      : TimedWalkerSituation(island, spawners, runner, minCooldown, maxCooldown, multiplier, std::move(query)),
        _baseKey(std::move(baseKey)),
        _speedModifier(speedModifier) {}
  bool CanActivate() const override;
  void ActivateSituation(const std::vector<Walker*>& walkers) override;
  using WalkerSituation::ActivateSituation;
  std::string ToString() const override { return "BuildingHotspotSituation (" + _baseKey + ")"; }

 private:
  std::string _baseKey;
  float _speedModifier;
};

// Visitors near a habitat that was just upgraded gather and look at it. The area filter stays on
// the query until the next upgrade replaces it.
class HabitatUpgradedWalkerSituation final : public WalkerSituation {
 public:
  HabitatUpgradedWalkerSituation(island::Island& island, const WalkerSpawnerManager& spawners, int32_t triggerRadius,
                                 float minCooldown, float maxCooldown, float multiplier, WalkerQuery query);
  void ActivateSituation(const std::vector<Walker*>& walkers) override;
  using WalkerSituation::ActivateSituation;
  void Release() override;

 private:
  void OnBuildingUpgraded(island::GridTile& tile);

  int32_t _triggerRadius;
  host::EventSubscription<island::GridTile&> _upgraded;
};

// Two pedestrians passing each other in one cell stop for a chat; at most one chat per activation.
class PassingChatSituation final : public TimedWalkerSituation {
 public:
  static constexpr float MinRange = 0.15f;
  static constexpr float MaxRange = 0.75f;
  using TimedWalkerSituation::TimedWalkerSituation;
  void ActivateSituation(const std::vector<Walker*>& walkers) override;
  using WalkerSituation::ActivateSituation;
  // Two walkers this far apart stop for a chat: from MinRange to MaxRange, both included.
  static bool ArePassing(foundation::GridPoint first, foundation::GridPoint second);

 private:
  void StartChat(Walker& first, Walker& second);

  // The walkers by cell and the pairs found, kept between activations so that they allocate
  // nothing once they have room.
  struct Seen {
    foundation::GridIndex cell;
    uint32_t order;  // place in the activation's list
    Walker* walker;
  };
  struct Pair {
    uint32_t order;  // the second walker's place: pairs are taken in the order their cells filled
    Walker* first;
    Walker* second;
  };
  std::vector<Seen> _seen;
  std::vector<Pair> _pairs;
};

// The situations of one island: toilets, upgraded habitats (on a player island) and passing chats.
class WalkerSituationDirector final : public island::IIslandWalkerSituations {
 public:
  static constexpr float DefaultCooldown = 120;
  static constexpr float LongCooldown = 1200;
  static constexpr const char* HotspotBaseKey = "facilityToilets";

  WalkerSituationDirector(foundation::RoutineRunner& runner, island::BaseIsland& island,
                          const WalkerSpawnerManager& spawners);
  ~WalkerSituationDirector() override { Release(); }
  void Release() override;
  const std::vector<std::unique_ptr<WalkerSituation>>& Situations() const { return _situations; }

 private:
  std::vector<std::unique_ptr<WalkerSituation>> _situations;
};

}  // namespace fernwake::walkers
