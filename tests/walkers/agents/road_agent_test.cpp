/*
 * Checks how an agent works through its plan: a looping base group of tasks, an override that
 * takes precedence over it, and the stop when no task or no road is left. Scripted tasks serve
 * where only statuses and call order count, real idle, emote and wander tasks where time or ways
 * do. Where a test chooses the plan, it sets taskFactory.make before the agent is made, because
 * the plan is built with the agent. Each Update then moves the plan on by at most one task, and
 * the log, the events, the stop counter and the current position show the outcome.
 */
#include "walkers/agents/road_agent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/building_properties.h"
#include "buildings/facility_building.h"
#include "walkers/agents/agent_park.h"
#include "walkers/agents/road_agent_task_factory.h"
#include "walkers/agents/road_agent_tasks.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using testing::TestRoadAgent;

// A task that reports the statuses of its script in turn (the last one over and over) and writes
// what happens to it into a shared log.
class ScriptedTask final : public BaseRoadAgentTask {
 public:
  ScriptedTask(std::string name, std::vector<BehaviourStatus> script, std::vector<std::string>* log = nullptr)
      : _name(std::move(name)), _script(std::move(script)), _log(log) {}

  std::string ToString() const override { return _name; }
  AgentAnimationType CurrentAnimationType() const override { return AgentAnimationType::Walk; }
  AgentPosition* Update(RoadAgent&, AgentPosition* agentPosition, float, BehaviourStatus& status) override {
    // The index stays on the last entry, so {U, D} reports U, D, D. An empty script has no last
    // entry, and at() throws on the first update.
    status = _script.at(std::min(_next, _script.size() - 1));
    ++_next;
    ++updates;
    if (_log) _log->push_back(_name + " update");
    return agentPosition;
  }
  void MoveToPath(const RoadAgentPath*) override {}
  void Stop(bool reset) override {
    if (_log) _log->push_back(_name + (reset ? " stop reset" : " stop"));
  }

  int updates = 0;

 private:
  std::string _name;
  std::vector<BehaviourStatus> _script;
  // Never reset, not even by Stop, so a task that runs again in a later pass goes on from where
  // its script stood.
  size_t _next = 0;
  // Not owned; null turns logging off.
  std::vector<std::string>* _log;
};

constexpr BehaviourStatus U = BehaviourStatus::Update;
constexpr BehaviourStatus F = BehaviourStatus::Failure;
constexpr BehaviourStatus D = BehaviourStatus::Finished;

class RoadAgentTest : public testing::AgentParkTest {};

// A group runs one task per Update and reports Finished only with the last one, so the expected
// list holds one status per call.
TEST_F(RoadAgentTest, GroupAndFallbackStatuses) {
  LayLine(2);
  TestRoadAgent& agent = MakeAgent();
  AgentPosition position;
  struct Case {
    const char* name;
    bool continueOnFailure;
    std::vector<std::vector<BehaviourStatus>> scripts;
    std::vector<BehaviourStatus> expected;
    // How often each task ran.
    std::vector<int> updates;
  };
  // In the third row the failure ends the pass and the next call starts at t0 again, so t0 runs
  // twice and t1 never. In the fourth row t0 needs two calls, U then D, and t1 finishes the pass
  // on the third.
  const Case cases[] = {
      {"three finishing tasks, then the first again", true, {{D}, {D}, {D}}, {U, U, D, U}, {2, 1, 1}},
      {"a failure goes on when the group continues", true, {{F}, {D}}, {U, D}, {1, 1}},
      {"a failure stops a group that does not continue", false, {{F}, {D}}, {F, F}, {2, 0}},
      {"a running task keeps the group running", true, {{U, D}, {D}}, {U, U, D}, {2, 1}},
      {"an empty group fails", true, {}, {F, F}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadAgentTaskGroup group(c.continueOnFailure);
    std::vector<ScriptedTask*> tasks;
    for (size_t i = 0; i < c.scripts.size(); ++i) {
      auto task = std::make_unique<ScriptedTask>("t" + std::to_string(i), c.scripts[i]);
      tasks.push_back(task.get());
      group.Add(std::move(task));
    }
    for (BehaviourStatus expected : c.expected) {
      BehaviourStatus status = U;
      AgentPosition* kept = group.Update(agent, &position, 1, status);
      EXPECT_EQ(status, expected);
      // An empty group has no task that could return a position and gives null; otherwise the
      // position comes back unchanged, on failure too.
      EXPECT_EQ(kept, c.scripts.empty() ? nullptr : &position);
    }
    for (size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(tasks[i]->updates, c.updates[i]) << i;
  }
}

// The two tasks never run in the same call: the failing call only switches over, and the next one
// runs the fallback.
TEST_F(RoadAgentTest, AFallbackRunsItsSecondTaskAndResumesTheFirstWhereItStood) {
  LayLine(2);
  TestRoadAgent& agent = MakeAgent();
  AgentPosition position, other;
  std::vector<std::string> log;
  // The first task fails once, then would finish; the fallback finishes at once.
  auto first = std::make_unique<ScriptedTask>("first", std::vector{F, D}, &log);
  auto fallback = std::make_unique<ScriptedTask>("fallback", std::vector{D}, &log);
  ScriptedTask* firstTask = first.get();
  RoadAgentFallbackTask task(std::move(first), std::move(fallback));
  EXPECT_EQ(task.ToString(), "Fallback -> first");

  BehaviourStatus status = U;
  // The failure turns into Update and hands back the position that came in.
  EXPECT_EQ(task.Update(agent, &position, 1, status), &position);
  EXPECT_EQ(status, U);
  EXPECT_EQ(task.ToString(), "Fallback -> fallback");
  task.Update(agent, &other, 1, status);
  EXPECT_EQ(status, D);
  // The next run starts with the first task, which was never stopped: it goes on from its own state.
  task.Update(agent, &position, 1, status);
  EXPECT_EQ(status, D);
  EXPECT_EQ(firstTask->updates, 2);
  // No stop entry appears, so switching in either direction leaves the other task's state alone.
  EXPECT_EQ(log, (std::vector<std::string>{"first update", "fallback update", "first update"}));

  // A failing fallback reports the failure.
  RoadAgentFallbackTask both(std::make_unique<ScriptedTask>("a", std::vector{F}),
                             std::make_unique<ScriptedTask>("b", std::vector{F}));
  both.Update(agent, &position, 1, status);
  both.Update(agent, &position, 1, status);
  EXPECT_EQ(status, F);
  EXPECT_EQ(both.CurrentTask(), nullptr);
}

// The end of a pass raises the loop event without stopping the agent, and a later update starts at
// the first task again. An empty plan has nothing to start, so its first update stops the agent
// instead.
TEST_F(RoadAgentTest, TheBaseGroupLoopsOncePerPassAndAnEmptyPlanStopsTheAgentOnce) {
  LayLine(2);
  std::vector<std::string> log;
  // Has to be set before MakeAgent, because the agent fills its group while it is constructed.
  taskFactory.make = [&](RoadAgentTaskGroup& tasks) {
    tasks.Add(std::make_unique<ScriptedTask>("a", std::vector{D}, &log))
        .Add(std::make_unique<ScriptedTask>("b", std::vector{U, D}, &log))
        .Add(std::make_unique<ScriptedTask>("c", std::vector{D}, &log));
  };
  TestRoadAgent& agent = MakeAgent();
  int looped = 0;
  agent.TaskSequenceLoopedEvent.Subscribe([&](RoadAgent& a) {
    EXPECT_EQ(&a, &agent);
    ++looped;
  });
  std::vector<AgentAnimationType> animations;
  agent.AgentAnimationChangedEvent.Subscribe([&](AgentAnimationType t) { animations.push_back(t); });
  Place(agent, Way({1, 1}, Direction::NE, Direction::SW));
  for (int i = 0; i < 8; ++i) agent.Update(1);
  // Four updates a pass: a, b, b, c.
  EXPECT_EQ(looped, 2);
  EXPECT_EQ(agent.stops, 0);
  // Walk, then Idle while no task is active between passes, and the same value never twice in a row.
  ASSERT_FALSE(animations.empty());
  for (size_t i = 1; i < animations.size(); ++i) EXPECT_NE(animations[i], animations[i - 1]);

  taskFactory.make = [](RoadAgentTaskGroup&) {};
  TestRoadAgent& empty = MakeAgent();
  Place(empty, Way({1, 1}, Direction::NE, Direction::SW));
  empty.Update(1);
  EXPECT_EQ(empty.CurrentPosition(), nullptr);
  EXPECT_EQ(empty.stops, 1);
  for (int i = 0; i < 3; ++i) empty.Update(1);
  EXPECT_EQ(empty.stops, 1);
}

// Setting an override stops the base group without reset, so the group keeps its place at b. The
// override receives the updates until it ends, and the following update goes to b without running
// a again.
TEST_F(RoadAgentTest, AnOverrideFreezesTheBaseGroupWhichResumesAtItsTask) {
  LayLine(2);
  std::vector<std::string> log;
  taskFactory.make = [&](RoadAgentTaskGroup& tasks) {
    tasks.Add(std::make_unique<ScriptedTask>("a", std::vector{D}, &log))
        .Add(std::make_unique<ScriptedTask>("b", std::vector{U}, &log));
  };
  TestRoadAgent& agent = MakeAgent();
  int looped = 0;
  agent.TaskSequenceLoopedEvent.Subscribe([&](RoadAgent&) { ++looped; });
  Place(agent, Way({1, 1}, Direction::NE, Direction::SW));
  agent.Update(1);  // a finishes, b is next
  agent.Update(1);  // b runs
  log.clear();

  agent.SetOverrideBehaviour(std::make_unique<ScriptedTask>("o1", std::vector{U}, &log));
  EXPECT_TRUE(agent.HasOverrideBehaviour());
  agent.Update(1);
  // A second override stops the first with reset before the base group is stopped.
  agent.SetOverrideBehaviour(std::make_unique<ScriptedTask>("o2", std::vector{U, D}, &log));
  EXPECT_EQ(agent.GetCurrentTaskString(), "o2");
  agent.Update(1);
  // o2 reports Finished here, which removes the override within this update; b gets its turn only
  // in the next.
  agent.Update(1);
  EXPECT_FALSE(agent.HasOverrideBehaviour());
  agent.Update(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b stop", "o1 update", "o1 stop reset", "b stop", "o2 update",
                                           "o2 update", "b update"}));
  EXPECT_EQ(looped, 0);
  EXPECT_EQ(agent.stops, 0);
  EXPECT_EQ(agent.GetCurrentTaskString(), "Group -> b");
}

// Keeping the place in the group does not keep the task's progress: the idle task is still current
// after the override, but its time starts at zero.
TEST_F(RoadAgentTest, TheBehaviourOfAFrozenTaskStartsAnewAfterTheOverride) {
  LayLine(2);
  // Both arguments are 10: the 6 seconds before the override and the 6 after it would make 12 and
  // finish the task if they were added up.
  taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<IdleTask>(10.0f, 10.0f)); };
  TestRoadAgent& agent = MakeAgent();
  Place(agent, Way({1, 1}, Direction::NE, Direction::SW));
  IdleBehaviour* idle = nullptr;
  ASSERT_TRUE(agent.TryGetBehaviour(idle));
  agent.Update(1);
  // Idle time follows the game clock: the duration reads 6, although the two updates were each
  // passed 1.
  Advance(6);
  agent.Update(1);
  EXPECT_NEAR(idle->CurrentDuration(), 6, 1e-3);
  agent.SetOverrideBehaviour(std::make_unique<EmoteTask>(1.0f, AgentEmoteType::Emote_Chat));
  std::vector<AgentEmoteType> emotes;
  // Subscribed after the override was set, yet the emote still arrives, so an update raises it and
  // not SetOverrideBehaviour.
  agent.AgentEmoteEvent.Subscribe([&](AgentEmoteType e) { emotes.push_back(e); });
  agent.Update(1);
  Advance(2);
  agent.Update(1);
  EXPECT_FALSE(agent.HasOverrideBehaviour());
  EXPECT_EQ(emotes, std::vector{AgentEmoteType::Emote_Chat});
  // Back to the idle task: a new start, so 6 more seconds do not finish it.
  agent.Update(1);
  Advance(6);
  agent.Update(1);
  EXPECT_NEAR(idle->CurrentDuration(), 6, 1e-3);
  EXPECT_EQ(agent.GetCurrentTaskString(), "Group -> IdleBehaviour (Active)");
}

// A failed placement leaves the position object there with a null path, so CurrentPosition() can
// still be dereferenced.
TEST_F(RoadAgentTest, PlacementOnRandomCells) {
  LayLine(2);
  ASSERT_NE(Lay({0, 0}), nullptr);
  TestRoadAgent& agent = MakeAgent();
  // An empty list places nobody, although the cell (0, 0) has ways.
  ASSERT_FALSE(roads->GetPathsAtIndex({0, 0}, foundation::WalkerType::Pedestrian).empty());
  // An empty list differs from no argument: the call without one, further down, searches the
  // spawnable cells and succeeds.
  EXPECT_FALSE(agent.TryMoveToRandomPath(std::vector<GridIndex>{}));
  EXPECT_EQ(agent.CurrentPosition()->Path(), nullptr);
  EXPECT_FALSE(agent.IsOnRoad());
  // A cell without ways places nobody either.
  EXPECT_FALSE(agent.TryMoveToRandomPath({{5, 5}}));
  // Over the spawnable cells: the start of one of their ways.
  ASSERT_TRUE(agent.TryMoveToRandomPath());
  const RoadAgentPath* path = agent.CurrentPosition()->Path();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(agent.Position(), path->Position(0));
  EXPECT_TRUE(agent.IsOnRoad());
}

// The factory itself throws for an unknown kind, while making an agent of that kind only logs an
// error; the agent then stops once, like one with an empty plan.
TEST_F(RoadAgentTest, AnUnknownPlanKindIsLoggedAndTheAgentStopsAtItsFirstUpdate) {
  RoadAgentTaskGroup group(true);
  EXPECT_THROW(RoadAgentTaskFactory().GenerateTaskList(static_cast<foundation::AgentTaskGroupType>(3), group),
               std::out_of_range);
  LayLine(2);
  testing::TestWalkerKinds kinds("odd.type = walker\nodd.walkerType = Pedestrian\nodd.enabled = true\n"
                                 "odd.spawnTrashMinDelay = 0\nodd.spawnTrashMaxDelay = 0\nodd.spawnTrashAfterDelay = 0\n"
                                 "odd.taskGroup = 3\n");
  const app::WalkerProperties& odd = kinds.Get("odd");
  ASSERT_EQ(static_cast<int>(odd.TaskGroup()), 3);
  TestRoadAgent agent(odd, gameTiming, *roads, park->Grid(), *fields, taskFactory);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "unknown task group 3"));
  Place(agent, Way({1, 1}, Direction::NE, Direction::SW));
  agent.Update(1);
  agent.Update(1);
  EXPECT_EQ(agent.stops, 1);
}

// The idle task still has its 100 seconds to run, so the stop can only come from the missing road.
TEST_F(RoadAgentTest, ARoadRemovedUnderTheAgentStopsItOnce) {
  LayLine(3);
  taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<IdleTask>(100.0f, 100.0f)); };
  TestRoadAgent& agent = MakeAgent();
  Place(agent, Way({1, 2}, Direction::NE, Direction::SW));
  agent.Update(1);
  park->RemoveRoad(*dynamic_cast<island::IslandRoad*>(park->Grid().FindGridObject(GridIndex{1, 2})));
  EXPECT_FALSE(agent.IsOnRoad());
  for (int i = 0; i < 3; ++i) agent.Update(1);
  EXPECT_EQ(agent.stops, 1);
}

TEST_F(RoadAgentTest, AWayIntoACellWithoutRoadClearsTheWanderingAgentsPathAndStopsItOnce) {
  // Ways drawn by hand along u = 1 from v = 0 to 4, over real roads only up to v = 2: the cells
  // beyond stand for roads that went while their ways were still offered.
  LayLine(2);
  RoadsGrid hand;
  // Crosses the cell from v = 0 to v = 1 at u = 0.5, so the ways of successive cells join end to
  // end.
  const RoadAgentPathAsset straight(Direction::NE, Direction::SW, {{0.5f, 0, 45}, {0.5f, 1, 45}},
                                    {island::NeighbourType::Ignore, island::NeighbourType::Ignore,
                                     island::NeighbourType::Ignore, island::NeighbourType::Ignore});
  for (int v = 0; v <= 4; ++v) hand.AddPaths({1, v}, foundation::WalkerType::Pedestrian, {&straight}, false);
  taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<WanderTask>(1000.0f, 1000.0f, 1.0f)); };
  // The agent takes its ways from hand but finds roads in the park's grid; the two agree for v = 0
  // to 2 and differ at 3 and 4.
  TestRoadAgent agent(walkerKinds.Get("visitor"), gameTiming, hand, park->Grid(), *fields, taskFactory);
  int looped = 0;
  agent.TaskSequenceLoopedEvent.Subscribe([&](RoadAgent&) { ++looped; });
  // One cell with one way leaves the random choice a single outcome: the start at v = 0.
  ASSERT_TRUE(agent.TryMoveToRandomPath({{1, 0}}));
  agent.Update(1);
  // One step of 3.25 cells: through (1, 1) and (1, 2), and on into (1, 3).
  Advance(3.25);
  // 0 + 3.25 falls in cell v = 3, which has a way in hand but no road in the park, so the agent
  // loses its path within this update.
  agent.Update(1);
  EXPECT_EQ(agent.CurrentPosition()->Path(), nullptr);
  // The failed wander ended the one-task pass; the next update finds the agent off the road.
  EXPECT_EQ(looped, 1);
  EXPECT_EQ(agent.stops, 0);
  for (int i = 0; i < 3; ++i) agent.Update(1);
  EXPECT_EQ(agent.stops, 1);
}

// Here the offered ways change along with the road, so the agent finds another path on its own
// tile and need not stop.
TEST_F(RoadAgentTest, ARoadRemovedAheadTurnsAWanderingAgentBackOnItsTile) {
  LayLine(4);
  taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<WanderTask>(1000.0f, 1000.0f, 1.0f)); };
  TestRoadAgent& agent = MakeAgent();
  Place(agent, Way({1, 2}, Direction::NE, Direction::SW));
  agent.Update(1);
  // Two advances of 0.25 at the wander speed of the test above make half a cell, so the agent is
  // still inside (1, 2) when it has to turn.
  Advance(0.25);
  agent.Update(1);
  // Its way toward (1, 3) outlives the road's removal; the cell now offers only the way back.
  park->RemoveRoad(*dynamic_cast<island::IslandRoad*>(park->Grid().FindGridObject(GridIndex{1, 3})));
  Advance(0.25);
  agent.Update(1);
  ASSERT_NE(agent.CurrentPosition()->Path(), nullptr);
  // In at NE and out at NE again: the way back that (1, 2) offers once the line ends there.
  EXPECT_EQ(agent.CurrentPosition()->Path(), Way({1, 2}, Direction::NE, Direction::NE));
  EXPECT_EQ(agent.stops, 0);
}

// A visitor's plan has the drawn number of habitats, half as many facilities rounded up, and one
// entrance: 3 + 2 + 1 = 6, 4 + 2 + 1 = 7 and 5 + 3 + 1 = 9.
TEST_F(RoadAgentTest, PlanSizesAndOrder) {
  struct Case {
    foundation::AgentTaskGroupType kind;
    int habitatDraw;
    size_t size;
  };
  const Case cases[] = {{foundation::AgentTaskGroupType::Visitor, 3, 6},
                        {foundation::AgentTaskGroupType::Visitor, 4, 7},
                        {foundation::AgentTaskGroupType::Visitor, 5, 9},
                        {foundation::AgentTaskGroupType::Maintenance, 0, 3},
                        {foundation::AgentTaskGroupType::Feeder, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    random.ints = {c.habitatDraw};
    RoadAgentTaskGroup group(true);
    RoadAgentTaskFactory().GenerateTaskList(c.kind, group);
    ASSERT_EQ(group.Tasks().size(), c.size);
    if (c.kind != foundation::AgentTaskGroupType::Visitor) continue;
    // The entrance comes last, unwrapped; every other step is a visit with its wander fallback.
    EXPECT_NE(dynamic_cast<const VisitGridObjectTask<app::ZooEntranceBuildingProperties>*>(group.Tasks().back().get()),
              nullptr);
    size_t habitats = 0, facilities = 0;
    // Leaves out the entrance at the end; written as i + 1 because size - 1 would wrap around for
    // an empty list.
    for (size_t i = 0; i + 1 < group.Tasks().size(); ++i) {
      const auto* fallback = dynamic_cast<const RoadAgentFallbackTask*>(group.Tasks()[i].get());
      ASSERT_NE(fallback, nullptr);
      EXPECT_NE(dynamic_cast<const WanderTask*>(&fallback->FallbackTask()), nullptr);
      // A cast to a reference throws std::bad_cast on a mismatch, so no null check follows.
      const auto& visit = dynamic_cast<const RoadAgentTaskGroup&>(fallback->FirstTask());
      // A failed visit has to fail the pair, so that the look is skipped and the fallback starts
      // to wander. A group that continued would go on to look at a place the visitor never
      // reached.
      EXPECT_FALSE(visit.ContinueOnFailure());
      ASSERT_EQ(visit.Tasks().size(), 2u);
      if (dynamic_cast<const VisitGridObjectTask<app::HabitatBuildingProperties>*>(visit.Tasks()[0].get())) {
        ++habitats;
        EXPECT_NE(dynamic_cast<const LookAtHabitatTask*>(visit.Tasks()[1].get()), nullptr);
      } else {
        ++facilities;
        EXPECT_NE(dynamic_cast<const LookAtGridObjectTask<buildings::FacilityBuilding>*>(visit.Tasks()[1].get()),
                  nullptr);
      }
    }
    EXPECT_EQ(habitats, static_cast<size_t>(c.habitatDraw));
    EXPECT_EQ(facilities, static_cast<size_t>((c.habitatDraw + 1) / 2));
  }
}

}  // namespace
}  // namespace fernwake::walkers
