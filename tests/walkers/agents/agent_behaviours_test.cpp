/*
 * Drives the road agents' behaviours update by update on short lines of road and checks the
 * agent's position and the status that comes back. A walking test lays its roads, puts an
 * AgentPosition on a path and hands its address to StartBehaviour with a duration; it then moves
 * the game clock and calls Update, which writes the new place into that same position. The
 * distance covered is the time passed times the speed, so the position and the grid behind its
 * path must live as long as updates are made. Wandering is tested on hand-made ways of length 1,
 * navigation on the real roads and distance fields. Random choices are fixed by queueing draws in
 * the fixture's random source.
 */
#include "walkers/agents/agent_behaviours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/records/building_properties.h"
#include "buildings/breeding_center_building.h"
#include "buildings/facility_building.h"
#include "habitats/habitat_building.h"
#include "walkers/agents/agent_park.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using foundation::WalkerType;
using island::NeighbourType;

const std::array<NeighbourType, 4> kIgnoreAll{NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore,
                                              NeighbourType::Ignore};

// The two points run from V 0 to V 1 whatever the entry and exit, so the way has length 1 and a
// distance along it equals the V offset inside the cell. Entry and exit only decide how ways join;
// equal ones make a turn-back.
RoadAgentPathAsset HandWay(Direction entry, Direction exit) {
  return RoadAgentPathAsset(entry, exit, {{0.5f, 0, 45}, {0.5f, 1, 45}}, kIgnoreAll);
}

class AgentBehavioursTest : public testing::AgentParkTest {};

TEST_F(AgentBehavioursTest, PathChoiceOnACell) {
  const RoadAgentPathAsset straight = HandWay(Direction::NE, Direction::SW);
  const RoadAgentPathAsset back = HandWay(Direction::NE, Direction::NE);
  const RoadAgentPathAsset backOther = HandWay(Direction::SW, Direction::SW);
  const RoadAgentPath straightPath({0, 0}, straight), backPath({0, 0}, back), backOtherPath({0, 0}, backOther);
  struct Case {
    const char* name;
    RoadsGrid::Paths paths;
    std::vector<int> startDraws;
    const RoadAgentPath* expected;
  };
  // A lone way is taken even if it turns back, but among several a turn-back is passed over, and
  // nothing is returned when no other way is left. In the mixed case, start 2 falls on a turn-back
  // and the search must still come to the straight way at index 1.
  const Case cases[] = {
      {"none", {}, {0}, nullptr},
      {"one way, even a turn-back", {&backPath}, {0}, &backPath},
      {"only turn-backs", {&backPath, &backOtherPath}, {0, 1}, nullptr},
      {"mixed, from any start", {&backPath, &straightPath, &backOtherPath}, {0, 1, 2}, &straightPath},
  };
  for (const Case& c : cases) {
    for (int start : c.startDraws) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
      // Assigning the queue, not adding to it, drops a draw that an earlier case left unused.
      random.ints = {start};
      EXPECT_EQ(BaseBehaviour::PickRandomPath(c.paths), c.expected);
    }
  }
}

TEST_F(AgentBehavioursTest, WanderMovesAcrossTileEdgesByStepPauseAndSpeed) {
  // Real roads along u = 1, with one straight way of length 1 on each cell drawn by hand.
  LayLine(7);
  // Kept apart from the park's own roads so that each cell has exactly one way and the wander has
  // no random choice to make.
  RoadsGrid hand;
  const RoadAgentPathAsset straight = HandWay(Direction::NE, Direction::SW);
  for (int v = 0; v <= 7; ++v) hand.AddPaths({1, v}, WalkerType::Pedestrian, {&straight}, false);
  struct Case {
    const char* name;
    double pause;
    float speed;
    int cell;
    float distance;
    BehaviourStatus status;
  };
  // Distance is pause times speed: 2.25 s at 1 crosses two edges and ends 0.25 into cell 2, and
  // 150 s at 0.01 makes 1.5, so cell 1 at 0.5. The pause of 600 s is cut to 300, and 300 x 0.0075
  // = 2.25; uncut it would be 4.5 and end in cell 4. A step of exactly 1 already belongs to the
  // next cell, at distance 0.
  const Case cases[] = {
      {"inside the tile", 0.5, 1, 0, 0.5f, BehaviourStatus::Update},
      {"exactly to the edge", 1.0, 1, 1, 0, BehaviourStatus::Update},
      {"across two edges", 2.25, 1, 2, 0.25f, BehaviourStatus::Update},
      {"slowly across one edge", 150, 0.01f, 1, 0.5f, BehaviourStatus::Update},
      {"a long pause counts 300 s", 600, 0.0075f, 2, 0.25f, BehaviourStatus::Update},
      {"speed 0 stays", 10, 0, 0, 0, BehaviourStatus::Update},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WanderBehaviour wander(hand, gameTiming, walkerKinds.Get("visitor"), park->Grid());
    AgentPosition position(hand.GetPathsAtIndex({1, 0}, WalkerType::Pedestrian).front(), 0);
    // The duration of 10000 is far above the longest pause of 600, so no case ends by running out
    // of time.
    wander.StartBehaviour(10000, &position);
    Advance(c.pause);
    // Starts from a value that no case expects, so an Update that leaves the status unwritten is
    // noticed.
    BehaviourStatus status = BehaviourStatus::Failure;
    EXPECT_EQ(wander.Update(c.speed, status), &position);
    EXPECT_EQ(status, c.status);
    ASSERT_NE(position.Path(), nullptr);
    EXPECT_EQ(position.Path()->TileIndex(), (GridIndex{1, c.cell}));
    EXPECT_NEAR(position.Distance(), c.distance, 1e-4);
    EXPECT_NEAR(position.Position().V, static_cast<float>(c.cell) + c.distance, 1e-4);
  }
}

TEST_F(AgentBehavioursTest, AWanderEndsWithItsDurationAndFailsWithoutAWayIn) {
  LayLine(3);
  // A way into (1, 1) from the SW only: an agent coming from the NE finds no way in.
  RoadsGrid hand;
  const RoadAgentPathAsset straight = HandWay(Direction::NE, Direction::SW);
  // The way in (1, 0) leaves to the SW, so the agent enters (1, 1) from the NE, while the only way
  // there has its entry in the SW.
  const RoadAgentPathAsset other = HandWay(Direction::SW, Direction::NE);
  hand.AddPaths({1, 0}, WalkerType::Pedestrian, {&straight}, false);
  hand.AddPaths({1, 1}, WalkerType::Pedestrian, {&other}, false);
  WanderBehaviour wander(hand, gameTiming, walkerKinds.Get("visitor"), park->Grid());
  AgentPosition position(hand.GetPathsAtIndex({1, 0}, WalkerType::Pedestrian).front(), 0);
  wander.StartBehaviour(5, &position);
  // A step of 1.5 on a way of length 1 needs the next cell. As none can be entered, the whole step
  // is dropped, including the part that would have fitted on the current way.
  Advance(1.5);
  BehaviourStatus status = BehaviourStatus::Update;
  wander.Update(1, status);
  EXPECT_EQ(status, BehaviourStatus::Failure);
  // The path is kept where the previous update left it.
  EXPECT_EQ(position.Path(), hand.GetPathsAtIndex({1, 0}, WalkerType::Pedestrian).front());
  EXPECT_EQ(position.Distance(), 0);
  // Now 5.5 seconds have passed, more than the duration of 5. The agent is still stuck, so
  // Finished shows that running out of time takes precedence over the failing move.
  Advance(4);
  wander.Update(1, status);
  EXPECT_EQ(status, BehaviourStatus::Finished);
}

TEST_F(AgentBehavioursTest, IdleAndEmoteTimings) {
  LayLine(2);
  testing::TestRoadAgent& agent = MakeAgent();
  IdleBehaviour idle(*roads, gameTiming, WalkerType::Pedestrian);
  AgentPosition position(roads->GetPathsAtIndex({1, 1}, WalkerType::Pedestrian).front(), 0.25f);
  const AgentPosition before = position;
  idle.StartBehaviour(3, &position);
  BehaviourStatus status = BehaviourStatus::Update;
  int updates = 0;
  // Half a second per update reaches the duration of 3 at the sixth, so reaching it exactly is
  // enough to finish. The limit of 20 only keeps a behaviour that does not end from hanging the
  // test.
  while (status == BehaviourStatus::Update && updates < 20) {
    Advance(0.5);
    idle.Update(1, status);
    ++updates;
  }
  EXPECT_EQ(updates, 6);
  EXPECT_EQ(status, BehaviourStatus::Finished);
  EXPECT_EQ(position.Position(), before.Position());

  std::vector<AgentEmoteType> emotes;
  agent.AgentEmoteEvent.Subscribe([&](AgentEmoteType e) { emotes.push_back(e); });
  EmoteBehaviour emote(*roads, gameTiming, WalkerType::Pedestrian, agent);
  emote.SetEmoteType(AgentEmoteType::Emote_Question);
  emote.StartBehaviour(2, &position);
  // Updating before advancing puts the updates at 0, 0.5 and 1 second, all inside the duration of
  // 2. The emote must be raised once for the start, not once per update.
  for (int i = 0; i < 3; ++i) {
    emote.Update(1, status);
    Advance(0.5);
  }
  EXPECT_EQ(emotes, std::vector{AgentEmoteType::Emote_Question});
  // A start whose time has already run out at its first update finishes without emoting.
  emote.StartBehaviour(1, &position);
  Advance(2);
  emote.Update(1, status);
  EXPECT_EQ(status, BehaviourStatus::Finished);
  EXPECT_EQ(emotes.size(), 1u);
}

TEST_F(AgentBehavioursTest, HabitatEmoteChance) {
  LayLine(1);
  testing::TestRoadAgent& agent = MakeAgent();
  LookAtHabitatBehaviour look(*roads, gameTiming, WalkerType::Pedestrian, park->Grid(), agent);
  // Draws are whole numbers out of 2^24, a range in which a float still holds every whole number
  // exactly, so neighbouring draws stay distinct around the chance.
  constexpr int Steps = 1 << 24;
  struct Case {
    float chance;
    int draw;
    bool emotes;
  };
  // The draw is in [0, 1): chance 0 never emotes, chance 1 always.
  const Case cases[] = {{0, 0, false}, {1, Steps - 1, true}, {0.5f, Steps / 2 - 1, true}, {0.5f, Steps / 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    look.SetEmoteChance(c.chance);
    random.ints = {c.draw};
    EXPECT_EQ(look.ShouldEmote(), c.emotes);
  }
  // Only habitats are targets of the habitat look.
  look.SetTargetType<buildings::FacilityBuilding>();
  // The refused type is logged and the earlier target type stays in force.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, LookAtHabitatBehaviour::TargetTypeMessage));
  EXPECT_EQ(look.TargetTypeId(), std::type_index(typeid(habitats::HabitatBuilding)));
}

TEST_F(AgentBehavioursTest, LookAtFacesTheFirstNeighbourOfTheTargetClassOnly) {
  LayLine(3);
  PlaceCenter();
  AgentPosition position(roads->GetPathsAtIndex({1, 2}, WalkerType::Pedestrian).front(), 0.5f);
  const float angle = position.Angle();
  LookAtGridObjectBehaviour look(*roads, gameTiming, WalkerType::Pedestrian, park->Grid());
  BehaviourStatus status = BehaviourStatus::Update;
  // No facility stands beside the road, so the angle must stay untouched although the breeding
  // center is next to this cell.
  look.SetTargetType<buildings::FacilityBuilding>();
  look.StartBehaviour(5, &position);
  look.Update(1, status);
  EXPECT_EQ(position.Angle(), angle);
  look.SetTargetType<buildings::BreedingCenterBuilding>();
  look.StartBehaviour(5, &position);
  look.Update(1, status);
  // The expected angle comes from turning a copy of the position towards the center's 2 x 2 area
  // at (3, 2). The last check makes sure that this differs from the angle at the start, so that a
  // look doing nothing cannot pass.
  AgentPosition facing = position;
  facing.AngleTowards(foundation::GridArea(3, 2, 2, 2));
  EXPECT_EQ(position.Angle(), facing.Angle());
  EXPECT_NE(position.Angle(), angle);
}

// Roads along u = 1 from v = 0 to 6 and the breeding center beside (1, 2): field values 3, 2, 1, 2,
// 3, 4, 5 from v = 0 on.
class NavigateTest : public testing::AgentParkTest {
 protected:
  // The roads are laid before the center is placed, and PlaceCenter computes the fields again, so
  // they cover both when a test begins.
  void SetUp() override {
    AgentParkTest::SetUp();
    LayLine(6);
    center = &PlaceCenter();
    kind = &center->Properties();
  }
  // The target type and the scripted stopping share must be set before StartBehaviour, which picks
  // the destination. The behaviour works on the fixture's one position, so a second call moves the
  // agent of a behaviour returned earlier.
  std::unique_ptr<NavigateToGridObjectBehaviour> Start(const RoadAgentPath* path, float distance, float stopping) {
    auto navigate = std::make_unique<NavigateToGridObjectBehaviour>(*roads, gameTiming, walkerKinds.Get("visitor"),
                                                                     park->Grid(), *fields);
    navigate->SetTargetType<app::BreedingCenterBuildingProperties>();
    position = AgentPosition(path, distance);
    random.floats = {stopping};
    navigate->StartBehaviour(120, &position);
    return navigate;
  }
  island::IslandBuilding* center = nullptr;
  const app::GridTileProperties* kind = nullptr;
  AgentPosition position;
};

TEST_F(NavigateTest, ADestinationIsPickedOnlyThreeOrMoreStepsAway) {
  ASSERT_EQ(FieldValue(*kind, {1, 2}), 1);
  ASSERT_EQ(FieldValue(*kind, {1, 6}), 5);
  struct Case {
    int cell;
    bool found;
  };
  // Cells 2 and 1 have the values 1 and 2 and are too near; cell 0 with 3 is the nearest that is
  // accepted, and cell 6 has 5. Without a destination the start itself reports nothing; the first
  // update returns Failure.
  for (const Case& c : {Case{2, false}, Case{1, false}, Case{0, true}, Case{6, true}}) {
    SCOPED_TRACE(c.cell);
    auto navigate = Start(roads->GetPathsAtIndex({1, c.cell}, WalkerType::Pedestrian).front(), 0, 0.5f);
    EXPECT_EQ(navigate->TargetDestination() != nullptr, c.found);
    BehaviourStatus status = BehaviourStatus::Update;
    navigate->Update(1, status);
    EXPECT_EQ(status, c.found ? BehaviourStatus::Update : BehaviourStatus::Failure);
  }
}

TEST_F(NavigateTest, TheWalkFollowsTheFieldAndStopsAtItsShareOfTheCellNextToTheBuilding) {
  // Leaving (1, 5) to the NE leads towards lower v, with field values falling from 4 to 1 at (1,
  // 2), the cell beside the center.
  auto navigate = Start(Way({1, 5}, Direction::SW, Direction::NE), 0, 0.5f);
  ASSERT_EQ(navigate->TargetDestination(), kind);
  BehaviourStatus status = BehaviourStatus::Update;
  int updates = 0;
  while (status == BehaviourStatus::Update && updates < 1000) {
    Advance(0.05);
    navigate->Update(1, status);
    ++updates;
    ASSERT_NE(position.Path(), nullptr);
    // Never away from the building.
    EXPECT_EQ(position.Path()->ExitDirection(), Direction::NE);
  }
  EXPECT_EQ(status, BehaviourStatus::Finished);
  EXPECT_EQ(position.Path()->TileIndex(), (GridIndex{1, 2}));
  // The agent stops at the first update at or past half of the way, so it overshoots by less than
  // one step of 0.05. The bound of 0.06 leaves room for rounding and is divided by the length to
  // compare as a share.
  const float share = position.Distance() / position.Path()->TotalDistance();
  EXPECT_GE(share, 0.5f);
  EXPECT_LT(share, 0.5f + 0.06f / position.Path()->TotalDistance());
}

TEST_F(NavigateTest, ADestinationKindLosingItsLastBuildingEndsTheWalk) {
  struct Case {
    const char* name;
    double step;
    BehaviourStatus status;
  };
  const float total = Way({1, 5}, Direction::SW, Direction::NE)->TotalDistance();
  // From 0.1 of the way, a step of 0.6 ends at 0.7, past the stopping share of 0.5, and finishes
  // there. A step of 1.0 would end at 1.1 and needs a next cell, which the field can no longer
  // give.
  const Case cases[] = {
      {"the step ends on the cell past the stopping share", 0.6 * total, BehaviourStatus::Finished},
      {"the step reaches the end of the cell", 1.0 * total, BehaviourStatus::Failure},
  };
  ASSERT_TRUE(park->Grid().RemoveGridObject(*center));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old values still answer until the fields are computed again.
    auto navigate = Start(Way({1, 5}, Direction::SW, Direction::NE), 0.1f * total, 0.5f);
    ASSERT_EQ(navigate->TargetDestination(), kind);
    // Computed without the building, the field has no value left for this kind, which FieldValue
    // reports as -1. This must come after Start, which still needs the old values to find a
    // destination.
    fields->ForceImmediateUpdate();
    ASSERT_EQ(FieldValue(*kind, {1, 5}), -1);
    Advance(c.step);
    BehaviourStatus status = BehaviourStatus::Update;
    navigate->Update(1, status);
    EXPECT_EQ(status, c.status);
    ASSERT_NE(position.Path(), nullptr);
    EXPECT_EQ(position.Path()->TileIndex(), (GridIndex{1, 5}));
    // Restores what the next case starts from: the fields are computed with the building in place,
    // then it is removed again without a new computation.
    ASSERT_TRUE(park->Grid().AddGridObject(*center));
    fields->ForceImmediateUpdate();
    ASSERT_TRUE(park->Grid().RemoveGridObject(*center));
  }
}

}  // namespace
}  // namespace fernwake::walkers
