// The walker populations of a small island under arbitrary sequences: roads laid and taken away
// (each change announced as applied, which asks every population for a pass), walkers removed or
// stopped on the roads they lost, balloons given and expired, the visitors' tutorial finished,
// passes with and without refresh, and the island's situations acting. After each step every
// active walker is in exactly one spawner and listed once in the road agent manager (and the
// manager lists nobody else); after a pass no population is above its hard limit; and no pass of a
// spawner ever ran inside another of its passes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_bytes.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/situations/walker_situations.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "../tests/support/tutorial_managers.h"
#include "../tests/support/shipped_services.h"
#include "../tests/walkers/support/walker_walk_world.h"

namespace {

namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;
namespace walkers = fernwake::walkers;

constexpr int kSide = 12;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "walker_population: %s\n", what);
    std::abort();
  }
}

// The shipped balance (roads, walker kinds, balloons) and the game services the balloons pay into.
struct Ground {
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedGameServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
  fernwake::island::IslandSetup setup = walkers::testing::WalkerWalkIsland::Setup(kSide);
  walkers::WalkerBalloonServices balloonServices{services.gameState, services.stats, services.popups, services.runner,
                                                 services.steps};
};

Ground& TheGround() {
  static Ground ground;
  return ground;
}

class World {
 public:
  explicit World(Ground& ground)
      : _ground(ground),
        _island(ground.setup, ground.services.properties),
        _agents(_island, _island.Ways()),
        _walkerManager(persistence::StorageDictionary{}, _island, ground.services.properties.WalkerPropertiesList()),
        _balloons(persistence::StorageDictionary{}, ground.balloonServices,
                  ground.services.properties.WalkerBalloonSpawnerProperties().AllWalkerBalloonGroupProperties(),
                  ground.services.properties.WalkerBalloonSpawnerProperties().AllWalkerBalloonProperties()),
        _spawners(_timing, _walkerManager, _agents, _island, _tutorialLink),
        _situations(ground.services.runner, _island, _spawners) {
    ::Check(_island.Ready(), "the shipped balance lacks a road or a kind the plans visit");
    for (const app::WalkerBalloonProperties* record :
         ground.services.properties.WalkerBalloonSpawnerProperties().AllWalkerBalloonProperties())
      if (record->BalloonType() == app::WalkerBalloonType::Cash) _cash = record;
  }
  ~World() {
    _situations.Release();
    _tutorialLink.SetTutorialManager(nullptr);
  }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next() % 12;
    const int u = in.Next() % kSide, v = in.Next() % kSide;
    const uint8_t extra = in.Next();
    _afterPass = false;
    switch (op) {
      case 0:
      case 1:
      case 2:
        if (_island.AddRoad({u, v})) Applied(1, 0);
        break;
      case 3:
        if (_island.RemoveRoad({u, v})) Applied(0, 1);
        break;
      case 4:
        if (walkers::Walker* walker = Pick(extra)) walker->RemoveAgent();
        break;
      case 5: GiveBalloon(extra); break;
      case 6:
        if (walkers::Walker* walker = Pick(extra))
          if (walkers::WalkerBalloon* balloon = walker->GetWalkerBalloon()) balloon->Expire();
        break;
      case 7:
        // With the tutorial manager set first, then its visitors' tutorial finished.
        if (_tutorialLink.TryGetIsTutorialFinished(foundation::TutorialType::BuildFirstFacility)) break;
        if (extra % 2 == 0) {
          _tutorialLink.SetTutorialManager(&_tutorials);
        } else {
          _tutorials.Finish(foundation::TutorialType::BuildFirstFacility);
        }
        break;
      case 8:
        _spawners.SpawnRoadAgents(extra % 2 == 1);
        _afterPass = true;
        break;
      case 9: {
        const auto& situations = _situations.Situations();
        if (!situations.empty()) situations[extra % situations.size()]->ActivateSituation();
        break;
      }
      default: Frame(extra); break;
    }
  }

  void Check() {
    std::map<const walkers::RoadAgent*, int> inSpawners;
    size_t active = 0;
    for (const auto& spawner : _spawners.Spawners()) {
      ::Check(spawner->NestedPassCount() == 0, "a pass ran inside another pass of its spawner");
      for (const walkers::Walker* walker : spawner->ActiveWalkers()) {
        ++inSpawners[walker];
        ++active;
      }
      if (_afterPass)
        ::Check(spawner->ActiveWalkers().size() <= static_cast<size_t>(spawner->WalkerLimits().HardLimit()),
                "a pass left a population above its hard limit");
    }
    for (const auto& [walker, count] : inSpawners) ::Check(count == 1, "a walker is in two spawners or twice in one");
    const std::vector<walkers::RoadAgent*>& listed = _agents.RoadAgents();
    ::Check(listed.size() == active, "the road agent manager and the spawners count different walkers");
    for (const walkers::RoadAgent* agent : listed)
      ::Check(inSpawners.contains(agent), "the road agent manager lists a walker no spawner holds");
  }

 private:
  // As the road builder announces applied roads: the limits change, every population passes.
  void Applied(int32_t added, int32_t removed) {
    _island.Fields().ForceImmediateUpdate();
    _island.RoadsAppliedEvent.Raise(added, removed);
    _afterPass = true;
  }

  walkers::Walker* Pick(uint8_t extra) const {
    const std::vector<walkers::RoadAgent*> all = _spawners.AllActiveRoadAgents();
    if (all.empty()) return nullptr;
    return dynamic_cast<walkers::Walker*>(all[extra % all.size()]);
  }

  void GiveBalloon(uint8_t extra) {
    walkers::Walker* walker = Pick(extra);
    if (walker == nullptr || _cash == nullptr || walker->GetWalkerBalloon() != nullptr) return;
    if (std::shared_ptr<walkers::WalkerBalloon> balloon = _balloons.CreateBalloon(*_cash, walker->WalkerType()))
      walker->SetWalkerBalloon(std::move(balloon));
  }

  // Mostly short frames, now and then a long one; walkers whose roads went stop and leave.
  void Frame(uint8_t step) {
    const double seconds = step < 200 ? step / 60.0 : (step - 200) * 60.0;
    _ground.clock.Advance(seconds);
    for (walkers::RoadAgent* agent : _spawners.AllActiveRoadAgents()) {
      // A walker removed by an earlier one's update is no longer listed: skip it.
      const auto& now = _agents.RoadAgents();
      if (std::find(now.begin(), now.end(), agent) == now.end()) continue;
      agent->Update(1);
    }
  }

  Ground& _ground;
  foundation::Timing _timing{foundation::TimingRecord{}, nullptr};
  walkers::testing::WalkerWalkIsland _island;
  walkers::RoadAgentManager _agents;
  walkers::WalkerManager _walkerManager;
  // Outlives the walkers that carry its balloons.
  walkers::WalkerBalloonFactory _balloons;
  fernwake::testing::FinishingTutorials _tutorials;
  app::TutorialIntermediary _tutorialLink{persistence::StorageDictionary{}};
  walkers::WalkerSpawnerManager _spawners;
  walkers::WalkerSituationDirector _situations;
  const app::WalkerBalloonProperties* _cash = nullptr;
  bool _afterPass = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  Ground& ground = TheGround();
  FuzzBytes in(data, size);
  // A seed replays the same populations.
  host::Random::InitState(in.Next() | (uint32_t{in.Next()} << 8));
  World world(ground);
  for (int steps = 0; steps < 300 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
