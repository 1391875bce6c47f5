// The chest and scenery views over real tiles of the shipped records on a small grass island: the
// chest's entrance, idle look and opening, the scenery's staggered disappearance, and both
// routines outliving their tiles.
#include "views/buildings/expansion_tile_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "host/math/random.h"
#include "island/base_island.h"
#include "support/shipped_park_world.h"
#include "views/buildings/grid_object_view_factory.h"
#include "../../ui/audio/effect_sounds.h"
#include "shipped_building_art.h"

namespace fernwake::views {
namespace {

using ui::Clip;

// A square island of 12 by 12 cells with grass everywhere and no preview roads, enough ground for
// the tiles placed below.
class GrassIsland final : public island::BaseIsland {
 public:
  GrassIsland() : BaseIsland(Setup()) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }

 private:
  static const island::IslandSetup& Setup() {
    // Built once, on first use, by the lambda called in place, and then shared by every
    // GrassIsland until the program ends.
    static const island::IslandSetup setup = [] {
      island::IslandSetup::Fields f;
      f.Size = {12, 12};
      // The list holds one surface per cell, 144 in all, and has to change together with Size.
      f.Tiles.assign(12 * 12, foundation::SurfaceType::Grass);
      return island::IslandSetup(f);
    }();
    return setup;
  }
};

// Joins the shipped park world with a grass island and a grid view. The park is a base class, so
// it exists before the factory member that takes its dependencies, and the island is declared
// before the tiles, so it outlives them.
class ExpansionTileViewsTest : public ::testing::Test, protected fernwake::testing::ShippedParkWorld {
 protected:
  ExpansionTileViewsTest() {
    collections = testing::LoadShippedBuildingArt(store, templates);
    // The hidden state is static, shared by all grid views, so it is cleared before this fixture
    // makes its own view.
    IsometricGridView::ResetTilesHiddenForTesting();
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    deps = objectViews.CreateDependencies(GridObjectViewServices{
        .timing = park.timing, .gridView = *gridView, .popupManager = park.popups, .gameState = park.gameState});
    gridView->Initialize(island, nullptr, *deps, objectViews.ViewFactory(), nullptr);
  }
  // The grid object goes first, so the removals after it find no views on which to start an
  // opening. Tiles leave the island while they are still alive, and the empty check skips a slot
  // that holds no tile.
  ~ExpansionTileViewsTest() override {
    if (gridObject) host::DestroyNow(*gridObject);
    for (auto& tile : tiles)
      if (tile) tile->RemoveFromIsland();
    tiles.clear();
    BuildingsAssetCollection::ResetForTesting();
  }
  // The key must name a shipped record, as the lookup's result is dereferenced unchecked. The
  // returned reference stays good when the vector grows, because the vector holds pointers and the
  // tile itself does not move.
  island::GridTile& Add(const std::string& key, foundation::GridIndex at, persistence::StorageDictionary node = {}) {
    const auto* record = park.properties.BuildingPropertiesList().GetGridTileProperties(key);
    tiles.push_back(factory.DeserializeGridTile(std::move(node), *record, at, foundation::BuildingObtainSource::Initial));
    EXPECT_TRUE(tiles.back()->AddToIsland(island)) << key;
    return *tiles.back();
  }
  // Returns a Ref instead of a pointer because the tests ask later whether the view is gone; it is
  // empty if the tile has no view of type V.
  template <class V>
  host::Ref<V> ViewOf(const island::GridTile& tile) {
    return host::Ref<V>(dynamic_cast<V*>(gridView->GetGridObjectView(&tile)));
  }
  // Seconds of frames of the host (0.05 s each).
  void Run(double seconds) { fx.Step(static_cast<int>(seconds / 0.05 + 0.5)); }
  // Lists the clips played as one-shots in the order of the recorder's entries, so a test can
  // compare a whole sequence at once.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& e : sounds.recorder.Entries(host::SoundAction::PlayOneShot)) out.push_back(e.clip);
    return out;
  }

  ui::testing::EffectSounds sounds{Clip::ChestAppear, Clip::ChestHitFloor, Clip::ChestCollect, Clip::ChestCoins,
                                   Clip::ChestClose,  Clip::ChestDisappear, Clip::SceneryDestroy};
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  buildings::GridTileFactory factory{park.dependencies};
  GrassIsland island;
  std::vector<std::unique_ptr<island::GridTile>> tiles;
  GridObjectViews objectViews;
  std::unique_ptr<IGridObjectViewDependencies> deps;
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
};

TEST_F(ExpansionTileViewsTest, AChestEntersOnceAndIsIdleAtOnceWhenShownBefore) {
  auto& first = static_cast<buildings::ExpansionChest&>(Add("ExpansionChest", {3, 3}));
  host::Ref<ExpansionChestView> entering = ViewOf<ExpansionChestView>(first);
  ASSERT_TRUE(entering);
  // The chest counts as shown as soon as its view starts the entrance, not when the entrance ends.
  EXPECT_TRUE(first.HasBeenShown());
  EXPECT_TRUE(entering->IsEntering());
  EXPECT_EQ(entering->ShownIdleObject(), std::nullopt) << "no idle look while entering";
  // Four frames: 0.2 / 0.05 + 0.5 is 4.5, cut to 4.
  Run(0.2);
  EXPECT_FALSE(entering->IsEntering());
  EXPECT_EQ(entering->ShownIdleObject(), std::optional<size_t>(0)) << "locked, on land (no block known)";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ChestAppear", "ChestHitFloor"}));

  // As a reload reads it.
  persistence::StorageDictionary shown;
  shown.Set(buildings::ExpansionChest::HasBeenShownKey, true);
  auto& again = Add("ExpansionChest", {7, 7}, shown);
  host::Ref<ExpansionChestView> idle = ViewOf<ExpansionChestView>(again);
  EXPECT_FALSE(idle->IsEntering());
  EXPECT_EQ(idle->ShownIdleObject(), std::optional<size_t>(0));
  Run(0.2);
  // The two sounds are those of the first chest, so an unchanged count means the second played
  // none.
  EXPECT_EQ(Sounds().size(), 2u) << "a chest shown before does not enter again";
}

TEST_F(ExpansionTileViewsTest, ACollectedChestRattlesTenCoinsThenClosesLeavesAndGoes) {
  // Marked as shown so that no entrance sounds come before the opening in the recorded list.
  persistence::StorageDictionary shown;
  shown.Set(buildings::ExpansionChest::HasBeenShownKey, true);
  island::GridTile& chest = Add("ExpansionChest", {3, 3}, shown);
  host::Ref<ExpansionChestView> view = ViewOf<ExpansionChestView>(chest);
  // Leaving the island is what starts the opening; the test makes no other call for it.
  chest.RemoveFromIsland();
  tiles.clear();  // the chest is released once it left the grid
  EXPECT_TRUE(view->IsOpening());
  EXPECT_EQ(view->ShownIdleObject(), std::nullopt);
  Run(3);
  EXPECT_FALSE(view) << "the view went at the end of its routine";
  // Thirteen sounds in all: one collect, ten coins, then close and disappear.
  std::vector<std::string> expected{"ChestCollect"};
  for (int i = 0; i < 10; ++i) expected.push_back("ChestCoins");
  expected.insert(expected.end(), {"ChestClose", "ChestDisappear"});
  EXPECT_EQ(Sounds(), expected);
  std::vector<double> coins;
  for (const auto& e : sounds.recorder.Entries(host::SoundAction::PlayOneShot))
    if (e.clip == "ChestCoins") coins.push_back(e.time);
  ASSERT_EQ(coins.size(), 10u);
  // Frames are 0.05 s long, so a coin due every 0.15 s may be heard one frame early or late; the
  // tolerance is that frame plus a little for rounding.
  for (size_t i = 1; i < coins.size(); ++i) EXPECT_NEAR(coins[i] - coins[i - 1], 0.15, 0.051) << i;
}

// Under the sanitizers: the routine reads nothing of the released chest, and a view destroyed
// halfway runs nothing more.
TEST_F(ExpansionTileViewsTest, AChestViewDestroyedMidRoutineRunsNothingMore) {
  // Made without saved state, so this chest is removed while its entrance is still running.
  island::GridTile& chest = Add("ExpansionChest", {3, 3});
  host::Ref<ExpansionChestView> view = ViewOf<ExpansionChestView>(chest);
  chest.RemoveFromIsland();
  tiles.clear();
  Run(0.5);
  // Taken after ten frames of the routine and before the view is destroyed; the sixty frames that
  // follow must add nothing.
  const size_t played = Sounds().size();
  ASSERT_TRUE(view);
  host::DestroyNow(view->gameObject());
  Run(3);
  EXPECT_EQ(Sounds().size(), played);
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(ExpansionTileViewsTest, SceneryGoesAtOnceWithoutADelayAndWithinASecondWithOne) {
  // A fixed seed makes random draws repeat from run to run.
  host::Random::InitState(20261229);
  auto& quick = static_cast<buildings::Scenery&>(Add("grassTuft", {2, 2}));
  auto& slow = static_cast<buildings::Scenery&>(Add("grassTuft", {5, 5}));
  host::Ref<SceneryView> quickView = ViewOf<SceneryView>(quick);
  host::Ref<SceneryView> slowView = ViewOf<SceneryView>(slow);
  ASSERT_TRUE(quickView && slowView);
  quick.Destroy(0.0f);
  slow.Destroy(0.5f);
  // Both tiles are released before a frame has run, so the delayed view has to finish without its
  // tile.
  tiles.clear();
  fx.Step();
  EXPECT_FALSE(quickView);
  // At least one, not exactly one, since the delayed scenery may already have gone in this same
  // frame.
  EXPECT_GE(Sounds().size(), 1u);
  // Within the second, give or take the frame that notices it.
  Run(1.1);
  EXPECT_FALSE(slowView);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SceneryDestroy", "SceneryDestroy"}));
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace fernwake::views
