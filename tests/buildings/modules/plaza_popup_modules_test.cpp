/*
 * Checks which popup a tap on an entrance plaza tile opens, and that the other kinds of press are
 * left to somebody else. Each case builds a fresh world of popup queue, video ad budget and tile
 * double, taps a module and reads the queue back as one Opened value. The last test files two
 * modules on a real grid tile, to show that the level lock gets the tap first and passes it on
 * when the tile is unlocked.
 */
#include "buildings/modules/plaza_popup_modules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties.h"
#include "app/tutorial/dialog_intermediary.h"
#include "island/grid_tile.h"

namespace fernwake::buildings {
namespace {

using island::IBuildingInputModule;

// A plaza tile whose lock and clickability a case sets.
struct PlazaTileDouble final : island::IZooEntrancePlazaBuilding {
  int32_t UnlockLevel() const override { return 4; }
  bool IsLevelLocked() const override { return levelLocked; }
  bool IsClickable() const override { return clickable; }
  float BuildingPreviewWidth() const override { return 280; }
  // Throwing makes a test fail if a popup module starts to read the records, which this double
  // does not have.
  const app::ZooEntrancePlazaBuildingProperties& BuildingProperties() const override { throw std::logic_error("not read"); }
  bool levelLocked = false;
  bool clickable = true;
};

// What a tap left in the popup queue.
enum class Opened { Nothing, Calendar, GiftShop, VisitorCenter, Locked };

struct PlazaWorld {
  // Beyond the request type, the matchers compare addresses: a gift shop request must carry this
  // world's ad budget, and the visitor center and lock requests this world's tile. A request made
  // for another object therefore reads as Nothing. If several are queued, the first match in this
  // order wins.
  Opened OpenedPopup() const {
    if (popups.IsPopupRequested<app::EventCalendarPopupRequest>()) return Opened::Calendar;
    if (popups.IsPopupRequested<app::GiftShopPopupRequest>(
            [this](const app::GiftShopPopupRequest& r) { return r.VideoAdsManager() == &budget; }))
      return Opened::GiftShop;
    if (popups.IsPopupRequested<app::VisitorCenterPopupRequest>(
            [this](const app::VisitorCenterPopupRequest& r) { return r.Building() == &tile; }))
      return Opened::VisitorCenter;
    if (popups.IsPopupRequested<app::EntrancePlazaBuildingLockedPopupRequest>(
            [this](const app::EntrancePlazaBuildingLockedPopupRequest& r) { return r.Building() == &tile; }))
      return Opened::Locked;
    return Opened::Nothing;
  }

  // The popup manager is built on the dialogs, so they have to be declared before it.
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  app::AbsentVideoAdsManager budget;
  PlazaTileDouble tile;
};

TEST(PlazaPopupModules, ATapOpensTheModulesPopupAndNoOtherPressIsTaken) {
  using Make = std::function<std::unique_ptr<IBuildingInputModule>(PlazaWorld&)>;
  struct Case {
    const char* what;
    Make make;
    bool levelLocked, clickable;
    bool handled;
    Opened opened;
  };
  const Make festival = [](PlazaWorld& w) { return std::make_unique<FestivalTerrainBuildingPopupModule>(w.popups); };
  const Make giftShop = [](PlazaWorld& w) {
    return std::make_unique<GiftShopBuildingPopupModule>(w.popups, w.tile, w.budget);
  };
  const Make visitors = [](PlazaWorld& w) {
    return std::make_unique<VisitorCenterBuildingPopupModule>(w.popups, w.tile);
  };
  const Make locked = [](PlazaWorld& w) {
    return std::make_unique<ZooEntrancePlazaBuildingLevelLockedModule>(w.popups, w.tile);
  };
  // Handled and opened are separate answers. The gift shop with its flag off takes the tap and
  // opens nothing, so no later module sees it; the level lock refuses the tap unless the tile is
  // both locked and clickable, which leaves it to the next module.
  const std::vector<Case> cases = {
      {"festival terrain", festival, false, true, true, Opened::Calendar},
      {"gift shop", giftShop, false, true, true, Opened::GiftShop},
      {"gift shop with its flag off", giftShop, false, false, true, Opened::Nothing},
      {"visitor center", visitors, false, true, true, Opened::VisitorCenter},
      {"level lock on a locked tile", locked, true, true, true, Opened::Locked},
      {"level lock on an unlocked tile", locked, false, true, false, Opened::Nothing},
      {"level lock on a locked tile that is not clickable", locked, true, false, false, Opened::Nothing},
  };
  for (const Case& c : cases) {
    PlazaWorld world;
    world.tile.levelLocked = c.levelLocked;
    world.tile.clickable = c.clickable;
    std::unique_ptr<IBuildingInputModule> module = c.make(world);
    EXPECT_EQ(module->Priority(), island::BuildingInputPriority::BuildingPopup) << c.what;
    // The chain stops at the first true, so the four calls all run just when each one declines,
    // which is the passing case.
    EXPECT_FALSE(module->OnPressDown({}) || module->OnPressUp() || module->OnLongPressed() || module->OnDrag({}))
        << c.what;
    // Proves that the four presses above queued nothing, so that whatever is found after the tap
    // comes from the tap.
    EXPECT_EQ(world.OpenedPopup(), Opened::Nothing) << c.what << ": before the tap";
    EXPECT_EQ(module->OnPressed(), c.handled) << c.what;
    EXPECT_EQ(world.OpenedPopup(), c.opened) << c.what;
  }
}

TEST(PlazaPopupModules, TheEntranceHandsItsTapToItsBuilding) {
  ZooEntrancePopupBuildingModule module;
  int clicks = 0;
  // This module opens no popup itself: its tap raises an event, and the subscriber decides what
  // happens. The count must stay 0 through the other presses.
  module.ZooEntranceClickedEvent.Subscribe([&] { ++clicks; });
  EXPECT_EQ(module.Priority(), island::BuildingInputPriority::ZooEntrancePopup);
  EXPECT_FALSE(module.OnPressDown({}) || module.OnPressUp() || module.OnLongPressed() || module.OnDrag({}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(module.OnPressed());
  EXPECT_EQ(clicks, 1);
}

// A plaza tile files its level lock before its own popup module, both of the popup priority.
TEST(PlazaPopupModules, ALockedVisitorCenterShowsTheNoticeAndAnUnlockedOneItsOwnPopup) {
  const auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "visitors.blocksX = 2\nvisitors.blocksY = 2\nvisitors.surface = Plaza\n");
  const app::IPropertyDictionary* node = nullptr;
  // The assertion ends the test when the lookup fails, before the null node would be dereferenced
  // below.
  ASSERT_TRUE(balance->TryGetNestedPropertyDictionary("visitors", node));
  const app::SceneryProperties record(*node);
  for (const bool levelLocked : {true, false}) {
    PlazaWorld world;
    world.tile.levelLocked = levelLocked;
    struct PlazaGridTile final : island::GridTile {
      using GridTile::GridTile;
    } tile({}, record, {5, 5});
    ZooEntrancePlazaBuildingLevelLockedModule lock(world.popups, world.tile);
    VisitorCenterBuildingPopupModule own(world.popups, world.tile);
    // With equal priorities the order of filing decides. Filed the other way round, the visitor
    // center would take the tap on a locked tile and its notice would never show.
    tile.AddModule(lock);
    tile.AddModule(own);
    EXPECT_TRUE(tile.OnPressed());
    EXPECT_EQ(world.OpenedPopup(), levelLocked ? Opened::Locked : Opened::VisitorCenter);
  }
}

}  // namespace
}  // namespace fernwake::buildings
