/*
 * Checks the tiles of the entrance plaza: at which level each unlocks, which popup a tap opens,
 * and how a tile keeps track of the zoo entrance. Tiles come from the real factory and shipped
 * records, and the dependencies present when a tile is made decide its unlock level and its popup.
 * The fixture records requests from the popup manager, and Tap turns those of a single press into
 * a list of type names. The second test places tiles on an island and evaluates it repeatedly to
 * follow the link to the entrance.
 */
#include "buildings/zoo_entrance_plaza_building.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/zoo_entrance_building.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "island/base_island.h"
#include "island/grid_fixture.h"
#include "support/shipped_park_world.h"
#include "buildings/entrance_plaza_island.h"

namespace fernwake::buildings {
namespace {

// A gift shop with constant answers. Its unlock level of 3 is what the gift shop row expects, so
// that value comes from the manager and not from the record.
class FixedGiftShop final : public IGiftShopManager {
 public:
  int32_t UnlockLevel() const override { return 3; }
  bool IsEnabled() const override { return true; }
  bool CanStartRound() const override { return true; }
  bool CanAffordRound() const override { return true; }
  bool CanWatchAd() const override { return false; }
  GiftShopState State() const override { return GiftShopState::PreStart; }
};

using PlazaIsland = testing::EntrancePlazaIsland;

class PlazaTest : public ::testing::Test, protected fernwake::testing::ShippedParkWorld {
 protected:
  PlazaTest() {
    park.popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { opened.push_back(r); });
  }
  const app::GridTileProperties& Record(const std::string& key) const {
    const auto* record = park.properties.BuildingPropertiesList().GetGridTileProperties(key);
    // Throwing on an unknown key stops the test with the key's name instead of dereferencing null.
    if (!record) throw std::logic_error("no shipped record " + key);
    return *record;
  }
  // Makes a tile through the factory and narrows its type. Returns null when the record yields
  // another kind of tile or none, so callers check the result.
  std::unique_ptr<ZooEntrancePlazaBuilding> Make(const std::string& key, foundation::GridIndex index = {10, 2}) {
    std::unique_ptr<island::GridTile> tile =
        factory.DeserializeGridTile({}, Record(key), index, foundation::BuildingObtainSource::Initial);
    auto* plaza = dynamic_cast<ZooEntrancePlazaBuilding*>(tile.get());
    if (!plaza) return nullptr;
    // Released only after the cast has succeeded; on the early return above, tile still owns the
    // object and frees it.
    tile.release();
    return std::unique_ptr<ZooEntrancePlazaBuilding>(plaza);
  }
  // Level 6 of the shipped balance needs 750 XP.
  void ReachLevel(int32_t level) {
    // The XP amount below fits this one level. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    ASSERT_EQ(level, 6);
    park.gameState.EarnCurrencies(app::Currency("XP", 750), foundation::CurrenciesEarnedReason::CheatMenu);
    ASSERT_EQ(park.gameState.Level(), level);
  }
  // What a tap opened, by popup type; the level-up notices are left out.
  std::vector<std::string> Tap(island::GridTile& tile, bool& handled) {
    // Drops requests from before the press, such as those raised by earning a level.
    opened.clear();
    handled = tile.OnPressed();
    std::vector<std::string> types;
    for (const auto& request : opened)
      if (request->PopupType() != app::PopupTypes::LevelUpPopup) types.emplace_back(request->PopupType().Key());
    // Closed once the types are collected, so an open popup cannot affect the next tap.
    park.popups.CloseAllPopups(true);
    return types;
  }

  // Built on park.dependencies, whose pointers the tests swap afterwards; tiles made later are
  // expected to see the new values.
  GridTileFactory factory{park.dependencies};
  FixedGiftShop giftShop;
  std::vector<app::PopupManager::RequestPtr> opened;
};

// Makes one tile per row, then taps them all at level 1 and again at level 6, comparing unlock
// state, popups and whether the tap was handled.
TEST_F(PlazaTest, EachKindUnlocksAtItsLevelAndThenOpensItsOwnPopup) {
  const std::string locked{app::PopupTypes::EntrancePlazaBuildingLockedPopup.Key()};
  struct Case {
    const char* name;
    const char* key;
    bool withBalanceAndManager;
    int32_t unlockLevel;
    bool clickable;
    float width;
    // A tap at level 1, then at level 6 (every shipped unlock level reached).
    std::vector<std::string> first, later;
    bool handled;
  };
  const std::string calendar{app::PopupTypes::EventCalendarPopup.Key()};
  const std::string shop{app::PopupTypes::GiftShopPopup.Key()};
  const std::string center{app::PopupTypes::VisitorCenterPopup.Key()};
  // An unlock level of -1 lies below level 1, so such a tile is open at once. Without the events
  // balance the festival terrain gets NoUnlockLevel and is still locked at 6. A gift shop without
  // its manager counts as unlocked but is not clickable, and its tap is handled without opening
  // anything.
  const Case cases[] = {
      {"the plain plaza waits for nothing and opens nothing", "entrancePlaza", true, -1, true, 280, {}, {}, false},
      {"the festival terrain", "festivalGrounds", true, 6, true, 360, {locked}, {calendar}, true},
      {"the festival terrain without the events balance", "festivalGrounds", false,
       app::TARNBuildingProperties::NoUnlockLevel, true, 360, {locked}, {locked}, true},
      {"the gift shop", "giftShop", true, 3, true, 280, {locked}, {shop}, true},
      {"the gift shop without its manager is not enabled", "giftShop", false, -1, false, 280, {}, {}, true},
      {"the visitor center on an island without visitor quests", "visitorCenter", true, -1, true, 280, {center},
       {center}, true},
  };
  // Each tile takes its collaborators when it is made; then all are tapped at level 1 and at 6.
  std::vector<std::unique_ptr<ZooEntrancePlazaBuilding>> tiles;
  for (const Case& c : cases) {
    park.dependencies.FeatureFlagProperties = c.withBalanceAndManager ? &park.properties.FeatureFlagProperties() : nullptr;
    park.dependencies.AllEventsProperties = c.withBalanceAndManager ? &park.properties.AllEventsProperties() : nullptr;
    park.dependencies.GiftShopManager = c.withBalanceAndManager ? &giftShop : nullptr;
    tiles.push_back(Make(c.key));
    ASSERT_NE(tiles.back(), nullptr) << c.name;
  }
  // The locked round must come first, because the XP that ReachLevel earns is not taken back.
  for (bool later : {false, true}) {
    if (later) ReachLevel(6);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      ZooEntrancePlazaBuilding& tile = *tiles[i];
      SCOPED_TRACE(std::string(c.name) + (later ? " at level 6" : " at level 1"));
      EXPECT_EQ(tile.UnlockLevel(), c.unlockLevel);
      EXPECT_EQ(tile.IsClickable(), c.clickable);
      EXPECT_EQ(tile.BuildingPreviewWidth(), c.width);
      // Compares addresses: the tile has to refer to the record in the shared list, not to a copy.
      EXPECT_EQ(&tile.BuildingProperties(), &Record(c.key));
      // For the festival terrain, 1 >= 6 is false in the first round and 6 >= 6 is true in the
      // second.
      EXPECT_EQ(tile.IsUnlocked(), park.gameState.Level() >= c.unlockLevel);
      bool handled = false;
      // Tap also sets handled, so the check of handled has to come after this one.
      EXPECT_EQ(Tap(tile, handled), later ? c.later : c.first);
      EXPECT_EQ(handled, c.handled);
    }
  }
  // Set again here so that the terrain below does not depend on which row the loop ended with.
  park.dependencies.AllEventsProperties = &park.properties.AllEventsProperties();
  auto terrain = Make("festivalGrounds");
  EXPECT_EQ(dynamic_cast<FestivalTerrainBuilding&>(*terrain).EventCalendarDaysLimit(),
            park.properties.AllEventsProperties().EventCalendarDaysLimit());
}

// The entrance is added after the plaza tile, so the tile first finds nothing and picks it up on a
// later evaluation.
TEST_F(PlazaTest, ATileFindsTheEntranceOnceAndKeepsItOffTheIsland) {
  PlazaIsland island;
  auto plaza = Make("giftShop", {14, 10});
  ASSERT_NE(plaza, nullptr);
  int known = 0;
  // Subscribed before the tile joins the island, so the count covers all the evaluations that
  // follow.
  plaza->EntranceKnownEvent.Subscribe([&] { ++known; });
  ASSERT_TRUE(plaza->AddToIsland(island)) << ::testing::PrintToString(logs.Texts(host::LogLevel::Error));
  plaza->EvaluateIsland(island);
  EXPECT_EQ(plaza->ZooEntranceBuilding(), nullptr);

  std::unique_ptr<island::GridTile> entrance =
      factory.DeserializeGridTile({}, Record("zooEntrance"), {7, 5}, foundation::BuildingObtainSource::Initial);
  ASSERT_NE(entrance, nullptr);
  // The island does not take ownership; entrance keeps the tile, which lets the test decide when
  // it is destroyed.
  ASSERT_TRUE(entrance->AddToIsland(island));
  plaza->EvaluateIsland(island);
  // A second evaluation with the entrance already known must not fire the event again, so known
  // ends at 1.
  plaza->EvaluateIsland(island);
  EXPECT_EQ(known, 1);
  EXPECT_EQ(plaza->ZooEntranceBuilding(), entrance.get());
  plaza->RemoveFromIsland();
  EXPECT_EQ(plaza->ZooEntranceBuilding(), entrance.get()) << "unlike the extension, the plaza keeps it";
  entrance->RemoveFromIsland();
  // Destroys the entrance while the plaza still exists. The plaza's link does not keep it alive
  // and must read as null afterwards.
  entrance.reset();
  EXPECT_EQ(plaza->ZooEntranceBuilding(), nullptr) << "but not once it is gone";
}

}  // namespace
}  // namespace fernwake::buildings
