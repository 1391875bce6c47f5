// The entrance, its extension and its plaza tiles in their views, over the real tiles of the
// shipped records on a small island: styles, the entrance's button row, the unlock-level balloon
// and the balloons of the festival terrain, the gift shop and the visitor center.
#include "views/buildings/zoo_entrance_building_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "host/ui/canvas.h"
#include "island/base_island.h"
#include "support/shipped_park_world.h"
#include "buildings/entrance_plaza_island.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_kinds.h"
#include "../hud/live_event_doubles.h"
#include "shipped_building_art.h"

namespace fernwake::views {
namespace {

using foundation::ZooEntranceStyleType;
using T = GridTileIconType;

using EntranceViewsIsland = buildings::testing::EntrancePlazaIsland;

// Gives the gift shop's answers from plain fields that a test sets directly. Writing a field
// notifies nobody, so a test raises StateChangedEvent afterwards. CanStartRound is derived from
// state rather than kept as its own field, so a script cannot claim a startable round outside
// PreStart.
class ScriptedGiftShop final : public buildings::IGiftShopManager {
 public:
  int32_t UnlockLevel() const override { return 1; }
  bool IsEnabled() const override { return enabled; }
  bool CanStartRound() const override { return state == buildings::GiftShopState::PreStart; }
  bool CanAffordRound() const override { return affordable; }
  bool CanWatchAd() const override { return video; }
  buildings::GiftShopState State() const override { return state; }
  bool enabled = true, affordable = false, video = false;
  buildings::GiftShopState state = buildings::GiftShopState::PreStart;
};

// A quest manager with no active quest whose only variable answer is the limit flag. Changing
// reached is silent; the test raises ActiveVisitorQuestChangedEvent to make a view look again.
class OneQuestLimit final : public island::IVisitorQuestManager {
 public:
  int32_t UnlockLevel() const override { return 1; }
  bool HasReachedQuestLimit() const override { return reached; }
  const island::IVisitorQuest* ActiveVisitorQuest() const override { return nullptr; }
  bool reached = false;
};

// Each test calls ShowIsland before it adds tiles, so the views come into being as the tiles join
// the island. EvaluateAll follows where tiles must learn of one another, since an extension or a
// plaza knows its entrance only after evaluating the island. The canvases, the overlay manager and
// the asset collections are ready before the test body runs.
class EntranceViewsTest : public ::testing::Test, protected fernwake::testing::ShippedParkWorld {
 protected:
  EntranceViewsTest() {
    collections = testing::LoadShippedBuildingArt(store, templates);
    // The call is static, so what it resets is shared by all grid views in the process and could
    // otherwise carry over from an earlier test.
    IsometricGridView::ResetTilesHiddenForTesting();
    // Each icon type is paired with the kind of template built for it. The tests cast the icons
    // they get back, so the kinds matter: ZooEntranceProfit has to be a ButtonGridTileIcon, and
    // the partial one a ZooEntranceCollectPartialGridTileIcon.
    for (auto [type, kind] : {std::pair{T::UnlockAtLevelBalloon, "UnlockAtLevelOverlay"},
                              std::pair{T::EventsScheduled, "ButtonGridTileIcon"}, std::pair{T::EventsActive, "ButtonGridTileIcon"},
                              std::pair{T::GiftShopCanPurchaseGift, "ButtonGridTileIcon"},
                              std::pair{T::GiftShopNotEnoughTickets, "ButtonGridTileIcon"},
                              std::pair{T::VideoOfferAvailable, "ButtonGridTileIcon"},
                              std::pair{T::VisitorQuestPending, "VisitorQuestPendingGridTileIcon"},
                              std::pair{T::ZooEntranceProfit, "ButtonGridTileIcon"},
                              std::pair{T::ZooEntranceProfitPartial, "ZooEntranceCollectPartialGridTileIcon"}}) {
      // The template is named after its enum value, so every type in the list gets a distinct name
      // without a second table to maintain.
      icons.Assets().emplace_back(
          type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), 5, nullptr));
    }
    icons.Initialize();
    overlayTemplates.Assets().emplace_back(
        OverlayType::EntranceButtons, overlay_templates::MakeOverlayTemplate("ZooEntranceButtonsOverlay", "Buttons", nullptr));
    overlayTemplates.Initialize();
    canvasRoot.Add<host::Canvas>();
    host::RectTransform::Ensure(canvas);
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, &canvas.Add<OverlayLinkSorter>()});
    // The factory member was handed park.dependencies before this body ran, so the tests count on
    // it seeing the pointers filled in here, and the ones a test swaps later.
    park.dependencies.FeatureFlagProperties = &park.properties.FeatureFlagProperties();
    park.dependencies.AllEventsProperties = &park.properties.AllEventsProperties();
    park.dependencies.GiftShopManager = &giftShop;
  }
  // Teardown runs from the users to what they use. The views go while the tiles they are bound to
  // still exist, then the tiles leave the island before they are freed, then the canvas goes, and
  // the static asset collections are reset last so the next test starts with its own.
  ~EntranceViewsTest() override {
    // A test that destroys the grid itself has to set gridObject to null, or it would be destroyed
    // a second time here. The same holds for viewParent below.
    if (gridObject) host::DestroyNow(*gridObject);
    if (viewParent) host::DestroyNow(*viewParent);
    for (auto& tile : tiles) tile->RemoveFromIsland();
    tiles.clear();
    host::DestroyNow(canvasRoot);
    GridTileIconAssetCollection::ResetForTesting();
    OverlayAssetCollection::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
  }
  // The grid view of the island, with the island input and every tile's view from now on.
  void ShowIsland(economy::IEventRoster* roster = nullptr, island::IVisitorQuestManager* quests = nullptr) {
    // May be called again within a test, but the old grid object has to be destroyed first: this
    // line and the assignment of deps replace the objects the old views were created with. A null
    // roster or quest manager stands for a game without that service.
    objectViews = std::make_unique<GridObjectViews>(GridObjectViews::GameServices{nullptr, &giftShop, roster});
    gridObject = &host::GameObject::Create("IsometricGrid");
    input = &gridObject->Add<island::IslandInput>();
    gridView = &gridObject->Add<IslandIsometricGridView>();
    deps = objectViews->CreateDependencies(GridObjectViewServices{.timing = park.timing,
                                                                   .gridView = *gridView,
                                                                   .overlayManager = overlays,
                                                                   .visitorQuestManager = quests,
                                                                   .popupManager = park.popups,
                                                                   .gameState = park.gameState});
    // Comes last because it takes everything made above: the input, the dependencies, the view
    // factory and the overlay manager.
    gridView->Initialize(island, input, *deps, objectViews->ViewFactory(), overlays);
  }
  // Builds the tile from its shipped record with empty saved state and puts it on the island. A
  // refused placement fails the test and prints the key with the logged errors, but does not stop
  // it. The returned reference stays good while more tiles are added, because the vector holds
  // pointers and growing it moves only those.
  island::GridTile& Add(const std::string& key, foundation::GridIndex at) {
    tiles.push_back(factory.DeserializeGridTile({}, Record(key), at, foundation::BuildingObtainSource::Initial));
    island::GridTile& tile = *tiles.back();
    EXPECT_TRUE(tile.AddToIsland(island)) << key << ::testing::PrintToString(logs.Texts(host::LogLevel::Error));
    return tile;
  }
  // Runs after all the tiles of a scene are placed, so the order in which they were added does not
  // decide which neighbours they find.
  void EvaluateAll() {
    for (auto& tile : tiles) tile->EvaluateIsland(island);
  }
  // Dereferences the lookup without a check, so the key must be one of the shipped building
  // records.
  const app::GridTileProperties& Record(const std::string& key) const {
    return *park.properties.BuildingPropertiesList().GetGridTileProperties(key);
  }
  // The cast gives null both for a tile without a view and for a view of another class, so the
  // same exception covers both. Throwing ends the test with a message that names the tile, where a
  // null reference would crash the whole run.
  template <class V>
  V& ViewOf(const island::GridTile& tile) {
    auto* view = dynamic_cast<V*>(gridView->GetGridObjectView(&tile));
    if (view == nullptr) throw std::logic_error("no view of " + tile.BaseKey());
    return *view;
  }
  // Compares art by sprite name. A renderer without a sprite reads as "none", so a missing sprite
  // shows up as a plain mismatch in the expectation.
  static std::string SpriteOf(const GridTileView& view) {
    const host::Sprite* sprite = view.Group()->SpriteRenderer()->sprite.get();
    return sprite != nullptr ? sprite->name : "none";
  }
  // The cast is unchecked and takes the first tile, so a test that uses this must add
  // "zooEntrance" before any other tile.
  buildings::ZooEntranceBuilding& Entrance() { return static_cast<buildings::ZooEntranceBuilding&>(*tiles.front()); }
  // The 750 XP are enough to pass the festival grounds' unlock level; the level-lock test shows
  // this by checking the balloon on both sides of this call. Popups are closed at once so that
  // none raised by the level gain stays open during the checks.
  void ReachLevel6() {
    park.gameState.EarnCurrencies(app::Currency("XP", 750), foundation::CurrenciesEarnedReason::CheatMenu);
    park.popups.CloseAllPopups(true);
  }

  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  GridTileIconAssetCollection icons;
  OverlayAssetCollection overlayTemplates;
  // Declared before canvas, whose initializer uses it as the parent. Destroying this root
  // therefore takes the overlay canvas and all that hangs below it.
  host::GameObject& canvasRoot = host::GameObject::Create("Canvas");
  host::GameObject& canvas = host::GameObject::Create("OverlayCanvas", &canvasRoot);
  OverlayManager* overlays = nullptr;
  ScriptedGiftShop giftShop;
  buildings::GridTileFactory factory{park.dependencies};
  // Declared before tiles, so even without the explicit cleanup the tiles would be freed before
  // the island they stand on.
  EntranceViewsIsland island;
  std::vector<std::unique_ptr<island::GridTile>> tiles;
  std::unique_ptr<GridObjectViews> objectViews;
  // Created by objectViews and declared after it, so it is destroyed first.
  std::unique_ptr<IGridObjectViewDependencies> deps;
  // Null whenever no grid is shown; the destructor relies on that.
  host::GameObject* gridObject = nullptr;
  // Parent for views a test makes by hand, outside the grid view. Null when there are none.
  host::GameObject* viewParent = nullptr;
  island::IslandInput* input = nullptr;
  IslandIsometricGridView* gridView = nullptr;
};

TEST_F(EntranceViewsTest, TheEntranceItsExtensionAndThePlazaFollowTheStyle) {
  ShowIsland();
  Add("zooEntrance", {7, 5});
  island::GridTile& extension = Add("zooEntranceExtension", {7, 9});
  island::GridTile& plaza = Add("entrancePlaza", {13, 13});
  // This is where the extension and the plaza learn of the entrance. Without it the style changes
  // below would not reach them.
  EvaluateAll();
  auto& entranceView = ViewOf<ZooEntranceBuildingView>(Entrance());
  EXPECT_FALSE(entranceView.parts.fountainAnimatedSprite->gameObject().activeSelf()) << "no style told yet";

  // Only the entrance is told of the style. The extension's and the plaza's views have to pick it
  // up from the entrance their tiles found during evaluation.
  Entrance().ChangeStyle(ZooEntranceStyleType::Jungle);
  EXPECT_EQ(SpriteOf(entranceView), "ZooEntranceJungle");
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntranceExtensionBuildingView>(extension)), "ZooEntranceJungleExpansion");
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntrancePlazaBuildingView>(plaza)), "ZooEntranceJungleTree");
  foundation::AnimatedSprite& fountain = *entranceView.parts.fountainAnimatedSprite;
  EXPECT_TRUE(fountain.gameObject().activeSelf());
  EXPECT_TRUE(entranceView.parts.animatedSprite->gameObject().activeSelf());

  // A style the collection has no art for: the animations go, the sprite stays.
  ui::ZooEntranceSpriteAssetCollection::RemoveAsset(ZooEntranceStyleType::Arctic);
  // The Arctic art was just removed, so the lookup for this style finds nothing. The fountain is
  // switched off, while the building keeps its Jungle sprite instead of going blank, and no error
  // is logged.
  Entrance().ChangeStyle(ZooEntranceStyleType::Arctic);
  EXPECT_FALSE(fountain.gameObject().activeSelf());
  EXPECT_EQ(SpriteOf(entranceView), "ZooEntranceJungle");
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

// The entrance is collected only through its icons: none without stacks, the partial icon (filling
// with the stacks) from the first stack, the full button once the timer is full; both collect.
TEST_F(EntranceViewsTest, TheEntranceShowsItsPartialThenItsFullCollectIcon) {
  ShowIsland();
  Add("zooEntrance", {7, 5});
  EvaluateAll();
  GridTileIconManager& icons = *ViewOf<ZooEntranceBuildingView>(Entrance()).IconManager();
  buildings::ZooEntranceProfitBuildingModule& profit = Entrance().ProfitModule();
  const int64_t maximum = profit.ProfitMaxStacks();
  // Two stacks have to be short of full for the partial checks below to make sense. With a maximum
  // of 2, the second generated stack would already bring the full button.
  ASSERT_GT(maximum, 2);
  // Reads as {partial, full}. Comparing both at once also catches the two icons being shown
  // together.
  const auto shown = [&icons] {
    return std::pair{icons.IsShowingIcon(T::ZooEntranceProfitPartial), icons.IsShowingIcon(T::ZooEntranceProfit)};
  };
  EXPECT_EQ(shown(), std::pair(false, false));

  profit.ForceGenerateProfit();
  EXPECT_EQ(shown(), std::pair(true, false));
  auto* partial = dynamic_cast<ZooEntranceCollectPartialGridTileIcon*>(icons.GetIcon(T::ZooEntranceProfitPartial));
  ASSERT_NE(partial, nullptr);
  profit.ForceGenerateProfit();
  // The same pointer means the icon was updated in place and not taken down and made anew for each
  // stack.
  EXPECT_EQ(icons.GetIcon(T::ZooEntranceProfitPartial), partial) << "the partial icon stays while it fills";
  // Each forced generation adds one stack, so the fill is stacks over maximum. With a maximum of
  // 8, two stacks would give 2 / 8 = 0.25.
  EXPECT_FLOAT_EQ(partial->profitFillImage->fillAmount(), 2.0f / static_cast<float>(maximum));

  while (!profit.IsFull()) profit.ForceGenerateProfit();
  EXPECT_EQ(shown(), std::pair(false, true));
  // Taken just before the click, because the amount a full entrance pays comes from the shipped
  // records; the test asks only that the balance grows.
  const int64_t before = park.gameState.Balance().GetValue(profit.MainProfitCurrencyType());
  auto* full = dynamic_cast<ButtonGridTileIcon*>(icons.GetIcon(T::ZooEntranceProfit));
  ASSERT_NE(full, nullptr);
  full->OnClicked();
  EXPECT_EQ(profit.ProfitStackAmount(), 0);
  EXPECT_GT(park.gameState.Balance().GetValue(profit.MainProfitCurrencyType()), before);
  EXPECT_EQ(shown(), std::pair(false, false));

  profit.ForceGenerateProfit();
  // The partial icon is fetched as a plain ButtonGridTileIcon here, since clicking is all that is
  // needed. The cast succeeds only because the partial class derives from the button one.
  auto* again = dynamic_cast<ButtonGridTileIcon*>(icons.GetIcon(T::ZooEntranceProfitPartial));
  ASSERT_NE(again, nullptr);
  again->OnClicked();
  EXPECT_EQ(profit.ProfitStackAmount(), 0);
  EXPECT_EQ(shown(), std::pair(false, false));
  // The collections' plings have no art collection in this fixture.
  for (const std::string& error : logs.Texts(host::LogLevel::Error)) {
    // rfind with position 0 tests for a prefix: it returns 0 when the error starts with the tag
    // and npos otherwise. Any error from another source fails the test.
    EXPECT_EQ(error.rfind("[PlingAssetCollection]", 0), 0u) << error;
  }
}

// The island evaluates its tiles after their views exist: a plaza or extension view made before
// its tile knows the entrance takes the style once the entrance appears; one made after takes it
// at once.
TEST_F(EntranceViewsTest, APlazaMadeBeforeOrAfterItsEntranceIsKnownTakesItsStyle) {
  ShowIsland();
  Add("zooEntrance", {7, 5});
  // The style is set before the plaza and the extension exist, so no later change event can
  // deliver it. They can get it only by asking the entrance once they know it.
  Entrance().ChangeStyle(ZooEntranceStyleType::African);
  island::GridTile& early = Add("entrancePlaza", {13, 13});
  island::GridTile& extension = Add("zooEntranceExtension", {7, 9});
  // Until its tile has evaluated the island, the plaza view shows the building's own default
  // sprite.
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntrancePlazaBuildingView>(early)), "Building_entrancePlaza") << "no entrance known yet";
  EvaluateAll();
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntrancePlazaBuildingView>(early)), "ZooEntranceAfricanTree");
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntranceExtensionBuildingView>(extension)), "ZooEntranceAfricanExpansion");

  // Made after: a view bound to a tile that already knows the entrance.
  auto later = factory.DeserializeGridTile({}, Record("entrancePlaza"), {16, 13}, foundation::BuildingObtainSource::Initial);
  // This tile is evaluated but never added to the island, so the grid view makes no view for it.
  // That leaves the test free to create one after the entrance is known, the reverse of the order
  // above.
  later->EvaluateIsland(island);
  viewParent = &host::GameObject::Create("Views");
  auto* view = dynamic_cast<ZooEntrancePlazaBuildingView*>(objectViews->Factory().InstantiateBuildingView(*later, *viewParent));
  ASSERT_NE(view, nullptr);
  // Binding happens here, and the next line expects the style already: no event and no further
  // evaluation comes between.
  view->Initialize(*later, *deps);
  EXPECT_EQ(SpriteOf(*view), "ZooEntranceAfricanTree");
  // Shows that the late view did more than read the style once. It also follows changes, just as
  // the early one does.
  Entrance().ChangeStyle(ZooEntranceStyleType::SeaLife);
  EXPECT_EQ(SpriteOf(*view), "ZooEntranceSeaLifeTree");
  EXPECT_EQ(SpriteOf(ViewOf<ZooEntrancePlazaBuildingView>(early)), "ZooEntranceSeaLifeTree");
  // The view has to go before the end of the test, where the local tile it is bound to is freed.
  // Left to the fixture's destructor, it would outlive its tile.
  host::DestroyNow(*viewParent);
  viewParent = nullptr;
}

TEST_F(EntranceViewsTest, TheButtonRowOpensOnATapOfTheGateAndClosesOnAClickElsewhere) {
  ShowIsland();
  Add("zooEntrance", {7, 5});
  island::GridTile& extension = Add("zooEntranceExtension", {7, 9});
  EvaluateAll();
  auto& view = ViewOf<ZooEntranceBuildingView>(Entrance());
  // Records every visibility event in order, so the test can tell a repeated notification from a
  // single one.
  std::vector<bool> told;
  view.ZooEntranceButtonsOverlayVisibilityChangedEvent.Subscribe([&](bool shown) { told.push_back(shown); });
  // A point over each: the entrance, the extension and open ground.
  const auto pointOver = [&](const island::IGridObject* wanted) {
    for (int u = 0; u < 20; ++u)
      for (int v = 0; v < 20; ++v) {
        const host::Vector3 at = gridView->GridPointToWorldPosition(foundation::GridPoint(u + 0.5f, v + 0.5f));
        GridObjectView* under = gridView->FindGridObjectViewFromWorldSpace(at);
        if ((under != nullptr ? under->GridObject() : nullptr) == wanted) return at;
      }
    ADD_FAILURE() << "no point over the object";
    return host::Vector3{};
  };
  host::PointerData click;
  // Raises the input's click event directly with a world position, so no camera or raycast takes
  // part. The same PointerData is reused, with only its position changed.
  const auto clickAt = [&](host::Vector3 at) {
    click.pointerCurrentRaycast.worldPosition = at;
    input->PointerClickEvent.Raise(click);
  };

  // The press reaches the entrance before the click event does, so the click that follows falls on
  // a gate whose row is already open.
  Entrance().OnPressed();
  ASSERT_NE(view.ButtonsOverlay(), nullptr);
  EXPECT_NE(dynamic_cast<ZooEntranceButtonsOverlay*>(view.ButtonsOverlay()), nullptr);
  clickAt(pointOver(&Entrance()));
  EXPECT_NE(view.ButtonsOverlay(), nullptr) << "the click that opened the row does not close it";
  clickAt(pointOver(&extension));
  EXPECT_NE(view.ButtonsOverlay(), nullptr) << "the extension is part of the gate";
  clickAt(pointOver(nullptr));
  EXPECT_EQ(view.ButtonsOverlay(), nullptr);
  // One opening and one closing. The two clicks on the gate and its extension in between must have
  // raised nothing.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  clickAt(pointOver(nullptr));
  EXPECT_EQ(told.size(), 2u) << "hiding what is hidden tells nothing";
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

// The texts the overlay canvas shows (active, non-empty), each with whether it reads markup.
std::vector<std::pair<std::string, bool>> OverlayCanvasTexts(const host::GameObject& canvas) {
  std::vector<std::pair<std::string, bool>> shown;
  // Walks the whole canvas rather than one plate, so a leftover or duplicate text from any overlay
  // would show up in the comparison.
  for (const ui::VRNText* text : canvas.GetAllInChildren<ui::VRNText>())
    if (!text->text().empty()) shown.emplace_back(text->text(), text->supportRichText());
  return shown;
}

TEST_F(EntranceViewsTest, TheNamePlateShowsTheParkNameAsTypedOnceThereIsOne) {
  using Shown = std::vector<std::pair<std::string, bool>>;
  ShowIsland();
  Add("zooEntrance", {7, 5});
  EvaluateAll();
  auto& view = ViewOf<ZooEntranceBuildingView>(Entrance());
  EXPECT_EQ(view.NamePlate(), nullptr) << "a park without a name has no plate";
  EXPECT_EQ(OverlayCanvasTexts(canvas), Shown{});

  // What the player typed, markup and all, as plain letters, from the next frame; a new name
  // replaces it on the same plate.
  Entrance().SetName("Fern <b>Hollow</b>");
  // The plate follows the name on the next frame, so the test has to step before it looks.
  fx.Step();
  ASSERT_NE(view.NamePlate(), nullptr);
  EXPECT_EQ(OverlayCanvasTexts(canvas), (Shown{{"Fern <b>Hollow</b>", false}}));
  EXPECT_FALSE(view.NamePlate()->parts.title->raycastTarget) << "taps on the gate reach the entrance";
  TitleOverlay* plate = view.NamePlate();
  Entrance().SetName("Dino Days");
  fx.Step();
  // The same pointer shows that renaming changes the text and does not create a second plate.
  EXPECT_EQ(view.NamePlate(), plate);
  EXPECT_EQ(OverlayCanvasTexts(canvas), (Shown{{"Dino Days", false}}));
  EXPECT_EQ(canvas.GetAllInChildren<TitleOverlay>().size(), 1u);

  // The plate goes with the entrance's view.
  host::DestroyNow(*gridObject);
  // The fixture's destructor would otherwise destroy the grid object again.
  gridObject = nullptr;
  fx.Step(2);
  // The plate hangs under the overlay canvas and not under the grid object, so destroying the grid
  // does not remove it through the hierarchy. An empty result shows that the entrance's view took
  // it down.
  EXPECT_EQ(canvas.GetAllInChildren<TitleOverlay>(true).size(), 0u);
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(EntranceViewsTest, ALevelLockedPlazaTileShowsItsUnlockLevelUntilReached) {
  ShowIsland();
  island::GridTile& terrain = Add("festivalGrounds", {17, 17});
  auto& view = ViewOf<FestivalTerrainBuildingView>(terrain);
  EXPECT_TRUE(view.IconManager()->IsShowingIcon(T::UnlockAtLevelBalloon));
  EXPECT_EQ(view.State(), FestivalTerrainState::Default) << "without an event roster";
  // No evaluation follows, so the balloon has to disappear through the level gain alone.
  ReachLevel6();
  EXPECT_FALSE(view.IconManager()->IsShowingIcon(T::UnlockAtLevelBalloon));
  island::GridTile& plain = Add("entrancePlaza", {13, 13});
  EXPECT_FALSE(ViewOf<ZooEntrancePlazaBuildingView>(plain).IconManager()->IsShowingIcon(T::UnlockAtLevelBalloon));
}

TEST_F(EntranceViewsTest, TheFestivalTerrainShowsActiveAndScheduledEventsButNotExcludedOnes) {
  using EventType = foundation::EventType;
  using S = economy::EventOrganizerState;
  // One terrain setup: the organizers to put on the roster, and the state and balloons they should
  // lead to.
  struct Case {
    const char* name;
    bool unlocked;
    std::vector<std::tuple<EventType, S, double>> organizers;  // type, state, seconds to start
    FestivalTerrainState state;
    bool scheduledBalloon, activeBalloon;
  };
  // In seconds, 24 * 3600 = 86400. An event at 400 days is thus 34,560,000 seconds away, which the
  // terrain treats as too far off to announce.
  const double day = 24 * 3600;
  const Case cases[] = {
      {"nothing", true, {}, FestivalTerrainState::Default, false, false},
      {"an active content pack is left out", true, {{EventType::ContentPack, S::Active, 0}}, FestivalTerrainState::Default,
       false, false},
      {"an active milestone event", true, {{EventType::ZovUzid, S::Active, 0}}, FestivalTerrainState::ActiveEvents, false,
       true},
      {"a milestone event starting tomorrow", true, {{EventType::ZovUzid, S::PreStart, day}},
       FestivalTerrainState::ScheduledEvents, true, false},
      {"one starting beyond the calendar", true, {{EventType::ZovUzid, S::PreStart, 400 * day}},
       FestivalTerrainState::Default, false, false},
      {"a sale starting tomorrow is left out", true, {{EventType::SingleIAPSale, S::PreStart, day}},
       FestivalTerrainState::Default, false, false},
      {"still locked", false, {{EventType::ZovUzid, S::Active, 0}}, FestivalTerrainState::Default, false, false},
  };
  // Done once for all cases, so that the level is not what holds the terrain back in any of them.
  ReachLevel6();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeRoster roster(park.runner);
    if (gridObject) host::DestroyNow(*gridObject);
    for (auto& tile : tiles) tile->RemoveFromIsland();
    tiles.clear();
    ShowIsland(&roster);
    // A locked terrain: a level the player has not reached.
    app::AllEventsProperties* events = c.unlocked ? &const_cast<app::AllEventsProperties&>(park.properties.AllEventsProperties()) : nullptr;
    // A null pointer here is what keeps the terrain locked in the last case. It is set before the
    // tile is created, so the tile meets it from the start.
    park.dependencies.AllEventsProperties = events;
    island::GridTile& terrain = Add("festivalGrounds", {17, 17});
    auto& view = ViewOf<FestivalTerrainBuildingView>(terrain);
    // The events arrive after the view exists, so the view has to react to the roster changing and
    // cannot pass by reading it once at creation.
    for (const auto& [type, state, seconds] : c.organizers) roster.Add("event", type, state, seconds);
    EXPECT_EQ(view.State(), c.state);
    EXPECT_EQ(view.IconManager()->IsShowingIcon(T::EventsScheduled), c.scheduledBalloon);
    EXPECT_EQ(view.IconManager()->IsShowingIcon(T::EventsActive), c.activeBalloon);
    // The roster is local to this iteration and the views were made with it, so the grid goes
    // before the roster does.
    host::DestroyNow(*gridObject);
    gridObject = nullptr;
  }
  // The last case leaves the pointer null; this puts back what the constructor set.
  park.dependencies.AllEventsProperties = &park.properties.AllEventsProperties();
}

TEST_F(EntranceViewsTest, TheGiftShopBalloonFollowsItsStateAffordabilityAndVideo) {
  using G = buildings::GiftShopState;
  struct Case {
    const char* name;
    bool enabled, affordable, video;
    G state;
    std::vector<T> shown;
  };
  // The rows show what wins over what. A disabled shop shows nothing even with a round to afford
  // and a video. ShowReward hides the balloon whatever the other flags say. ChooseGift and
  // GiftChosen keep the purchase balloon without tickets, and only in PreStart do the tickets, and
  // after them the video, decide.
  const Case cases[] = {
      {"a round to afford", true, true, false, G::PreStart, {T::GiftShopCanPurchaseGift}},
      {"choosing a gift", true, false, false, G::ChooseGift, {T::GiftShopCanPurchaseGift}},
      {"a gift chosen", true, false, false, G::GiftChosen, {T::GiftShopCanPurchaseGift}},
      {"showing the reward", true, true, true, G::ShowReward, {}},
      {"no tickets but a video", true, false, true, G::PreStart, {T::VideoOfferAvailable}},
      {"no tickets", true, false, false, G::PreStart, {T::GiftShopNotEnoughTickets}},
      {"not enabled", false, true, true, G::PreStart, {}},
  };
  ShowIsland();
  island::GridTile& shop = Add("giftShop", {15, 12});
  auto& view = ViewOf<GiftShopBuildingView>(shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four fields are set before the event is raised, so the view never sees a mix of two
    // cases. The same view serves every case, so each one also checks that the previous balloon
    // was taken down.
    giftShop.enabled = c.enabled, giftShop.affordable = c.affordable, giftShop.video = c.video, giftShop.state = c.state;
    giftShop.StateChangedEvent.Raise();
    // Collected in the fixed order of the loop and compared whole, so an extra balloon fails as
    // surely as a missing one.
    std::vector<T> shown;
    for (T type : {T::GiftShopCanPurchaseGift, T::GiftShopNotEnoughTickets, T::VideoOfferAvailable})
      if (view.IconManager()->IsShowingIcon(type)) shown.push_back(type);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(EntranceViewsTest, TheVisitorCenterShowsItsQuestBalloonUntilTheDailyLimitAndNothingWithoutQuests) {
  ShowIsland();
  // ShowIsland was called without a quest manager, so this view has nobody to ask and must stay
  // without a balloon.
  island::GridTile& bare = Add("visitorCenter", {15, 15});
  EXPECT_FALSE(ViewOf<VisitorCenterBuildingView>(bare).IconManager()->IsShowingIcon(T::VisitorQuestPending));
  // Services are handed over when the grid is shown, so testing with quests takes a second grid,
  // and the first has to go before it. The bare tile stays on the island, which is why the next
  // center stands on another spot.
  host::DestroyNow(*gridObject);
  gridObject = nullptr;

  OneQuestLimit quests;
  ShowIsland(nullptr, &quests);
  island::GridTile& center = Add("visitorCenter", {15, 11});
  auto& view = ViewOf<VisitorCenterBuildingView>(center);
  EXPECT_TRUE(view.IconManager()->IsShowingIcon(T::VisitorQuestPending));
  quests.reached = true;
  // Setting the flag alone changes nothing on screen; the event makes the view ask for the limit
  // again.
  quests.ActiveVisitorQuestChangedEvent.Raise();
  EXPECT_FALSE(view.IconManager()->IsShowingIcon(T::VisitorQuestPending));
}

}  // namespace
}  // namespace fernwake::views
