#include "walkers/situations/walker_situations.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

TEST_F(WalkerSituationsTest, TimedSituationsWaitTheirCooldownAndAReleasedOneDoesNothing) {
  LayLine(4);
  AddVisitors(3);
  CountingSituation counting(*park, *spawners, runner, 2, 2, 1.0f, WalkerQuery());
  fx.Run(2.5);
  EXPECT_EQ(counting.activations, 0);
  fx.Run(1.0);
  EXPECT_EQ(counting.activations, 1);
  EXPECT_EQ(counting.lastCount, 3u);
  counting.Release();
  fx.Run(10.0);
  EXPECT_EQ(counting.activations, 1);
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
