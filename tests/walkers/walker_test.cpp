/*
 * Drives single walkers through a park whose clock, economy and agent plans the tests control.
 * Each test lays a line of roads first, then makes a walker and stands it on that line, and from
 * there moves the clock, calls Update or taps it. Results are read back from balances, from
 * recorded events and from the agent manager's list. The last test runs two walkers through a
 * table of queries, each entry with the answer expected for either one.
 */
#include "walkers/walker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "walkers/walker_park.h"
#include "walkers/walker_query.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;

class WalkerTest : public testing::WalkerParkTest {
 protected:
  // A walker on the line of roads u = 1, v = 0 .. 4, standing on the cell (1, 2).
  Walker& PlacedWalker(const std::string& kind = "visitor") {
    Walker& walker = MakeWalker(kind);
    Place(walker, Way({1, 2}, Direction::NE, Direction::SW));
    return walker;
  }
  void LayRoads() { LayLine(4); }
  // Read afresh from the game state on each call, so a test compares a value taken before a step
  // with one taken after it.
  int64_t Cash() const { return world->gameState->Balance().GetValue("Cash"); }
};

// For the litterer both ends of the first range lie 300 above those of the later one (300 + 60 =
// 360, 300 + 119 = 419), while the steady kind waits the same 30 both times. Ranges are checked
// instead of exact values because a delay may fall anywhere between its ends.
TEST_F(WalkerTest, TrashAttemptsFollowTheGameClock) {
  LayRoads();
  struct Case {
    const char* kind;
    // Game seconds after creation of the first attempt, at the earliest and the latest; then the
    // delay range of the later ones. -1: never.
    int firstMin, firstMax, laterMin, laterMax;
  };
  const Case cases[] = {
      {"litterer", 360, 419, 60, 119},
      {"steady", 30, 30, 30, 30},  // maximum equal to the minimum: the minimum
      {"tidy", -1, -1, -1, -1},    // a delay below 1: never
      {"visitor", -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Walker& walker = PlacedWalker(c.kind);
    EXPECT_EQ(walker.CanDropTrash(), c.firstMin >= 0);
    // A first minimum of -1 marks a kind that makes no attempts. Its remaining time must equal the
    // Never value, and the forced attempt further down is skipped for it.
    if (c.firstMin < 0) {
      EXPECT_EQ(walker.SecondsUntilNextTrashAttempt(), Walker::Never);
      continue;
    }
    // Nothing here moves the clock, so the seconds remaining are still the whole delay chosen at
    // creation.
    const double first = walker.SecondsUntilNextTrashAttempt();
    EXPECT_GE(first, c.firstMin);
    EXPECT_LE(first, c.firstMax);
    // Forcing an attempt starts the next delay, which has to come from the later range.
    walker.AttemptTrashNow();
    const double later = walker.SecondsUntilNextTrashAttempt();
    EXPECT_GE(later, c.laterMin);
    EXPECT_LE(later, c.laterMax);
  }
}

TEST_F(WalkerTest, ADueAttemptAsksTheRoadUnderTheWalkerForTrash) {
  LayRoads();
  // The walker stands still on its way: its plan idles.
  taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<IdleTask>(1000.0f, 1000.0f)); };
  // The idling factory is in place before the walker is made. A walker that moved off could ask
  // another cell for trash, and the counter below would miss it.
  Walker& walker = PlacedWalker("steady");
  // Bound by reference, so the count read after each Update is the current one.
  int& requests = CountTrashRequests(GridIndex(walker.Position()));
  // One second short of the steady kind's 30. If the 1 passed to Update counted as well, 29 + 1
  // would already be due, so the expected 0 shows that the clock decides.
  Advance(29);
  walker.Update(1);
  EXPECT_EQ(requests, 0);
  Advance(1);
  walker.Update(1);
  EXPECT_EQ(requests, 1);
  // The countdown restarts in full from the moment of the attempt, which puts the next one at 60
  // seconds after creation.
  EXPECT_DOUBLE_EQ(walker.SecondsUntilNextTrashAttempt(), 30.0);
  Advance(30);
  walker.Update(1);
  EXPECT_EQ(requests, 2);
}

TEST_F(WalkerTest, TapsCollectTheCarriedBalloonOnce) {
  LayRoads();
  Walker& walker = PlacedWalker();
  const int64_t before = Cash();
  EXPECT_FALSE(walker.IsClickable());
  walker.OnClicked();
  EXPECT_EQ(Cash(), before) << "a walker without a balloon does nothing";

  int clickableChanges = 0;
  walker.ClickableChangedEvent.Subscribe([&] { ++clickableChanges; });
  std::vector<WalkerBalloon*> carried;
  // Raw pointers are enough for the record, because the test's own shared_ptr keeps the balloon
  // alive until they are compared.
  walker.WalkerBalloonChangedEvent.Subscribe([&](WalkerBalloon* balloon, Walker&) { carried.push_back(balloon); });
  std::shared_ptr<WalkerBalloon> balloon = Balloon();
  walker.SetWalkerBalloon(balloon);
  EXPECT_TRUE(walker.IsClickable());
  EXPECT_FALSE(walker.CanGiveVisitorQuest());
  walker.OnClicked();
  // The second tap finds the walker already empty. The event lists below therefore hold one attach
  // and one release, and clickability changes twice: on when the balloon arrives, off when it is
  // collected.
  walker.OnClicked();
  EXPECT_GT(Cash(), before);
  const int64_t after = Cash();
  EXPECT_FALSE(walker.IsClickable());
  EXPECT_EQ(walker.GetWalkerBalloon(), nullptr);
  EXPECT_EQ(carried, (std::vector<WalkerBalloon*>{balloon.get(), nullptr}));
  EXPECT_EQ(clickableChanges, 2);
  walker.OnClicked();
  EXPECT_EQ(Cash(), after);
}

TEST_F(WalkerTest, AnEventBalloonTappedOnItsWalkerPaysTheBoostReward) {
  LayRoads();
  Walker& walker = PlacedWalker();
  std::shared_ptr<EventWalkerBalloon> balloon = EventBalloon();
  walker.SetWalkerBalloon(balloon);
  // Taken after the balloon is attached, so the difference of 3 comes from the tap alone.
  const int64_t gold = world->gameState->Balance().GetValue("Gold");
  walker.OnClicked();
  EXPECT_EQ(world->gameState->Balance().GetValue("Gold"), gold + 3);
  // The test still owns the balloon through its shared_ptr, so it can be asked for its state after
  // the walker has let go of it.
  EXPECT_TRUE(balloon->IsExpired());
}

TEST_F(WalkerTest, ADroppedEventBalloonExpiringLaterLeavesTheNewerBalloonInPlace) {
  LayRoads();
  Walker& walker = PlacedWalker();
  std::shared_ptr<EventWalkerBalloon> eventBalloon = EventBalloon();
  walker.SetWalkerBalloon(eventBalloon);
  // The balloon is already on show when the boost ends. That gives the in-between state checked
  // below: off its walker, yet not expired.
  eventBalloon->Shown();
  // The boost ends: the balloon leaves its walker at once, but shows on until its time is over.
  boost.ended.Raise();
  EXPECT_EQ(walker.GetWalkerBalloon(), nullptr);
  EXPECT_FALSE(eventBalloon->IsExpired());
  std::shared_ptr<WalkerBalloon> cash = Balloon();
  walker.SetWalkerBalloon(cash);
  Advance(30);
  // The expiry is checked after both the clock and the effects have moved on. When it comes, the
  // walker already holds the cash balloon, and clearing the walker's balloon without checking
  // which one it is would lose that one.
  fx.Step();
  EXPECT_TRUE(eventBalloon->IsExpired());
  EXPECT_EQ(walker.GetWalkerBalloon(), cash.get());
  EXPECT_TRUE(walker.IsClickable());
}

TEST_F(WalkerTest, RemovingAWalkerExpiresItsBalloonFirstAndAStoppedWalkerRemovesItself) {
  LayRoads();
  Walker& walker = PlacedWalker();
  // Spawned through the manager so that its list holds the walker, which makes the empty list
  // after the removal meaningful.
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(walker, {}));
  std::shared_ptr<WalkerBalloon> balloon = Balloon();
  walker.SetWalkerBalloon(balloon);
  // Both handlers append to one list, so it shows the order of the two events as well as that each
  // came once.
  std::vector<std::string> order;
  balloon->ExpiredEvent.Subscribe([&](WalkerBalloon&) { order.push_back("balloon expired"); });
  walker.RemovedEvent.Subscribe([&](RoadAgent&) { order.push_back("walker removed"); });
  walker.RemoveAgent();
  EXPECT_EQ(order, (std::vector<std::string>{"balloon expired", "walker removed"}));
  EXPECT_TRUE(balloon->IsExpired());
  EXPECT_TRUE(agentManager->RoadAgents().empty());

  // A walker whose plan fails can go no further: it removes itself.
  taskFactory.make = [](RoadAgentTaskGroup&) {};
  // The factory now adds no task to the group, so this walker has nothing to carry out when it is
  // updated.
  Walker& lost = PlacedWalker();
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(lost, {}));
  int removals = 0;
  lost.RemovedEvent.Subscribe([&](RoadAgent&) { ++removals; });
  // One Update is enough for the walker to notice and leave, and the counter checks that the
  // removal is announced a single time.
  lost.Update(1);
  EXPECT_EQ(removals, 1);
  EXPECT_TRUE(agentManager->RoadAgents().empty());
}

TEST_F(WalkerTest, QueryFiltersInTheirOrder) {
  LayRoads();
  // The kinds are replaced before either walker is made, since both are made by kind name. Here
  // the feeder differs from the visitor in its task group.
  UseKinds(testing::WalkerKind("visitor", 0, 0, 0) + testing::WalkerKind("feeder", 0, 0, 0, "feeder.taskGroup = Feeder\n"));
  Walker& visitor = PlacedWalker("visitor");
  Walker& feeder = MakeWalker("feeder");
  Place(feeder, Way({1, 4}, Direction::NE, Direction::NE));
  visitor.SetWalkerBalloon(Balloon());
  // The visitor stands on (1, 2), the feeder on (1, 4).
  struct Case {
    const char* name;
    WalkerQuery query;
    bool visitor, feeder;
  };
  // An area is given by its highest cell and reaches down from there: GridArea(1, 4, 2, 2) covers
  // u = 0 .. 1 and v = 3 .. 4, which holds the feeder on (1, 4) but not the visitor on (1, 2). A
  // filter left unset, or set back to nullopt, lets both through. Filters set together must all
  // match. Setting one to false is not the same as leaving it unset: the balloon filter at false
  // rejects the visitor, who carries one.
  const Case cases[] = {
      {"no filter", WalkerQuery(), true, true},
      {"override behaviour", WalkerQuery().SetOverrideBehaviourFilter(false), true, true},
      {"with override behaviour", WalkerQuery().SetOverrideBehaviourFilter(true), false, false},
      {"carrying a balloon", WalkerQuery().SetHasActiveBalloonFilter(true), true, false},
      {"without a balloon", WalkerQuery().SetHasActiveBalloonFilter(false), false, true},
      {"pedestrians", WalkerQuery().SetWalkerTypeFilter(foundation::WalkerType::Pedestrian), true, true},
      {"boats", WalkerQuery().SetWalkerTypeFilter(foundation::WalkerType::Boat), false, false},
      {"feeders", WalkerQuery().SetTaskGroupFilter(foundation::AgentTaskGroupType::Feeder), false, true},
      {"area of (1, 2)", WalkerQuery().SetAreaFilter(GridArea(1, 2, 1, 1)), true, false},
      {"area (0..1, 3..4)", WalkerQuery().SetAreaFilter(GridArea(1, 4, 2, 2)), false, true},
      {"area cleared", WalkerQuery().SetAreaFilter(GridArea(9, 9, 1, 1)).SetAreaFilter(std::nullopt), true, true},
      {"all together", WalkerQuery()
                           .SetOverrideBehaviourFilter(false)
                           .SetHasActiveBalloonFilter(false)
                           .SetWalkerTypeFilter(foundation::WalkerType::Pedestrian)
                           .SetTaskGroupFilter(foundation::AgentTaskGroupType::Feeder)
                           .SetAreaFilter(GridArea(1, 4, 1, 1)),
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.query.DoesMatchWalker(visitor), c.visitor);
    EXPECT_EQ(c.query.DoesMatchWalker(feeder), c.feeder);
  }
}

}  // namespace
}  // namespace fernwake::walkers
