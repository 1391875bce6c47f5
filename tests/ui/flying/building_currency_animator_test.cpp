/*
 * Checks that cancelling a shop building sends one flyer back to the shop's bar, while other
 * sources and island views no longer shown send none. A test raises the cancelled event of a fake
 * build mode with a preview; the animator asks its registered finders for a bar by the preview's
 * source, and the spawner makes the flyer. The first test needs an island already current at
 * Initialize and the others show one afterwards, so each test calls Initialize itself. Take-offs
 * are recorded inside the raise, so they are counted without running a frame.
 */
#include "ui/flying/building_currency_animator.h"

#include <gtest/gtest.h>

#include "flying_fixture.h"

namespace fernwake::ui::testing {
namespace {

using host::LogLevel;

// Answers one building source.
class ShopFinder : public host::Behaviour, public IBuildingCurrencyAnimatorTargetFinder {
 public:
  CurrencyAnimationTarget* FindCurrencyAnimationTarget(BuildingAnimationSource source) override {
    return source == answers ? target.get() : nullptr;
  }
  BuildingAnimationSource answers = BuildingAnimationSource::Shop;
  host::Ref<CurrencyAnimationTarget> target;
};

class BuildingFlightTest : public FlyingTest {
 protected:
  BuildingFlightTest() {
    moving.answers = BuildingAnimationSource::Moving;
    moving.target = &craneBar;
    shop.target = &buildingBar;
    // The crane bar answers for the Moving source, so a wrong flight for that source would have a
    // bar to reach and be noticed.
    buildingAnimator.RegisterBuilderCurrencyAnimationTargetFinder(moving);
    buildingAnimator.RegisterBuilderCurrencyAnimationTargetFinder(shop);
  }
  // The animator goes before the island views it follows.
  ~BuildingFlightTest() override { host::DestroyNow(buildingAnimator.gameObject()); }
  const app::TARNBuildingProperties& Bench() const { return *buildings.GetBuildingProperties("bench"); }

  // These members die before the base destructor clears the scene, so without the explicit destroy
  // above the animator would outlive the events it is subscribed to.
  FakeFullIslandView fullIsland;
  FakeFullIslandView otherIsland;
  FakeIslandView mapView;
  ShopFinder& moving = host::GameObject::Create("MoveFinder", &sceneRoot).Add<ShopFinder>();
  ShopFinder& shop = host::GameObject::Create("ShopFinder", &sceneRoot).Add<ShopFinder>();
  BuildingCurrencyAnimator& buildingAnimator =
      host::GameObject::Create("BuildingAnimator", &sceneRoot).Add<BuildingCurrencyAnimator>();
};

TEST_F(BuildingFlightTest, ACancelledShopBuildingFliesBackToTheShopWithItsImage) {
  islands.current = &fullIsland;  // shown before the animator starts
  buildingAnimator.Initialize(spawner, &islands);
  struct Case {
    const char* name;
    BuildingAnimationSource source;
    bool flies;
  };
  const Case cases[] = {{"shop", BuildingAnimationSource::Shop, true},
                        {"warehouse", BuildingAnimationSource::Warehouse, false},
                        {"moving", BuildingAnimationSource::Moving, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listener(buildingBar).Reset();
    FakePreview preview(c.source, Bench());
    fullIsland.builder.cancelled.Raise(preview);
    ASSERT_EQ(Listener(buildingBar).takeoffs.size(), c.flies ? 1u : 0u);
    if (!c.flies) continue;
    // The flyer carries 0, so its landing leaves the bar's shown value and its count-ups
    // unchanged.
    EXPECT_EQ(Listener(buildingBar).takeoffs[0].amount, 0);
    auto* image = spawner.gameObject().GetChild(0)->Get<RecordingBuildingImage>();
    EXPECT_EQ(image->building, &Bench());
    EXPECT_EQ(image->material, MaterialType::UITransparent);
    EXPECT_EQ(image->fallback, BuildingImageFilterFallback::FullyLocked);
    // Eleven frames, 0.55 s, take the flyer through its half-second flight and off the spawner
    // before the next case.
    Run(kFlightTime + kFrame);
  }
  EXPECT_TRUE(Listener(craneBar).takeoffs.empty());
}

TEST_F(BuildingFlightTest, OnlyTheBuildModeOfTheCurrentFullIslandViewIsFollowed) {
  buildingAnimator.Initialize(spawner, &islands);
  FakePreview preview(BuildingAnimationSource::Shop, Bench());
  FakeFullIslandView withoutBuildMode;
  withoutBuildMode.hasBuilder = false;
  struct Step {
    IBaseIslandView* shown;
    FakeFullIslandView* cancelOn;
    bool flies;
  };
  const Step steps[] = {
      {&fullIsland, &fullIsland, true},
      {&otherIsland, &fullIsland, false},  // the previous island's build mode is left
      {&otherIsland, &otherIsland, true},
      {&mapView, &otherIsland, false},     // a view without build mode
      {&withoutBuildMode, &withoutBuildMode, false},  // a full view whose build mode is none
      {nullptr, &otherIsland, false},
  };
  for (const Step& s : steps) {
    // Show raises the change event, on which the animator moves its subscription from one build
    // mode to the next.
    islands.Show(s.shown);
    Listener(buildingBar).Reset();
    s.cancelOn->builder.cancelled.Raise(preview);
    EXPECT_EQ(Listener(buildingBar).takeoffs.size(), s.flies ? 1u : 0u);
  }
  // The last step showed null, so neither build mode may still hold a subscription.
  EXPECT_EQ(fullIsland.builder.cancelled.Count(), 0u);
  EXPECT_EQ(otherIsland.builder.cancelled.Count(), 0u);
}

TEST_F(BuildingFlightTest, WithoutAShopFinderNothingFliesAndTheSearchIsWarned) {
  // The finder compares this value at each search, so changing it after registration works: both
  // finders are still asked, but neither answers Shop.
  shop.answers = BuildingAnimationSource::Warehouse;
  buildingAnimator.Initialize(spawner, &islands);
  islands.Show(&fullIsland);
  FakePreview preview(BuildingAnimationSource::Shop, Bench());
  fullIsland.builder.cancelled.Raise(preview);
  EXPECT_EQ(Flyers(), 0u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, "No CurrencyAnimationTarget found for BuildingAnimationSource 'Shop'"));
}

}  // namespace
}  // namespace fernwake::ui::testing
