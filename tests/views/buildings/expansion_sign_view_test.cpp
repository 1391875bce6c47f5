// The sign of the locked block of the park tests' island, over the real grid-tile factory: its
// progress bar while the block unlocks, its ready icon and banner while the block waits for the
// tap, and a sign whose block becomes known after its view exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/expansion_sign.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "host/ui/canvas.h"
#include "island/island.h"
#include "views/buildings/expansion_tile_views.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "shipped_building_art.h"

namespace fernwake::views {
namespace {

using T = GridTileIconType;
using State = island::ExpansionBlockUnlockState;

// Builds a second island, signIsland, on the services of the base park world, but with a real tile
// factory, and lays a grid view over it. The fixture owns the factory, island, templates and view
// dependencies, while the host objects are held by raw pointers and destroyed in DropBuildings.
class ExpansionSignViewTest : public buildings::testing::ParkTest {
 protected:
  void SetUp() override {
    // Comes first because the factory and the island services below read the dependencies and the
    // world that the base class prepares.
    ParkTest::SetUp();
    signFactory = std::make_unique<buildings::GridTileFactory>(*dependencies);
    island::IslandServices islandServices{world->parts.properties, *signFactory, *world->gameState, *world->stats,
                                          *world->cranes, *world->requirements, steps, popups, timing, runner,
                                          nullptr, nullptr, nullptr, {}, {}};
    // Both hooks have to be set before the services are moved into the island, as the local struct
    // is spent after that.
    islandServices.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    islandServices.random = [this] { return NextRandom(); };
    signIsland = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup,
                                                  std::move(islandServices), unlocked);
    collections = testing::LoadShippedBuildingArt(store, templates);
    // Only the two icon kinds that the tests ask about get a template here.
    for (auto [type, kind] : {std::pair{T::BuildingReady, "ButtonGridTileIcon"},
                              std::pair{T::OpeningBanner, "OpeningBannerGridTileIcon"}}) {
      icons.Assets().emplace_back(
          type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), 5, nullptr));
    }
    // Runs after the loop so that both templates are already in the collection when it is
    // initialised.
    icons.Initialize();
    overlayTemplates.Assets().emplace_back(OverlayType::Progress,
                                           overlay_templates::MakeOverlayTemplate("ProgressOverlay", "Progress", nullptr));
    overlayTemplates.Initialize();
    canvasRoot = &host::GameObject::Create("Canvas");
    canvasRoot->Add<host::Canvas>();
    // A child of canvasRoot, so destroying the root also takes this canvas with its overlay
    // manager and link sorter.
    host::GameObject& canvas = host::GameObject::Create("OverlayCanvas", canvasRoot);
    host::RectTransform::Ensure(canvas);
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, &canvas.Add<OverlayLinkSorter>()});
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    // Kept in a member because the grid view is given a reference to it, not ownership.
    viewDependencies = objectViews.CreateDependencies(GridObjectViewServices{.timing = timing,
                                                                             .gridView = *gridView,
                                                                             .overlayManager = overlays,
                                                                             .popupManager = popups,
                                                                             .gameState = *world->gameState});
    gridView->Initialize(*signIsland, nullptr, *viewDependencies, objectViews.ViewFactory(), overlays);
    // Drops what the setup logged, so that a test's final check for errors covers only its own
    // steps.
    logs.Clear();
  }
  // Takes the views and the canvas down while the island still exists, then the island, then the
  // static asset collections, so that the next test starts without these templates. Clearing the
  // raw pointers lets a second call pass over the objects already destroyed.
  void DropBuildings() override {
    if (gridObject) host::DestroyNow(*gridObject);
    gridObject = nullptr;
    if (canvasRoot) host::DestroyNow(*canvasRoot);
    canvasRoot = nullptr;
    signIsland.reset();
    GridTileIconAssetCollection::ResetForTesting();
    OverlayAssetCollection::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
  }
  island::ExpansionBlock& LockedBlock() { return *signIsland->Expansions().GetBlock(1, 0); }
  // Gives null when the block has no sign, when the sign has no view, or when the view is of
  // another type, because a dynamic_cast of null is null again. Tests therefore assert on the
  // result before using it.
  ExpansionSignView* SignView() {
    auto* sign = dynamic_cast<island::IGridObject*>(LockedBlock().BuySign());
    return sign != nullptr ? dynamic_cast<ExpansionSignView*>(gridView->GetGridObjectView(sign)) : nullptr;
  }

  std::unique_ptr<buildings::GridTileFactory> signFactory;
  std::unique_ptr<island::Island> signIsland;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  GridTileIconAssetCollection icons;
  OverlayAssetCollection overlayTemplates;
  host::GameObject* canvasRoot = nullptr;
  OverlayManager* overlays = nullptr;
  GridObjectViews objectViews;
  std::unique_ptr<IGridObjectViewDependencies> viewDependencies;
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
};

TEST_F(ExpansionSignViewTest, TheBarShowsWhileUnlockingAndTheReadyIconAndBannerWhileWaitingForTheTap) {
  ASSERT_EQ(LockedBlock().State(), State::CanUnlock);
  ExpansionSignView* view = SignView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Block(), &LockedBlock());
  struct Step {
    const char* name;
    State state;
    bool bar, ready, banner;
  };
  // Reads the block, bar and icons afresh on each call, and the step's name is added to the
  // message of a failed check. Bar, ready icon and banner are compared in every state, so one that
  // lingers from the previous state fails too.
  const auto check = [&](const Step& s) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(LockedBlock().State(), s.state);
    EXPECT_EQ(view->ProgressBar() != nullptr, s.bar);
    EXPECT_EQ(view->IconManager()->IsShowingIcon(T::BuildingReady), s.ready);
    EXPECT_EQ(view->IconManager()->IsShowingIcon(T::OpeningBanner), s.banner);
  };
  check({"for sale", State::CanUnlock, false, false, false});
  // Paid with an empty set of currencies; the test is about the states that follow, not the price.
  ASSERT_TRUE(LockedBlock().StartUnlocking(app::Currencies{}, false));
  check({"unlocking", State::Unlocking, true, false, false});
  // Passes one second more than the block reports, so 60 would become 61. The loop ends as soon as
  // the block leaves Unlocking, and the limit of five rounds turns a block that never gets there
  // into a failed check instead of an endless loop.
  for (int i = 0; i < 5 && LockedBlock().State() == State::Unlocking; ++i) Pass(LockedBlock().UnlockTimeSeconds() + 1);
  check({"waiting for the tap", State::WaitingToFinish, false, true, true});

  // The ready icon's tap unlocks the block; its sign then goes.
  const host::Ref<ExpansionSignView> held(view);
  // The tap is given to the icon directly, without the pointer input. The Ref taken before it is
  // what can still be asked about the view once the view is destroyed.
  dynamic_cast<ButtonGridTileIcon*>(view->IconManager()->GetIcon(T::BuildingReady))->OnClicked();
  EXPECT_EQ(LockedBlock().State(), State::Unlocked);
  EXPECT_FALSE(view->IconManager()->IsShowingIcon(T::BuildingReady));
  // The view is still there right after the tap, as the icon check above reads it; its removal is
  // expected only once this call has run.
  Pass(0);
  EXPECT_FALSE(held) << "the unlocked block's sign went with its view";
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(ExpansionSignViewTest, ASignWhoseBlockIsKnownLaterFollowsItFromThen) {
  // A sign put on the locked block's land by hand knows no block until its island evaluates it.
  const auto& record = static_cast<const app::SpecialGridTileProperties&>(Tile("BuySign"));
  // The sign is owned by this local pointer, not by the island, and is made from an empty node, so
  // it carries no saved state.
  std::unique_ptr<island::GridTile> made =
      signFactory->DeserializeGridTile({}, record, {12, 2}, foundation::BuildingObtainSource::Initial);
  auto* sign = dynamic_cast<buildings::ExpansionSign*>(made.get());
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(made->AddToIsland(*signIsland));
  auto* view = dynamic_cast<ExpansionSignView*>(gridView->GetGridObjectView(sign));
  ASSERT_NE(view, nullptr);
  // The view already exists here, so the block can reach it only through the later evaluation.
  EXPECT_EQ(view->Block(), nullptr);
  sign->EvaluateIsland(*signIsland);
  EXPECT_EQ(view->Block(), &LockedBlock());
  ASSERT_TRUE(LockedBlock().StartUnlocking(app::Currencies{}, false));
  // No frame is run in between: the bar has to appear in answer to the block's change of state.
  EXPECT_NE(view->ProgressBar(), nullptr);
  // The local tile is destroyed when the test ends, before the fixture drops the island, so it has
  // to leave the grid first.
  made->RemoveFromIsland();
}

}  // namespace
}  // namespace fernwake::views
