#include "walkers/balloons/walker_balloon_spawner.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "walkers/quests/quests_park.h"

namespace fernwake::walkers {
namespace {

// A camera view that only tells its grid point.
class PointCamera final : public island::CameraOperatorView {
 public:
  void ScrollTo(host::GameObject&, float, float) override {}
  void ScrollTo(std::optional<host::Vector2>, host::Vector2, float) override {}
  void ZoomTo(std::optional<float>, float, float) override {}
  void ScrollAndZoom(host::GameObject&, float, float, float) override {}
  std::optional<foundation::GridPoint> TryGetCameraGridPoint() const override { return point; }
  std::optional<foundation::GridPoint> point;
};

// The boosts of a milestone event: a walker boost while `boosting`.
class Boosts final : public IMilestonesEventBoostsModule {
 public:
  explicit Boosts(testing::FakeWalkerBoost& boost) : _boost(boost) {}
  IWalkerEventCurrencyBoost* GetActiveBoostOfType(foundation::BoostType type) override {
    return boosting && type == foundation::BoostType::MilestonesEventWalkersEventCurrency ? &_boost : nullptr;
  }
  bool boosting = true;

 private:
  testing::FakeWalkerBoost& _boost;
};

class BoostingEvent final : public IWalkerMilestonesEvent {
 public:
  explicit BoostingEvent(IMilestonesEventBoostsModule& boosts) : _boosts(boosts) {}
  IMilestonesEventBoostsModule* BoostsModule() override { return &_boosts; }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }

 private:
  IMilestonesEventBoostsModule& _boosts;
};

// A roster of one organizer running that event.
class OneEventRoster final : public IWalkerEventRoster, public IWalkerEventOrganizer {
 public:
  explicit OneEventRoster(IWalkerMilestonesEvent& event) : _event(event) {}
  IWalkerEventOrganizer* FindEventOrganizer(const OrganizerPredicate& predicate) override {
    return predicate(*this) ? this : nullptr;
  }
  IWalkerMilestonesEvent* MilestonesEvent() const override { return &_event; }
  foundation::CurrenciesEarnedReason EarnedReason() const override { return foundation::CurrenciesEarnedReason::Quest; }

 private:
  IWalkerMilestonesEvent& _event;
};

class WalkerBalloonSpawnerTest : public testing::QuestsParkTest {
 protected:
  void SetUp() override {
    QuestsParkTest::SetUp();
    // No tutorial manager: no pass fills the populations, the tests place their visitors.
    LayCells(10);
  }
  void TearDown() override {
    park->CameraOperator().RegisterCameraView(nullptr);
    QuestsParkTest::TearDown();
  }
  int Carrying() const {
    int count = 0;
    for (Walker* w : spawners->FindWalkers(WalkerQuery())) count += w->GetWalkerBalloon() != nullptr ? 1 : 0;
    return count;
  }
  PointCamera camera;
};

TEST_F(WalkerBalloonSpawnerTest, EachTryGivesABalloonUnderTheOneMaximumOrWaitsTenSeconds) {
  WalkerBalloonSpawner& none = MakeBalloonSpawner();
  // No walker: nothing, and the default wait.
  EXPECT_FLOAT_EQ(none.TrySpawnBalloon(), WalkerBalloonSpawner::DefaultSpawnDelay);
  EXPECT_TRUE(none.ActiveBalloons().empty());

  AddVisitors(5);
  // Without a roster the normal kinds: each try gives one, with the normal spawner's delay.
  WalkerBalloonSpawner& normal = MakeBalloonSpawner();
  for (int i = 0; i < 3; ++i) {
    const float delay = normal.TrySpawnBalloon();
    EXPECT_GE(delay, 30.0f);
    EXPECT_LE(delay, 90.0f);
  }
  ASSERT_EQ(normal.ActiveBalloons().size(), 3u);
  EXPECT_EQ(Carrying(), 3);
  for (const auto& balloon : normal.ActiveBalloons()) {
    EXPECT_NE(balloon->WalkerBalloonType(), app::WalkerBalloonType::Event);
    // Its show time runs from the gift, view or not.
    EXPECT_TRUE(balloon->IsShowing());
  }
  // The maximum of 3 counts every kind: the fourth try waits.
  EXPECT_FLOAT_EQ(normal.TrySpawnBalloon(), WalkerBalloonSpawner::DefaultSpawnDelay);
  EXPECT_EQ(normal.ActiveBalloons().size(), 3u);
  // A walker carrying a balloon is never picked.
  for (int i = 0; i < 20; ++i) {
    Walker* picked = normal.PickRandomWalker();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetWalkerBalloon(), nullptr);
  }

  // While a walker boost runs, the event spawner gives first.
  AddVisitors(3);
  Boosts boosts(boost);
  BoostingEvent running(boosts);
  OneEventRoster organizer(running);
  WalkerBalloonSpawner& events = MakeBalloonSpawner(&organizer);
  events.TrySpawnBalloon();
  ASSERT_EQ(events.ActiveBalloons().size(), 1u);
  EXPECT_EQ(events.ActiveBalloons().front()->WalkerBalloonType(), app::WalkerBalloonType::Event);
  // The boost ends: the normal kinds again.
  boosts.boosting = false;
  events.TrySpawnBalloon();
  ASSERT_EQ(events.ActiveBalloons().size(), 2u);
  EXPECT_NE(events.ActiveBalloons().back()->WalkerBalloonType(), app::WalkerBalloonType::Event);
}

TEST_F(WalkerBalloonSpawnerTest, TheCameraPointLimitsThePickToTheFiftyCellsAroundIt) {
  AddVisitors(4);
  WalkerBalloonSpawner& spawner = MakeBalloonSpawner();
  // No camera view: any walker, no area.
  EXPECT_NE(spawner.PickRandomWalker(), nullptr);
  park->CameraOperator().RegisterCameraView(&camera);
  struct Case {
    float u, v;
    bool found;
  };
  // The walkers stand on cells u 1 and 2, v 0 to 7; the area spans floor(p + 24) - 49 to floor(p + 24).
  const Case cases[] = {{0.0f, 0.0f, true},   {-22.0f, -16.0f, true}, {-23.5f, 0.0f, false},
                        {26.5f, 0.0f, true},  {28.5f, 0.0f, false},   {0.0f, 74.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.u << ", " << c.v);
    camera.point = foundation::GridPoint(c.u, c.v);
    Walker* picked = spawner.PickRandomWalker();
    EXPECT_EQ(picked != nullptr, c.found);
  }
  // A view that cannot tell its point: no area.
  camera.point.reset();
  EXPECT_NE(spawner.PickRandomWalker(), nullptr);
}

TEST_F(WalkerBalloonSpawnerTest, ABalloonWithoutAViewEndsAfterItsShowTimeAndLeavesTheList) {
  // One visitor: the routine's own tries find nobody free meanwhile.
  AddVisitors(1);
  WalkerBalloonSpawner& spawner = MakeBalloonSpawner();
  spawner.TrySpawnBalloon();
  ASSERT_EQ(spawner.ActiveBalloons().size(), 1u);
  Pass(29.0);
  EXPECT_EQ(spawner.ActiveBalloons().size(), 1u);
  Pass(2.0);
  EXPECT_TRUE(spawner.ActiveBalloons().empty());
  EXPECT_EQ(Carrying(), 0);
  // Its kind's group counts it no more.
  EXPECT_EQ(spawner.Factory().GetGroupData(app::WalkerBalloonType::Cash)->ShownCount() +
                spawner.Factory().GetGroupData(app::WalkerBalloonType::XP)->ShownCount() +
                spawner.Factory().GetGroupData(app::WalkerBalloonType::BasicToken)->ShownCount(),
            0);
}

TEST_F(WalkerBalloonSpawnerTest, TheRoutineTriesTenSecondsAfterTheStartAndStopsWithRelease) {
  AddVisitors(2);
  WalkerBalloonSpawner& spawner = MakeBalloonSpawner();
  fx.Step();
  Pass(9.0);
  EXPECT_TRUE(spawner.ActiveBalloons().empty());
  Pass(1.5);
  EXPECT_EQ(spawner.ActiveBalloons().size(), 1u);
  spawner.Release();
  EXPECT_TRUE(spawner.ActiveBalloons().empty());
  Pass(100.0);
  Pass(100.0);
  EXPECT_EQ(Carrying(), 0);
}

}  // namespace
}  // namespace fernwake::walkers
