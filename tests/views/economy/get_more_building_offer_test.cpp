/*
 * Tests the get-more popup when it offers a further copy of a building. A request carrying a
 * building record goes through the popup manager, the popup fills its items with help from the
 * buildings manager in the shared model, and a purchase press is expected to open a build
 * confirmation aimed at the current island's builder. A recording builder and a map of copy counts
 * replace the parts that would place and count buildings. The model holds plain pointers, so it is
 * filled once the managers exist and cleared before they are destroyed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildings/builder/building_builder_request.h"
#include "host/assets/asset_store.h"
#include "host/testing/pointer_actions.h"
#include "island/buildings_manager.h"
#include "island/islands_manager.h"
#include "island/model/island_fixture.h"
#include "island/requests/island_popup_requests.h"
#include "popups/popup_fixture.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/economy/get_more_popup.h"

namespace fernwake::views {
namespace {

using app::GetMorePopupRequest;
using foundation::BuildingObtainSource;
using OpenReason = GetMorePopupRequest::OpenReason;

// The buildings subsystem's builder is both the island's and build mode's; this one places the
// island's special tiles as the kit does and records what build mode was asked to place.
class OfferTestBuilder final : public island::IBuildingBuilder, public island::IBuildModeBuilder {
 public:
  explicit OfferTestBuilder(island::Island& island) : _kit(island) {}
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               bool flipped, island::IGridObject*& tile) override {
    return _kit.TryBuildSpecialGridTile(properties, index, flipped, tile);
  }
  void StartBuilding(const std::shared_ptr<island::BuildingBuilderRequest>& request, foundation::GridIndex,
                     bool) override {
    // Keeps the request without placing anything, so an empty list later proves that build mode
    // was not started.
    started.push_back(request);
  }
  void StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>&, bool) override {}
  void CancelProcess() override {}
  void FinishProcess(std::function<void()>) override {}
  void FlipPreviewBuilding() override {}
  void StoreBuildingInWarehouse() override {}

  std::vector<std::shared_ptr<island::BuildingBuilderRequest>> started;

 private:
  island::testing::KitBuilder _kit;
};

// One map answers for both count interfaces: total and obtained copies are the same number
// whatever the obtain source, and GetBuildingCount stays at zero. A test sets a single entry to
// say how many copies exist.
struct OfferCopyCounts final : island::IIslandBuildingCounts, island::IBuildingWarehouseCounts {
  int32_t GetTotalBuildingCount(std::string_view key) const override { return Count(key); }
  int32_t GetObtainedBuildingCount(std::string_view key, BuildingObtainSource) const override { return Count(key); }
  int32_t GetBuildingCount(std::string_view) const override { return 0; }
  int32_t Count(std::string_view key) const {
    // Looks the key up without inserting it; a building absent from the map counts as zero copies.
    auto it = copies.find(std::string(key));
    return it == copies.end() ? 0 : it->second;
  }
  std::map<std::string, int32_t> copies;
};

// Extends the island balance with levels 1 to 6, so level 5, where the second statue unlocks, lies
// inside the table. The needed xp grows by 100 a level from zero: lvl1 needs 0, lvl5 needs (5 - 1)
// * 100 = 400.
std::string OfferBalance() {
  std::string text = island::testing::IslandBalance();
  for (int i = 1; i <= 6; ++i) {
    const std::string key = "lvl" + std::to_string(i);
    text += key + ".type = level\n" + key + ".xpNeeded = " + std::to_string((i - 1) * 100) + "\n" + key +
            ".reward = [Cash,0]\n";
  }
  // A statue with a second copy at level 5, one without further copies.
  for (const auto& [key, unlocks] : {std::pair{"statue", "[1,5]"}, std::pair{"plainStatue", ""}}) {
    const std::string k = key;
    text += fernwake::testing::DecorationRecordText(k);
    text += k + ".constructionCost = Cash,100\n" + k + ".goldCostAtMax = 30\n" + k + ".constructionInstantGold = 0\n";
    // With no unlock levels the property is left out of the record altogether instead of being
    // written with an empty value.
    if (*unlocks != '\0') text += k + ".unlocks = " + unlocks + "\n";
  }
  return text;
}

// A new game's islands manager with Island01 open, its buildings manager, and the get-more popup in
// a popup scene over the shipped asset collections, whose build confirmation is a stand-in view.
class GetMoreBuildingOfferTest : public island::testing::IslandTest {
 protected:
  // The order matters: Build creates the world whose parts the services refer to, the islands
  // manager needs those services, and the popups are initialized last, when the model already
  // points at both managers.
  void SetUp() override {
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    Build(island::testing::TwoBlockSetup(), {}, OfferBalance());
    // Drops the island that the base fixture built, since the islands manager below creates its
    // own from the same setup.
    island.reset();
    island::IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats, *world->cranes,
                                    *world->requirements, steps, popups, timing, runner, nullptr, nullptr, nullptr, {}, {}};
    // Makes the manager's island use the recording builder; the cast in Builder() depends on this.
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<OfferTestBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup}, services,
                                                       monitor);
    // counts is passed twice because it implements both count interfaces the manager asks for.
    buildings = std::make_unique<island::BuildingsManager>(persistence::StorageDictionary{}, *world->gameState, counts,
                                                           counts, world->parts.properties);
    fx.model.Game = world->gameState.get();
    fx.model.Balance = &world->parts.properties;
    fx.model.Islands = islands.get();
    fx.model.Buildings = buildings.get();
    fx.Initialize({GetMorePopup::Template(),
                   popups::testing::TestPopupTemplate(island::IslandPopupTypes::BuildConfirmPopup)});
    // Discards whatever setup logged, so that log checks see the test's own messages.
    fx.ui.fx.logs.Clear();
  }
  // islands and buildings are declared after fx and are therefore destroyed before it. Clearing
  // the model first keeps the popup scene from holding pointers to managers that are gone.
  void TearDown() override {
    fx.model.Game = nullptr;
    fx.model.Islands = nullptr;
    fx.model.Buildings = nullptr;
  }

  // Queues the request and runs one frame, after which the popup can be found under its type key.
  // The reference cast throws if another kind of popup is registered there.
  GetMorePopup& Open(const std::string& key, OpenReason reason = OpenReason::GetExtraBuilding) {
    request = std::make_shared<GetMorePopupRequest>(std::make_shared<app::BuildingRequestData>(&Record(key)), reason);
    fx.Manager().RequestSinglePopup(request);
    fx.Step();
    auto it = fx.view.CreatedPopups().find(std::string(GetMorePopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return dynamic_cast<GetMorePopup&>(*it->second);
  }
  // Lists the currencies of the visible static bars in the order the view holds them, not in the
  // order of the offers.
  static std::vector<std::string> Bars(const GetMorePopup& popup) {
    std::vector<std::string> bars;
    for (const auto& bar : popup._currencyBarsView->_staticCurrencyBarViews)
      if (bar->gameObject().activeSelf()) bars.push_back(bar->Currency());
    return bars;
  }
  // Needs an open island, as the current island is dereferenced without a check.
  OfferTestBuilder& Builder() const {
    return dynamic_cast<OfferTestBuilder&>(*islands->CurrentIsland()->BuildingBuilder());
  }
  // Returns the first build confirmation among the opened requests, or null when there is none,
  // which lets tests assert its absence too.
  std::shared_ptr<island::BuildConfirmPopupRequest> OpenedConfirmation() {
    for (const auto& opened : fx.Manager().OpenedPopupRequests())
      if (auto confirm = std::dynamic_pointer_cast<island::BuildConfirmPopupRequest>(opened)) return confirm;
    return nullptr;
  }
  // EarnLevels takes a difference, not a target: going from level 1 to level 5 earns 4 levels.
  void ReachLevel(int level) { world->gameState->EarnLevels(level - world->gameState->Level()); }

  popups::testing::PopupFixture fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  persistence::StorageDictionary root;
  // Members are constructed in declaration order, so the properties must stand before the monitor
  // that takes them.
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<island::IslandsManager> islands;
  // Declared before buildings so that it is constructed first and destroyed after the manager that
  // receives it.
  OfferCopyCounts counts;
  std::unique_ptr<island::BuildingsManager> buildings;
  std::shared_ptr<GetMorePopupRequest> request;
};

TEST_F(GetMoreBuildingOfferTest, ABuildingWithAFurtherUnlockLevelAddsALockedOfferShowingThatLevel) {
  struct Case {
    const char* name;
    const char* record;
    int level;
    bool locked;  // a second, locked offer
  };
  // The statue's unlocks are [1,5]. At level 1 the entry 5 is still ahead and gives a locked
  // second item; at level 5 nothing is ahead, so the purchasable offer stands alone.
  const Case cases[] = {
      {"a copy unlocks at level 5", "statue", 1, true},
      {"level 5 reached: no further copy", "statue", 5, false},
      {"no unlock levels", "plainStatue", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReachLevel(c.level);
    GetMorePopup& popup = Open(c.record);
    const std::vector<BuildingItemView*> items = popup.ShownBuildingItems();
    // Has to stop the test on a mismatch, because the items are dereferenced by index below.
    ASSERT_EQ(items.size(), c.locked ? 2u : 1u);
    // Building offers are kept in a list of their own, apart from the currency deals.
    EXPECT_TRUE(popup.ShownItems().empty());
    EXPECT_EQ(Bars(popup), std::vector<std::string>{"Gold"});

    BuildingItemView& offer = *items[0];
    EXPECT_FALSE(offer.IsLocked());
    // The open reason GetExtraBuilding decides this source, which later travels with the build
    // request.
    EXPECT_EQ(offer.ObtainSource(), BuildingObtainSource::GoldPurchaseExtra);
    EXPECT_TRUE(offer._purchaseButton->gameObject().activeSelf());
    EXPECT_FALSE(offer._unlockLevel->activeSelf());
    EXPECT_TRUE(offer._itemNameText->gameObject().activeSelf());
    EXPECT_EQ(offer._itemNameText->text(), Record(c.record).LocalizedName()->Translate());
    // The price is the buildings manager's.
    const app::Currency cost = buildings->GetConstructionCost(Record(c.record));
    EXPECT_EQ(offer._purchaseButtonView->AmountText()->text(), std::to_string(cost.Value()));
    EXPECT_EQ(offer._innerFrameGradient->frameGradientType(), ui::FrameGradientType::Generic);
    if (c.locked) {
      BuildingItemView& locked = *items[1];
      EXPECT_TRUE(locked.IsLocked());
      // A locked item is a notice and not an offer: it has no obtain source, and the unlock level
      // takes the place of button and name.
      EXPECT_EQ(locked.ObtainSource(), BuildingObtainSource::Unknown);
      EXPECT_FALSE(locked._purchaseButton->gameObject().activeSelf());
      EXPECT_FALSE(locked._itemNameText->gameObject().activeSelf());
      EXPECT_TRUE(locked._unlockLevel->activeSelf());
      EXPECT_EQ(locked._unlockLevelText->text(), "5");
      EXPECT_EQ(locked._innerFrameGradient->frameGradientType(), ui::FrameGradientType::PolaroidLevelLocked);
    }
    // Closing must empty the list and hide the bars, or the next case would find this one's items
    // under the same popup key.
    popup.ClosePopup(true);
    fx.Step();
    EXPECT_TRUE(popup.ShownBuildingItems().empty());
    EXPECT_TRUE(Bars(popup).empty());
  }
}

TEST_F(GetMoreBuildingOfferTest, BuyingOpensTheBuildConfirmationForTheIslandsBuilderAsAllPopupsClose) {
  // One statue already stands, so the popup is asked for a copy beyond the first. The price is
  // read from the manager and asserted to be in gold before the press.
  counts.copies["statue"] = 1;
  GetMorePopup& popup = Open("statue");
  ASSERT_FALSE(popup.ShownBuildingItems().empty());
  BuildingItemView& offer = *popup.ShownBuildingItems().front();
  const app::Currency cost = buildings->GetConstructionCost(Record("statue"));
  ASSERT_EQ(cost.Name(), "Gold");
  host::Click(offer._purchaseButton->gameObject());
  // Ten frames of 0.1 s give the popups one second to close and the confirmation time to open.
  fx.Step(10);

  EXPECT_FALSE(popup.IsOpen());
  const auto confirm = OpenedConfirmation();
  ASSERT_NE(confirm, nullptr);
  // The builder has two interface bases, which can lie at different addresses; the cast picks the
  // one that the confirmation holds.
  EXPECT_EQ(confirm->BuildingBuilder(), static_cast<island::IBuildModeBuilder*>(&Builder()));
  EXPECT_TRUE(confirm->MoveCameraToTarget());
  const auto* shop = dynamic_cast<const fernwake::buildings::ShopBuildingBuilderRequest*>(confirm->BuildingBuilderRequest().get());
  ASSERT_NE(shop, nullptr);
  // Compares addresses: the request must refer to the balance's own record and not to an equal
  // copy.
  EXPECT_EQ(&shop->BuildingProperties(), &Record("statue"));
  EXPECT_EQ(shop->Price().Name(), cost.Name());
  EXPECT_EQ(shop->Price().Value(), cost.Value());
  EXPECT_EQ(shop->DurationSeconds(), Record("statue").ConstructionDurationSeconds());
  EXPECT_EQ(shop->ObtainSource(), BuildingObtainSource::GoldPurchaseExtra);
  // Nothing is spent here: the builder buys when the building is placed.
  EXPECT_TRUE(Builder().started.empty());
}

// The offer is still listed with no island open; the press is what needs an island's builder. It
// must then leave the popup open and request no confirmation.
TEST_F(GetMoreBuildingOfferTest, WithoutAParkIslandOpenTheOfferBuysNothing) {
  islands->CloseCurrentIsland();
  ASSERT_EQ(islands->CurrentIsland(), nullptr);
  GetMorePopup& popup = Open("statue");
  ASSERT_FALSE(popup.ShownBuildingItems().empty());
  // Calls the handler directly, so the result does not depend on pointer events reaching the
  // button.
  popup.ShownBuildingItems().front()->OnPurchasePressed();
  fx.Step(10);
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_EQ(OpenedConfirmation(), nullptr);
}

TEST_F(GetMoreBuildingOfferTest, MissingPiecesAreLoggedAndOfferNothing) {
  struct Case {
    const char* name;
    std::shared_ptr<const app::IGetMoreData> data;
    OpenReason reason;
    bool withBuildingsManager;
    size_t items;
    const char* error;
  };
  // plainStatue has no unlock levels, so no locked item can add to the expected counts.
  const auto statue = std::make_shared<app::BuildingRequestData>(&Record("plainStatue"));
  // The first case differs from the others: the item is still shown, with an unknown source,
  // beside the logged error. Without a record or a buildings manager no item appears at all.
  const Case cases[] = {
      {"another reason: unknown obtain source", statue, OpenReason::NotEnoughCards, true, 1,
       "No BuildingObtainSource has been specified for the OpenReason of the GetMorePopup"},
      {"no record", std::make_shared<app::BuildingRequestData>(nullptr), OpenReason::GetExtraBuilding, true, 0,
       "IGetMoreData not supported!"},
      {"no buildings manager in the game", statue, OpenReason::GetExtraBuilding, false, 0,
       "[GetMorePopup] Building offers are not available in this build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for every case, so the missing manager of one case cannot carry over into another.
    fx.model.Buildings = c.withBuildingsManager ? buildings.get() : nullptr;
    // Without this, an error logged by an earlier case could satisfy the check of a later one.
    fx.ui.fx.logs.Clear();
    fx.Manager().RequestSinglePopup(std::make_shared<GetMorePopupRequest>(c.data, c.reason));
    fx.Step();
    auto& popup = dynamic_cast<GetMorePopup&>(*fx.view.CreatedPopups().at(std::string(GetMorePopup::Type.Key())));
    // The popup opens even when it has nothing to offer; the failure shows as an empty list and a
    // log entry.
    ASSERT_TRUE(popup.IsOpen());
    ASSERT_EQ(popup.ShownBuildingItems().size(), c.items);
    if (c.items > 0) {
      EXPECT_EQ(popup.ShownBuildingItems()[0]->ObtainSource(), BuildingObtainSource::Unknown);
    }
    EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Error, c.error));
    popup.ClosePopup(true);
    fx.Step();
  }
}

}  // namespace
}  // namespace fernwake::views
