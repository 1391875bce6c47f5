// Arbitrary roads and tracked buildings laid and taken away on a small island, agents of the three
// plans placed on its roads, overrides set on them, and frames run with arbitrary game-time steps
// of 0 to 600 s and arbitrary animation speeds between the changes. Nothing may crash or hang (one
// update's work is bounded), every agent's position must stay on its path (or its path is
// cleared), and each agent is told it stopped at most once; a stopped agent removes itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "fuzz_bytes.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "walkers/agents/road_agent_tasks.h"
#include "../tests/support/shipped_services.h"
#include "../tests/walkers/support/road_walk_world.h"
#include "../tests/walkers/support/test_road_agent.h"

namespace {

namespace foundation = fernwake::foundation;
namespace walkers = fernwake::walkers;
using foundation::GridArea;
using foundation::GridIndex;
using walkers::testing::TestRoadAgent;

constexpr int kSide = 12;
constexpr size_t kMaxAgents = 12;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "road_agent_walks: %s\n", what);
    std::abort();
  }
}

// What every run shares: the shipped balance (for the building kinds and the road record) and the
// walker kinds of the three plans.
struct Ground {
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedBalanceServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
  walkers::testing::TestWalkerKinds kinds;
  walkers::RoadAgentTaskFactory factory;
};

Ground& TheGround() {
  static Ground ground;
  return ground;
}

struct Agent {
  std::unique_ptr<TestRoadAgent> agent;
  bool stopped = false;
};

class World {
 public:
  explicit World(Ground& ground) : _ground(ground), _world(ground.services.properties, kSide) {
    ::Check(_world.Ready(), "the shipped balance lacks a road or a kind the plans visit");
  }
  ~World() { _agents.clear(); }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next() % 10;
    const int u = in.Next() % kSide, v = in.Next() % kSide;
    const uint8_t extra = in.Next();
    switch (op) {
      case 0:
      case 1: _world.AddRoad({u, v}); break;
      case 2: _world.RemoveRoad({u, v}); break;
      case 3: {
        const int su = 1 + extra % 3, sv = 1 + (extra / 3) % 3;
        _world.AddBuilding(extra / 9, GridArea(u, v, su, sv));
        break;
      }
      case 4: _world.RemoveBuilding(extra); break;
      case 5: Spawn(extra); break;
      case 6: Override(extra, in.Next()); break;
      case 7:
        if (!_agents.empty()) {
          const size_t at = extra % _agents.size();
          _agents[at].agent->RemoveAgent();
          _agents.erase(_agents.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      default: Frame(extra, in.Next()); break;
    }
  }

  void Check() {
    for (const Agent& a : _agents) {
      ::Check(a.agent->stops <= 1, "an agent was told twice that it stopped");
      const walkers::AgentPosition* position = a.agent->CurrentPosition();
      if (position == nullptr || position->Path() == nullptr) continue;
      const walkers::RoadAgentPath& path = *position->Path();
      ::Check(position->Distance() >= 0, "an agent stands before the start of its path");
      const foundation::GridPoint on = path.Position(position->Distance());
      ::Check(on.U == position->Position().U && on.V == position->Position().V, "an agent left its path");
    }
  }

 private:
  void Spawn(uint8_t extra) {
    if (_agents.size() >= kMaxAgents) return;
    static const char* const plans[] = {"visitor", "feeder", "keeper"};
    auto agent = std::make_unique<TestRoadAgent>(_ground.kinds.Get(plans[extra % 3]), _timing, _world.Roads(),
                                                 _world.Grid(), _world.Fields(), _ground.factory);
    if (!agent->TryMoveToRandomPath()) return;
    TestRoadAgent* raw = agent.get();
    _agents.push_back({std::move(agent)});
    // As a walker does: a stopped agent removes itself (the list drops it after the frame).
    raw->onStopped = [this](TestRoadAgent& stopped) {
      for (Agent& a : _agents)
        if (a.agent.get() == &stopped) a.stopped = true;
      stopped.RemoveAgent();
    };
  }

  void Override(uint8_t extra, uint8_t which) {
    if (_agents.empty()) return;
    TestRoadAgent& agent = *_agents[extra % _agents.size()].agent;
    std::unique_ptr<walkers::BaseRoadAgentTask> task;
    const float seconds = static_cast<float>(which % 16);
    switch (which / 16 % 7) {
      case 0: task = std::make_unique<walkers::IdleTask>(0.0f, seconds); break;
      case 1: task = std::make_unique<walkers::EmoteTask>(seconds, walkers::AgentEmoteType::Emote_Chat); break;
      case 2: task = std::make_unique<walkers::WanderTask>(0.0f, seconds, 1.0f); break;
      case 3:
        task = std::make_unique<walkers::VisitGridObjectTask<fernwake::app::HabitatBuildingProperties>>("", 1.0f);
        break;
      case 4: task = std::make_unique<walkers::LookAtPositionTask>(0.0f, seconds, foundation::GridPoint(3, 3)); break;
      case 5: task = std::make_unique<walkers::RoadAgentTaskGroup>(true); break;
      default: break;  // none: the current override ends
    }
    agent.SetOverrideBehaviour(std::move(task));
  }

  void Frame(uint8_t step, uint8_t speed) {
    // Mostly short frames, now and then a long pause up to 600 s.
    const double seconds = step < 200 ? step / 600.0 : (step - 200) * 600.0 / 55.0;
    _ground.clock.Advance(seconds);
    _world.Fields().OnFrameRenderingBegins();
    _world.Fields().OnFrameRenderingEnds();
    const float animationSpeed = static_cast<float>(speed % 5) * 0.5f;
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i].agent->Update(animationSpeed);
    std::erase_if(_agents, [](const Agent& a) { return a.stopped; });
  }

  Ground& _ground;
  foundation::Timing _timing{foundation::TimingRecord{}, nullptr};
  walkers::testing::RoadWalkWorld _world;
  std::vector<Agent> _agents;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  Ground& ground = TheGround();
  FuzzBytes in(data, size);
  // A seed replays the same walks.
  host::Random::InitState(in.Next() | (uint32_t{in.Next()} << 8));
  World world(ground);
  for (int steps = 0; steps < 300 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
