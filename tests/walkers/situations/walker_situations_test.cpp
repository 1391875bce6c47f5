#include "walkers/situations/walker_situations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "walkers/agents/road_agent_tasks.h"
#include "walkers/spawning/spawning_park.h"

namespace fernwake::walkers {
namespace {

// Counts its activations; acts on nobody.
class CountingSituation final : public TimedWalkerSituation {
 public:
  using TimedWalkerSituation::TimedWalkerSituation;
  void ActivateSituation(const std::vector<Walker*>& walkers) override {
    ++activations;
    lastCount = walkers.size();
  }
  using WalkerSituation::ActivateSituation;
  int activations = 0;
  size_t lastCount = 0;
};

class WalkerSituationsTest : public testing::SpawningParkTest {
 protected:
  void AddVisitors(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(Visitors().TrySpawnWalker(Kind("visitor")));
  }
  int WithOverride() const {
    int count = 0;
    for (Walker* w : spawners->FindWalkers(WalkerQuery())) count += w->HasOverrideBehaviour() ? 1 : 0;
    return count;
  }
};

TEST_F(WalkerSituationsTest, BelowAMultiplierOfOneAShareOfTheCandidatesIsKept) {
  LayLine(4);
  struct Case {
    int candidates;
    size_t kept;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {10, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidates);
    for (Walker* w : std::vector<Walker*>(Visitors().ActiveWalkers())) w->RemoveAgent();
    AddVisitors(c.candidates);
    ASSERT_EQ(Visitors().ActiveWalkers().size(), static_cast<size_t>(c.candidates));
    CountingSituation share(*park, *spawners, runner, 100, 100, 0.66f, WalkerQuery());
    EXPECT_EQ(share.SelectWalkers().size(), c.kept);
    CountingSituation all(*park, *spawners, runner, 100, 100, 1.0f, WalkerQuery());
    EXPECT_EQ(all.SelectWalkers().size(), static_cast<size_t>(c.candidates));
  }
}

TEST_F(WalkerSituationsTest, PassingWalkersChatFromAShortDistanceToThreeQuartersOfACell) {
  struct Case {
    float apart;
    bool chat;
  };
  const Case cases[] = {{0.0f, false}, {0.14f, false}, {0.15f, true}, {0.5f, true}, {0.75f, true}, {0.76f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apart);
    EXPECT_EQ(PassingChatSituation::ArePassing({0.0f, 0.0f}, {0.0f, c.apart}), c.chat);
    EXPECT_EQ(PassingChatSituation::ArePassing({c.apart, 0.0f}, {0.0f, 0.0f}), c.chat);
  }
}

TEST_F(WalkerSituationsTest, TheFirstTwoWalkersOfACellChatWhenTheyPassAndAThirdIsLeftOut) {
  LayLine(4);
  const RoadAgentPath* way = Way({1, 2}, foundation::Direction::NE, foundation::Direction::SW);
  if (way == nullptr) way = roads->GetPathsAtIndex({1, 2}, foundation::WalkerType::Pedestrian).front();
  // Standers idle where they are placed; walkers walk on at their speed of one cell a second.
  const auto stander = [this]() -> Walker& {
    taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<IdleTask>(1000.0f, 1000.0f)); };
    return MakeWalker();
  };
  const auto walkerOnTheWay = [this, way](double seconds) -> Walker& {
    taskFactory.make = [](RoadAgentTaskGroup& tasks) { tasks.Add(std::make_unique<WanderTask>(1000.0f, 1000.0f, 1.0f)); };
    Walker& w = MakeWalker();
    Place(w, way);
    // The first update starts its walk; the second moves it on by the time passed.
    w.Update(1);
    Advance(seconds);
    w.Update(1);
    return w;
  };
  const auto chatting = [](Walker& w) {
    w.Update(1);
    return w.HasOverrideBehaviour() && w.GetCurrentTaskString().find("LookAtPosition") != std::string::npos;
  };
  PassingChatSituation chat(*park, *spawners, runner, 100, 100, 1, WalkerQuery());

  // A walker 0.3 cells on from a stander in the same cell: both turn to the other and chat.
  Walker& first = stander();
  Place(first, way);
  Walker& second = walkerOnTheWay(0.3);
  ASSERT_EQ(foundation::GridIndex(second.Position()), foundation::GridIndex(first.Position()));
  ASSERT_TRUE(PassingChatSituation::ArePassing(first.Position(), second.Position()));
  chat.ActivateSituation({&first, &second});
  EXPECT_TRUE(chatting(first));
  EXPECT_TRUE(chatting(second));

  // The first two of the cell stand on one spot, too close: no chat, though the third passes them.
  Walker& a = stander();
  Walker& b = stander();
  Place(a, way);
  Place(b, way);
  Walker& c = walkerOnTheWay(0.3);
  ASSERT_EQ(foundation::GridIndex(c.Position()), foundation::GridIndex(a.Position()));
  chat.ActivateSituation({&a, &b, &c});
  EXPECT_FALSE(a.HasOverrideBehaviour());
  EXPECT_FALSE(b.HasOverrideBehaviour());
  EXPECT_FALSE(c.HasOverrideBehaviour());

  // Walkers in different cells never pair.
  Walker& here = stander();
  Walker& there = stander();
  Place(here, way);
  Place(there, roads->GetPathsAtIndex({1, 3}, foundation::WalkerType::Pedestrian).front());
  chat.ActivateSituation({&here, &there});
  EXPECT_FALSE(here.HasOverrideBehaviour());
  EXPECT_FALSE(there.HasOverrideBehaviour());
}

TEST_F(WalkerSituationsTest, TimedSituationsWaitTheirCooldownAndAReleasedOneDoesNothing) {
  LayLine(4);
  AddVisitors(3);
  CountingSituation counting(*park, *spawners, runner, 2, 2, 1.0f, WalkerQuery());
  fx.Run(2.5);
  EXPECT_EQ(counting.activations, 0);
  fx.Run(1.0);
  EXPECT_EQ(counting.activations, 1);
  EXPECT_EQ(counting.lastCount, 3u);
  // It waits again after each activation, and an activation from outside starts its wait anew.
  EXPECT_TRUE(counting.IsWaiting());
  fx.Run(3.0);
  EXPECT_EQ(counting.activations, 2);
  fx.Run(3.0);
  EXPECT_EQ(counting.activations, 3);
  fx.Run(1.5);
  counting.ActivateSituation();
  EXPECT_EQ(counting.activations, 4);
  fx.Run(2.5);
  EXPECT_EQ(counting.activations, 4) << "the wait began again at the outside activation";
  fx.Run(1.0);
  EXPECT_EQ(counting.activations, 5);
  counting.Release();
  fx.Run(10.0);
  EXPECT_EQ(counting.activations, 5);
  EXPECT_FALSE(counting.IsWaiting());

  // The island's director: its situations stop with it, the upgrade one stops listening, and no
  // toilets means the hotspot is refused anyway.
  WalkerSituationDirector director(runner, *park, *spawners);
  ASSERT_EQ(director.Situations().size(), 3u);
  director.Release();
  for (const auto& situation : director.Situations()) EXPECT_TRUE(situation->Released());
  fx.Run(1300.0);
  EXPECT_EQ(WithOverride(), 0);
}

TEST_F(WalkerSituationsTest, OnlyAnUpgradedHabitatGathersVisitors) {
  LayLine(4);
  AddVisitors(3);
  // No cooldown: only the upgraded tile's class decides.
  HabitatUpgradedWalkerSituation habitat(*park, *spawners, 2, 0, 0, 1,
                                         WalkerQuery().SetOverrideBehaviourFilter(false));
  ASSERT_TRUE(habitat.CanActivate());
  // A road is no habitat: nobody comes, and the query keeps no area.
  park->BuildingUpgradedEvent.Raise(*park->GetRoad(foundation::GridIndex{1, 2}));
  EXPECT_EQ(WithOverride(), 0);
  EXPECT_EQ(habitat.SelectWalkers().size(), 3u);
  // Acting on the visitors gives each its gathering.
  habitat.ActivateSituation();
  EXPECT_EQ(WithOverride(), 3);
}

}  // namespace
}  // namespace fernwake::walkers
