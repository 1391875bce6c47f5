/*
 * Tests the HUD buttons that depend on an open island: warehouse, roads, zoo entrance and shop.
 * The fixture runs a real islands manager over a small test world and binds the warehouse button
 * to it, while the warehouse itself is a double whose flags and events the tests drive by hand.
 * The path under test runs from an event or a tap, through the button, to a request in the popup
 * queue, and the tests look at that queue rather than at popup views. Buttons follow objects owned
 * by the manager's island, so they are destroyed before the manager.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/testing/pointer_actions.h"
#include "app/popups/hud_popup_requests.h"
#include "island/buildings_manager.h"
#include "island/islands_manager.h"
#include "island/ports/building_warehouse.h"
#include "island/model/island_fixture.h"
#include "island/requests/road_selection_popup_request.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "views/hud/hud_island_elements.h"
#include "views/hud/hud_view.h"

namespace fernwake::views {
namespace {

using island::testing::IslandTest;

// The buildings subsystem's builder is both the island's and the views'; this one places the
// island's special tiles as the kit does and lets the test end build mode.
class WarehouseTestBuilder final : public island::IBuildingBuilder, public IBuildingBuilder {
 public:
  explicit WarehouseTestBuilder(island::Island& island) : _kit(island) {}
  // One object has to serve two interfaces of the same name, one from the island namespace and one
  // from the views. The island side is forwarded to the kit's builder, and the views side supplies
  // the StopBuildingEvent that the tests raise.
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               bool flipped, island::IGridObject*& tile) override {
    return _kit.TryBuildSpecialGridTile(properties, index, flipped, tile);
  }

 private:
  island::testing::KitBuilder _kit;
};

struct WarehouseTestPreview final : IBuildingPreview {
  foundation::SurfaceType SurfaceType() const override { return foundation::SurfaceType::Grass; }
};

// The events are returned by reference, so the button subscribes to the very members a test
// raises. The flags are plain values: setting one notifies nobody, and the button sees it when an
// event makes it look again.
struct WarehouseTestManager final : ui::IBuildingWarehouseManager {
  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingAddedEvent() override { return added; }
  host::Event<const app::TARNBuildingProperties&>& WarehouseBuildingRemovedEvent() override { return removed; }
  host::Event<>& ViewedSlotsChangedEvent() override { return viewed; }
  bool HasNewBuildings() const override { return hasNew; }
  bool IsBuildingFromWarehouse() const override { return fromWarehouse; }
  host::Event<const app::TARNBuildingProperties&> added;
  host::Event<const app::TARNBuildingProperties&> removed;
  host::Event<> viewed;
  bool hasNew = false;
  bool fromWarehouse = false;
};

// A new game's islands manager with Island01 open, and the warehouse button bound to it.
class HUDWarehouseButtonTest : public IslandTest {
 protected:
  void SetUp() override {
    Build(island::testing::TwoBlockSetup());
    // Build also opens an island of its own. It is dropped here because the manager below opens
    // one over the same world.
    island.reset();
    island::IslandServices services{world->parts.properties, factory, *world->gameState, *world->stats, *world->cranes,
                                    *world->requirements, steps, popups, timing, runner, nullptr, nullptr, nullptr, {}, {}};
    // Set before the manager is constructed, since the manager opens its island with these
    // services. This is how the current island comes to have a builder that the views can use as
    // well.
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<WarehouseTestBuilder>(i); };
    services.random = [this] { return NextRandom(); };
    manager = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup}, services,
                                                       monitor);
    host::GameObject& object = host::GameObject::Create("WarehouseButton");
    button = &object.Add<HUDWarehouseButton>();
    // The badge is assigned before Initialize, so the button has it from its first refresh.
    button->_badgeObject = &host::GameObject::Create("Badge", &object);
    button->Initialize(popups, warehouse, *manager);
  }
  void TearDown() override {
    // The button goes first, as it is bound to the manager and follows the builder of the
    // manager's island.
    host::DestroyNow(button->gameObject());
    manager.reset();
  }
  IBuildingBuilder* CurrentBuilder() const {
    island::Island* current = manager->CurrentIsland();
    // A cast across from the island's interface to the views' one. It works because the builder
    // made in SetUp derives from both; with no island open, or a builder without the views' side,
    // the result is null.
    return current != nullptr ? dynamic_cast<IBuildingBuilder*>(current->BuildingBuilder()) : nullptr;
  }

  host::HeadlessHost host{0.1f};
  persistence::StorageDictionary root;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  // Declared after the storage root and the monitor it is constructed with, so those outlive it.
  std::unique_ptr<island::IslandsManager> manager;
  WarehouseTestManager warehouse;
  WarehouseTestPreview preview;
  HUDWarehouseButton* button = nullptr;
};

TEST_F(HUDWarehouseButtonTest, ABuildingPlacedFromTheWarehouseReopensItOnceNotAgainWhileThatRequestIsQueued) {
  IBuildingBuilder* builder = CurrentBuilder();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(button->FollowedBuilder(), builder);

  // Build mode for a shop building ends: the warehouse stays shut.
  builder->StopBuildingEvent.Raise(preview);
  EXPECT_FALSE(popups.IsPopupRequested(button->PopupRequest()));

  warehouse.fromWarehouse = true;
  // The same event as before with the flag now set, so the flag alone decides whether the
  // warehouse reopens.
  builder->StopBuildingEvent.Raise(preview);
  ASSERT_TRUE(popups.IsPopupRequested(button->PopupRequest()));
  // Raised again while the request is still queued, which must not add it a second time.
  builder->StopBuildingEvent.Raise(preview);
  // One close takes it out of the queue: it was requested once.
  popups.RemovePopupRequest(button->PopupRequest(), true);
  EXPECT_FALSE(popups.IsPopupRequested(button->PopupRequest()));

  // The button's own tap reuses the same request.
  button->OnClicked();
  EXPECT_TRUE(popups.IsPopupRequested(button->PopupRequest()));
}

TEST_F(HUDWarehouseButtonTest, TheBadgeFollowsUnseenBuildingsAndTheButtonLetsGoOfAClosedIslandsBuilder) {
  EXPECT_FALSE(button->_badgeObject->activeSelf());
  warehouse.hasNew = true;
  // The flag was set just before; this event is what makes the button read it.
  warehouse.viewed.Raise();
  EXPECT_TRUE(button->_badgeObject->activeSelf());
  warehouse.hasNew = false;
  // The badge goes by HasNewBuildings and not by the building in the event: the removal of a bench
  // hides it because the flag is false by then.
  warehouse.removed.Raise(Record("bench"));
  EXPECT_FALSE(button->_badgeObject->activeSelf());

  IBuildingBuilder* builder = CurrentBuilder();
  ASSERT_NE(builder, nullptr);
  // The event is raised by hand with no island, while the manager keeps its island open. The
  // builder pointer therefore stays valid, and the next raise can show that the button no longer
  // listens.
  manager->IslandChangedEvent.Raise(nullptr);
  EXPECT_EQ(button->FollowedBuilder(), nullptr);
  // With the flag set, a button still following the builder would request the warehouse, so the
  // missing request proves that it let go.
  warehouse.fromWarehouse = true;
  builder->StopBuildingEvent.Raise(preview);
  EXPECT_FALSE(popups.IsPopupRequested(button->PopupRequest()));
}

// The island buttons of the HUD view on the park island of the fixture, which has no entrance
// building, and with no island open.
TEST_F(HUDWarehouseButtonTest, TheRoadsAndEntranceButtonsActOnlyWhereTheIslandHasWhatTheyOpen) {
  host::GameObject& object = host::GameObject::Create("HUD");
  auto& hud = object.Add<HUDView>();
  HUDView::Collaborators collaborators;
  collaborators.popupManager = &popups;
  // Without the islands manager the two handlers would ask for nothing in any row.
  collaborators.islandsManager = manager.get();
  hud.Initialize(collaborators);
  struct Case {
    const char* name;
    bool islandOpen;
    void (HUDView::*handler)();
    bool roads;
    bool entrance;
  };
  const Case cases[] = {
      {"roads on a park island", true, &HUDView::OnRoadsClicked, true, false},
      {"entrance on an island without an entrance building", true, &HUDView::OnShowEntrancePopupClicked, false, false},
      {"roads with no island open", false, &HUDView::OnRoadsClicked, false, false},
      {"entrance with no island open", false, &HUDView::OnShowEntrancePopupClicked, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing reopens the island, so the rows that need it open have to come before those that
    // close it. The last row closes again with no island open.
    if (!c.islandOpen) manager->CloseCurrentIsland();
    (hud.*c.handler)();
    EXPECT_EQ(popups.IsPopupRequested<island::RoadSelectionPopupRequest>(), c.roads);
    EXPECT_EQ(popups.IsPopupRequested<island::ZooEntrancePopupRequest>(), c.entrance);
    // Empties the queue, so that a request from one row is not taken for the result of the next.
    popups.CloseAllPopups(true);
  }
  host::DestroyNow(object);
}

// The game scene's HUD tree bound to the park's islands manager: its roads button opens the road
// selection for the open island's road builder, and nothing once no island is open.
TEST_F(HUDWarehouseButtonTest, TheGameHUDsRoadsButtonOpensTheRoadSelectionOfTheOpenIsland) {
  HUDView& hud = host::Instantiate(HUDView::GameTemplate(), static_cast<host::GameObject*>(nullptr));
  HUDView::Collaborators collaborators;
  collaborators.popupManager = &popups;
  collaborators.islandsManager = manager.get();
  hud.Initialize(collaborators);
  // The click target is found through this transform, so a template without a roads button ends
  // the test here instead of dereferencing null.
  ASSERT_NE(hud.RoadsButtonMaskTransform(), nullptr);
  host::GameObject& roads = hud.RoadsButtonMaskTransform()->gameObject();
  // A click on the object goes through the button wiring of the template, which a direct call of
  // OnRoadsClicked would skip.
  host::Click(roads);
  // Compared by address, so a selection opened for some other road builder does not count. The
  // pointer is not used again after the island is closed below.
  island::RoadBuilder* builder = &manager->CurrentIsland()->GetRoadBuilder();
  EXPECT_TRUE(popups.IsPopupRequested<island::RoadSelectionPopupRequest>(
      [&](const island::RoadSelectionPopupRequest& request) { return &request.GetRoadBuilder() == builder; }));
  // The first request has to be out of the queue, or the last check would find it and not the
  // effect of the second click.
  popups.CloseAllPopups(true);
  manager->CloseCurrentIsland();
  host::Click(roads);
  EXPECT_FALSE(popups.IsPopupRequested<island::RoadSelectionPopupRequest>());
  host::DestroyNow(hud.gameObject());
}

// Reports zero for any building and any source, so warehouse stock plays no part in the shop's
// badge.
struct EmptyWarehouseCounts final : island::IBuildingWarehouseCounts {
  int32_t GetBuildingCount(std::string_view) const override { return 0; }
  int32_t GetObtainedBuildingCount(std::string_view, foundation::BuildingObtainSource) const override { return 0; }
};

// The shop button over the park's buildings manager: its badge counts the unlocked buildings not
// yet seen in the shop and hides once all have been seen.
TEST_F(HUDWarehouseButtonTest, TheShopBadgeCountsUnseenBuildingsAndTheButtonOpensTheShop) {
  EmptyWarehouseCounts stored;
  // A local bound to the manager and the counts. It ends with the test body, before TearDown
  // releases the manager.
  island::BuildingsManager buildings(persistence::StorageDictionary{}, *world->gameState, *manager, stored,
                                     world->parts.properties);
  host::GameObject& object = host::GameObject::Create("ShopButton");
  auto& shop = object.Add<HUDShopButton>();
  host::GameObject& badgeObject = host::GameObject::Create("Badge", &object);
  shop._newBuildingsCountBadge = &badgeObject.Add<ui::buttons::BadgeView>();
  shop.Initialize(popups, buildings);
  const int32_t unseen = buildings.GetNewBuildingCount(foundation::BuildingType::AllBuildings);
  // With nothing unseen the badge would be hidden from the start, and hiding it later would prove
  // nothing.
  ASSERT_GT(unseen, 0);
  EXPECT_TRUE(badgeObject.activeSelf());
  // The test raises no event here: marking a building as viewed has to bring the badge up to date
  // by itself.
  for (const std::string key : {"bench", "longBench"}) buildings.AddViewedShopBuilding(Record(key));
  // This compares the badge with the remaining count, whatever that is. The next check is
  // stricter: the two buildings just viewed must bring the count to 0, so a third unlocked
  // building in the test world would make it fail.
  EXPECT_EQ(badgeObject.activeSelf(), buildings.GetNewBuildingCount(foundation::BuildingType::AllBuildings) > 0);
  EXPECT_FALSE(badgeObject.activeSelf()) << "every unlocked building has been seen";

  shop.OnShopClicked();
  // A tap on the button asks for the shop without naming a tab and without jumping the queue.
  EXPECT_TRUE(popups.IsPopupRequested<app::ShopPopupRequest>(
      [](const app::ShopPopupRequest& request) { return !request.Tab().has_value() && !request.FirstInQueue(); }));
  // The button is destroyed before the local buildings manager it was initialized with.
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::views
