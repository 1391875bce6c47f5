/*
 * Exercises an island from the outside: starting buildings, saving and restoring, buying, moving,
 * placing, special tiles and scenery. Tests build a fresh island with Build, or restore another
 * one with MakeIsland from a hand-made or serialized node, and then read back the grid, the
 * building and road counts, the events, the error log and the recorded spends. Refused placements
 * are also checked by comparing the whole save as text before and after. The log gathers over a
 * test, so several tests clear it just before the step whose errors they check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "island/model/island_fixture.h"
#include "island/test_grid_object.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/grid_storage.h"
#include "persistence/storage/storage.h"
#include "app/popups/reward_popup_requests.h"
#include "island/cranes/crane_hire_buy_popup_request.h"

namespace fernwake::island::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;
using persistence::StorageDictionary;

std::string Text(const StorageDictionary& d) { return persistence::Storage::DictToString(*d.InternalDictionary()); }

StorageDictionary GridNodeOf(StorageDictionary islandNode) {
  return islandNode.GetStorageDict(Island::IsometricGridKey);
}

// Of the two entries only bench is placed, as the key gone yields no building, so the count is 1.
// The last value of an entry is its flip.
TEST_F(IslandTest, NewGameGetsItsStartingBuildingsOnceAndTheyAreFinished) {
  Build(TwoBlockSetup({{"bench", {3, 3}, true}, {"gone", {4, 4}, false}}));
  ASSERT_EQ(island->GetTotalBuildingCount(), 1);
  auto* bench = dynamic_cast<KitBuilding*>(island->GetBuilding(0));
  ASSERT_NE(bench, nullptr);
  EXPECT_TRUE(bench->constructed);
  EXPECT_TRUE(bench->IsFlipped());
  EXPECT_EQ(bench->ObtainSource(), BuildingObtainSource::Initial);
  EXPECT_EQ(island->Grid().FindGridObject(GridIndex(3, 3)), bench);

  // A restored game never gets them again, even from an empty saved grid.
  StorageDictionary restored;
  restored.Set(Island::IsometricGridKey, StorageDictionary());
  auto again = MakeIsland(restored);
  EXPECT_EQ(again->GetTotalBuildingCount(), 0);
}

// The kinds a grid object tells without a cast are the ones a cast finds, for each kind the island
// sorts its objects by: a wrong answer would list a road among the buildings.
TEST_F(IslandTest, GridObjectsTellTheirKindAsACastFindsIt) {
  Build(TwoBlockSetup({{"bench", {3, 3}, false}}));
  const auto& records = world->parts.properties.BuildingPropertiesList();
  const app::RoadProperties& path = *records.GetRoadProperties(foundation::RoadType::Path);
  IslandRoad* road = island->PlaceRoad(path, GridIndex(1, 1));
  ASSERT_NE(road, nullptr);
  KitRoadPreview preview(path, &path, road, GridIndex(2, 1));
  KitScenery tree(*records.GetGridTileProperties("tree"), StorageDictionary(), GridIndex(5, 5));
  TestGridObject plain("plain", foundation::GridArea(GridIndex(6, 6), foundation::GridSize(1, 1)));
  IGridObject* const objects[] = {island->GetBuilding(0), road, &preview, &tree, &plain};
  for (IGridObject* object : objects) {
    ASSERT_NE(object, nullptr);
    // A const view picks the const form of each question, which is checked beside the mutable one.
    const IGridObject& seen = *object;
    EXPECT_EQ(object->AsGridTile(), dynamic_cast<GridTile*>(object)) << object->BaseKey();
    EXPECT_EQ(seen.AsGridTile(), dynamic_cast<const GridTile*>(&seen)) << object->BaseKey();
    EXPECT_EQ(object->AsIslandBuilding(), dynamic_cast<IslandBuilding*>(object)) << object->BaseKey();
    EXPECT_EQ(seen.AsIslandBuilding(), dynamic_cast<const IslandBuilding*>(&seen)) << object->BaseKey();
    EXPECT_EQ(object->AsIslandRoad(), dynamic_cast<IslandRoad*>(object)) << object->BaseKey();
    EXPECT_EQ(seen.AsIslandRoad(), dynamic_cast<const IslandRoad*>(&seen)) << object->BaseKey();
  }
  // The loop also passes when question and cast both answer null, so these lines pin down that a
  // building and a road preview are really recognised and that the plain object is not a tile.
  EXPECT_NE(objects[0]->AsIslandBuilding(), nullptr);
  EXPECT_NE(preview.AsIslandRoad(), nullptr);
  EXPECT_EQ(plain.AsGridTile(), nullptr);
}

// Four entries, one of them placeable: the unknown key, the overlapping tile and the entry without
// an index are kept instead, giving 3. longBench is 2 cells wide and reaches from its index toward
// smaller x, so at (4,3) it covers (4,3) and (3,3).
TEST_F(IslandTest, UnknownKeyAndOverlapSurviveTwoSaveAndLoadRounds) {
  Build(TwoBlockSetup());
  StorageDictionary grid;
  grid.Set("(3,3)", GridEntry("bench", GridIndex(3, 3), "a"));
  grid.Set("(5,5)", GridEntry("renamedBench", GridIndex(5, 5), "b"));
  // Covers (3,3) too: the grid refuses it once "a" stands there.
  grid.Set("(4,3)", GridEntry("longBench", GridIndex(4, 3), "c"));
  grid.Set("(6,6)", GridEntry("bench", std::nullopt, "d"));
  StorageDictionary saved;
  saved.Set(Island::IsometricGridKey, grid);

  auto first = MakeIsland(saved);
  EXPECT_EQ(first->GetTotalBuildingCount(), 1) << "only the tile the grid took is counted";
  EXPECT_EQ(first->KeptEntries().size(), 3u);
  const std::string once = Text(GridNodeOf(first->Serialize()));
  // The second island loads what the first one wrote, so anything lost or added in a round shows
  // as a difference between the two texts.
  auto second = MakeIsland(first->Serialize());
  const std::string twice = Text(GridNodeOf(second->Serialize()));
  EXPECT_EQ(once, twice);
  for (const char* key : {"(5,5)", "(4,3)", "(6,6)"}) {
    const StorageDictionary written = GridNodeOf(second->Serialize());
    ASSERT_TRUE(written.Contains(key)) << key;
    // Equal texts alone would also hold if both rounds damaged an entry in the same way, so each
    // kept entry is compared with the one the test put in.
    EXPECT_EQ(Text(StorageDictionary(*written.InternalDictionary()->at(key).MapHandle())),
              Text(StorageDictionary(*grid.InternalDictionary()->at(key).MapHandle())))
        << key;
  }
}

// A refused tile's entry is kept as it was saved, although its tile (made before the grid refused
// it) wrote a new identifier into the node: every kind of value, and an entry the save's writer
// refuses, which is kept another way.
TEST_F(IslandTest, ARefusedTileKeepsItsEntryAsSavedWithEveryKindOfValue) {
  using persistence::SaveValue;
  // The unsigned numbers are too big for the signed type of the same width, so a mix-up would
  // change them: 200 does not fit int8_t, 60000 not int16_t, 4000000000 not int32_t, and
  // 18000000000000000000 not int64_t. -0.0 equals 0.0 in a plain comparison, so a lost sign is
  // easy to overlook.
  const auto everyKind = [](StorageDictionary& tile) {
    persistence::SaveMap& map = *tile.InternalDictionary();
    map["bool"] = SaveValue(true);
    map["sbyte"] = SaveValue(int8_t{-7});
    map["byte"] = SaveValue(uint8_t{200});
    map["short"] = SaveValue(int16_t{-300});
    map["ushort"] = SaveValue(uint16_t{60000});
    map["char"] = SaveValue(char16_t{0x263A});
    map["int"] = SaveValue(int32_t{-70000});
    map["uint"] = SaveValue(uint32_t{4000000000u});
    map["long"] = SaveValue(int64_t{-5000000000});
    map["ulong"] = SaveValue(uint64_t{18000000000000000000ull});
    map["float"] = SaveValue(0.1f);
    map["double"] = SaveValue(-0.0);
    map["decimal"] = SaveValue(foundation::decimal(12345));
    map["text"] = SaveValue(std::string("caf\xc3\xa9, a text longer than the short form"));
    map["null"] = SaveValue(nullptr);
    auto list = std::make_shared<persistence::SaveList>();
    list->items.push_back(SaveValue(int32_t{1}));
    list->items.push_back(SaveValue(std::string("two")));
    map["list"] = SaveValue(list);
    StorageDictionary child;
    child.Set("inner", int32_t{3});
    map["child"] = SaveValue(child.InternalDictionary());
  };
  // Two keys that are not UTF-8 and would both be written repaired as the same text.
  const auto unwritable = [](StorageDictionary& tile) {
    StorageDictionary child;
    child.Set("\xff", int32_t{1});
    child.Set("\xfe", int32_t{2});
    tile.Set("twoKeys", child);
  };
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> fill;
    bool writable;  // by the save's writer
  } cases[] = {{"every kind", everyKind, true}, {"keys the writer refuses", unwritable, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(TwoBlockSetup());
    StorageDictionary refused = GridEntry("longBench", GridIndex(4, 3), "");
    // This must reach the entry's own node and not a copy: the fill goes through tile, while the
    // snapshot and the grid are taken from refused.
    StorageDictionary tile = refused.GetStorageDict(IsometricGrid::GridTileKey);
    // GridEntry writes the identifier key in any case. With the key removed, one that turns up
    // after loading can only have been written by the load.
    tile.Remove("UniqueIdentifier");
    c.fill(tile);
    // A deep copy taken before loading. Loading lets the tile write into the node, so the live
    // entry would no longer show what was saved.
    const SaveValue asSaved = persistence::Storage::CloneObject(SaveValue(refused.InternalDictionary()));
    StorageDictionary grid;
    grid.Set("(3,3)", GridEntry("bench", GridIndex(3, 3), "a"));
    // Covers (3,3) too: refused once "a" stands there.
    grid.Set("(4,3)", refused);
    StorageDictionary saved;
    saved.Set(Island::IsometricGridKey, grid);
    logs.Clear();
    auto restored = MakeIsland(saved);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "the grid refused"));
    ASSERT_EQ(restored->KeptEntries().size(), 1u);
    ASSERT_TRUE(restored->KeptEntries().contains("(4,3)"));
    const SaveValue& kept = restored->KeptEntries().at("(4,3)");
    ASSERT_NE(kept.AsMap(), nullptr);
    EXPECT_TRUE(kept == asSaved);
    StorageDictionary keptTile = StorageDictionary(*kept.MapHandle()).GetStorageDict(IsometricGrid::GridTileKey);
    // The tile's new identifier must not have leaked into the kept entry, which therefore has to
    // be a map of its own and not the one the tile was made from.
    EXPECT_FALSE(keptTile.Contains("UniqueIdentifier"));
    EXPECT_NE(keptTile.InternalDictionary(), tile.InternalDictionary());
    // The next save writes it as it came.
    StorageDictionary written = GridNodeOf(restored->Serialize());
    ASSERT_TRUE(written.Contains("(4,3)"));
    EXPECT_TRUE(SaveValue(written.GetStorageDict("(4,3)").InternalDictionary()) == asSaved);
    if (c.writable) {
      EXPECT_EQ(persistence::SaveGameSerialization::ToBytes(*kept.AsMap()),
                persistence::SaveGameSerialization::ToBytes(*asSaved.AsMap()));
    }
  }
}

// The kept entry holds its dictionary key but not its cell, so a road can be built at (3,3). When
// saving, the road needs the key (3,3), and the kept entry is written as (3,3)#1 so that neither
// overwrites the other.
TEST_F(IslandTest, KeptEntryWhoseKeyIsTakenMovesAsideUnderANumberedKey) {
  Build(TwoBlockSetup());
  StorageDictionary grid;
  grid.Set("(3,3)", GridEntry("renamedBench", GridIndex(3, 3), "old"));
  StorageDictionary saved;
  saved.Set(Island::IsometricGridKey, grid);
  auto restored = MakeIsland(saved);
  ASSERT_NE(restored->PlaceRoad(*world->parts.properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path),
                                GridIndex(3, 3)),
            nullptr);
  logs.Clear();
  const StorageDictionary written = GridNodeOf(restored->Serialize());
  EXPECT_TRUE(written.Contains("(3,3)"));
  ASSERT_TRUE(written.Contains("(3,3)#1"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "saved as '(3,3)#1'"));
  // The next load finds it again as an entry of its own.
  auto reloaded = MakeIsland(restored->Serialize());
  // The road comes back from (3,3) and the old entry is kept under its new key, so the suffix does
  // not stop either from loading.
  EXPECT_EQ(reloaded->RoadCount(), 1);
  EXPECT_TRUE(reloaded->KeptEntries().contains("(3,3)#1"));
}

// Three values of the wrong kind: a text where the index belongs, a text in place of a whole
// entry, and a text in place of the state. None stops the load; the two grid entries are kept and
// no building results.
TEST_F(IslandTest, WrongKindValuesReadAsDefaultsAndKeepTheEntry) {
  Build(TwoBlockSetup());
  StorageDictionary grid;
  StorageDictionary badIndex = GridEntry("bench", GridIndex(3, 3), "x");
  badIndex.Set(IsometricGrid::GridTileIndexKey, std::string("three"));
  grid.Set("(3,3)", badIndex);
  grid.Set("(9,9)", std::string("not an entry"));
  StorageDictionary saved;
  saved.Set(Island::IsometricGridKey, grid);
  saved.Set(Island::IslandStateKey, std::string("no counters"));
  auto restored = MakeIsland(saved);
  EXPECT_EQ(restored->GetTotalBuildingCount(), 0);
  EXPECT_EQ(restored->KeptEntries().size(), 2u);
  EXPECT_EQ(restored->State().Happiness(), 5) << "corrected to the base happiness of an unlocked island";
}

// The road is known to the grid and counted by the island, and removing it must clear both; a
// count of 2 would mean the removal was announced from two places.
TEST_F(IslandTest, RemovingARoadThroughTheGridLeavesTheListAndIsAnnouncedOnce) {
  Build(TwoBlockSetup());
  int removed = 0;
  island->RoadRemovedEvent.Subscribe([&](IslandRoad&, foundation::IslandId) { ++removed; });
  auto* road = island->PlaceRoad(*world->parts.properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path),
                                 GridIndex(1, 1));
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(island->RoadCount(), 1);
  island->RemoveRoad(*road);
  EXPECT_EQ(island->RoadCount(), 0);
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(island->Grid().ContainsGridObject(GridIndex(1, 1)));
}

// The island follows each building's upgrades while it stands there: every building in its own
// subscription (one upgrade is one announcement), and none once it has been taken off.
TEST_F(IslandTest, ABuildingsUpgradesAreAnnouncedOnceWhileItIsOnTheIsland) {
  Build(TwoBlockSetup({{"bench", {3, 3}, false}, {"bench", {5, 5}, false}}));
  ASSERT_EQ(island->GetTotalBuildingCount(), 2);
  std::vector<const GridTile*> announced;
  island->BuildingUpgradedEvent.Subscribe([&](GridTile& tile) { announced.push_back(&tile); });
  GridTile* first = island->GetBuilding(0);
  GridTile* second = island->GetBuilding(1);
  // Raised by hand on the building itself, as the island only listens. Two raises must give two
  // announcements in order; a double subscription would give more.
  first->UpgradedEvent.Raise(*first);
  second->UpgradedEvent.Raise(*second);
  EXPECT_EQ(announced, (std::vector<const GridTile*>{first, second}));

  // The caller now owns the building, which keeps first valid for raising its event once more
  // after it left.
  std::unique_ptr<GridTile> taken = island->TakeGridTile(*first);
  ASSERT_EQ(taken.get(), first);
  announced.clear();
  first->UpgradedEvent.Raise(*first);
  second->UpgradedEvent.Raise(*second);
  EXPECT_EQ(announced, (std::vector<const GridTile*>{second}));
}

// The setup's base happiness is 5 and the save says 9; the base wins.
TEST_F(IslandTest, RestoredHappinessDifferentFromTheBaseIsCorrectedWithOneError) {
  Build(TwoBlockSetup());
  StorageDictionary saved;
  saved.Set(Island::IsometricGridKey, StorageDictionary());
  StorageDictionary state;
  state.Set(IslandState::HappinessKey, 9);
  saved.Set(Island::IslandStateKey, state);
  logs.Clear();
  auto restored = MakeIsland(saved);
  EXPECT_EQ(restored->State().Happiness(), 5);
  // Counted rather than searched for, because a repeated correction would pass a mere search.
  int corrections = 0;
  for (const std::string& text : logs.Texts(host::LogLevel::Error))
    if (text.find("Island01 happiness value is incorrect. Correcting...") != std::string::npos) ++corrections;
  EXPECT_EQ(corrections, 1);
}

// ---- buying

struct BuyCase {
  const char* name;
  BuildingObtainSource source;
  bool instant;
  const char* cost;  // "" for none
  std::vector<std::string> spends;
};

// The source picks the family and the instant flag the suffix: a shop purchase spends under
// CashBuilding, a reward or card pack under GoldBuilding, with Instant added when the flag is set.
// The currency plays no part, so a card pack paid with Cash,100 is booked as GoldBuildingInstant.
TEST_F(IslandTest, BuyBuildingSpendsUnderTheReasonOfItsObtainSource) {
  const BuyCase cases[] = {
      {"shop timed", BuildingObtainSource::ShopPurchase, false, "Cash,100", {"CashBuilding"}},
      {"shop instant", BuildingObtainSource::ShopPurchase, true, "Cash,100", {"CashBuildingInstant"}},
      // Shop gold is booked under the cash reasons, as the source decides.
      {"shop gold", BuildingObtainSource::ShopPurchase, false, "Gold,3", {"CashBuilding"}},
      {"reward timed", BuildingObtainSource::Reward, false, "Gold,3", {"GoldBuilding"}},
      {"card pack instant", BuildingObtainSource::CardPack, true, "Cash,100", {"GoldBuildingInstant"}},
      {"no cost", BuildingObtainSource::ShopPurchase, false, "", {}},
      {"zero cost", BuildingObtainSource::ShopPurchase, false, "Cash,0", {}},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(TwoBlockSetup());
    // Enough for each case, so no popup for missing money comes between and the callback runs
    // before BuyBuilding returns.
    world->gameState->EarnCurrencies(app::Currencies::Parse("Cash,1000,Gold,10"),
                                     foundation::CurrenciesEarnedReason::UnitTest);
    const size_t stepsBefore = Steps().size();
    int added = 0;
    island->BuildingAddedEvent.Subscribe([&](IslandBuilding&, foundation::IslandId) { ++added; });
    IslandBuilding* bought = nullptr;
    bool called = false;
    // An invalid currency means no cost at all, and Cash,0 a cost of nothing; both are expected to
    // leave no spend step.
    const app::Currency cost = *c.cost ? app::Currency::Parse(c.cost) : app::Currency::Invalid();
    island->BuyBuilding(Record("bench"), GridIndex(2, 2), false, cost, c.instant, c.source, [&](IslandBuilding* b) {
      called = true;
      bought = b;
    });
    ASSERT_TRUE(called);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(bought->ObtainSource(), c.source);
    std::vector<std::string> reasons;
    // The reason is the last word of a step, so the text after the last space is cut out. Without
    // a space, rfind gives npos, and adding 1 wraps to 0, which takes the whole step.
    for (const std::string& step : SpendSteps(stepsBefore)) reasons.push_back(step.substr(step.rfind(' ') + 1));
    EXPECT_EQ(reasons, c.spends);
  }
}

// The balance starts without the 100 Cash, so the purchase waits on a popup. The money then
// arrives and is spent before the island hears of it: 0 + 100 - 100, and the refund brings the 100
// back.
TEST_F(IslandTest, PaidAfterTheAreaWasTakenIsRefundedAndCalledBackWithNone) {
  Build(TwoBlockSetup());
  app::PurchaseCallback popupCallback;
  bool called = false;
  // A non-null marker that is never dereferenced: only the callback can turn it into null, so the
  // later check cannot pass by default.
  IslandBuilding* bought = reinterpret_cast<IslandBuilding*>(1);
  island->BuyBuilding(Record("bench"), GridIndex(2, 2), false, app::Currency::Parse("Cash,100"), true,
                      BuildingObtainSource::ShopPurchase, [&](IslandBuilding* b) {
                        called = true;
                        bought = b;
                      });
  EXPECT_FALSE(called) << "waits for the get-more popup";
  // The predicate is used to get at the request: it copies the callback out and accepts the
  // request it is shown.
  ASSERT_TRUE(popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>(
      [&](const app::GetMoreCurrencyIAPPopupRequest& r) {
        popupCallback = r.PurchaseCallback;
        return true;
      }));
  // Meanwhile a road takes the place; then the popup brings and spends the money.
  ASSERT_NE(island->PlaceRoad(*world->parts.properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path),
                              GridIndex(2, 2)),
            nullptr);
  // Plays the popup's part, which brings in and spends the money before it reports success. The
  // callback alone would claim a payment that never took place, and the refund would then be money
  // from nothing.
  world->gameState->EarnCurrencies(app::Currencies::Parse("Cash,100"), foundation::CurrenciesEarnedReason::UnitTest);
  ASSERT_TRUE(world->gameState->SpendCurrencies(app::Currencies::Parse("Cash,100"),
                                                foundation::CurrenciesSpentReason::CashBuildingInstant));
  popupCallback(true, app::Currencies::Parse("Cash,100"), std::nullopt);
  EXPECT_TRUE(called);
  EXPECT_EQ(bought, nullptr);
  EXPECT_EQ(world->gameState->Balance().GetValue("Cash"), 100);
  EXPECT_EQ(island->GetTotalBuildingCount(), 0);
}

TEST_F(IslandTest, RefusedSpendWithoutPopupAndDeclinedHireCallBackWithNone) {
  Build(TwoBlockSetup());
  // A currency the get-more popup cannot offer: refused at once.
  int calls = 0;
  IslandBuilding* bought = reinterpret_cast<IslandBuilding*>(1);
  island->BuyBuilding(Record("bench"), GridIndex(2, 2), false, app::Currency::Parse("Shovel,1"), true,
                      BuildingObtainSource::Reward, [&](IslandBuilding* b) {
                        ++calls;
                        bought = b;
                      });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bought, nullptr);
}

// With every crane busy the hire popup decides: a hire is spent in the same call as the cost, under
// its own reason; a declined hire ends the purchase with none.
TEST_F(IslandTest, CraneHireIsSpentWithTheCostAndADeclinedHireCallsBackWithNone) {
  for (const bool hire : {true, false}) {
    SCOPED_TRACE(hire ? "hired" : "declined");
    Build(TwoBlockSetup());
    world->gameState->EarnCurrencies(app::Currencies::Parse("Cash,1000,Gold,100"),
                                     foundation::CurrenciesEarnedReason::UnitTest);
    // Takes every worker for the next 100 seconds of game time, so a timed building finds no free
    // crane and has to ask for a hire.
    world->cranes->StartTracking("busy", timing.VIPGameTime() + 100, world->cranes->TotalWorkerCount());
    const size_t stepsBefore = Steps().size();
    int calls = 0;
    IslandBuilding* bought = nullptr;
    island->BuyBuilding(Record("bench"), GridIndex(2, 2), false, app::Currency::Parse("Cash,100"), false,
                        BuildingObtainSource::ShopPurchase, [&](IslandBuilding* b) {
                          ++calls;
                          bought = b;
                        });
    std::shared_ptr<CraneHireBuyPopupRequest> request;
    for (const auto& opened : popups.OpenedPopupRequests())
      if (auto r = std::dynamic_pointer_cast<CraneHireBuyPopupRequest>(opened)) request = r;
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(calls, 0);
    if (hire) request->Succeed(world->cranes->HireCraneCost());
    else request->Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bought != nullptr, hire);
    std::vector<std::string> reasons;
    for (const std::string& step : SpendSteps(stepsBefore)) reasons.push_back(step.substr(step.rfind(' ') + 1));
    // A declined hire leaves the list empty: the 100 Cash must not be spent ahead of the answer. A
    // hire gives two spends, the building's first.
    const std::vector<std::string> expected =
        hire ? std::vector<std::string>{"CashBuilding", "CraneHire"} : std::vector<std::string>{};
    EXPECT_EQ(reasons, expected);
  }
}

// Blocks are 8 cells wide, so x = 10 lies in the locked right block and x = 20 beyond the 16
// columns.
TEST_F(IslandTest, MoveAndPlaceRefuseAClosedAreaAndChangeNothing) {
  Build(TwoBlockSetup({{"bench", {3, 3}, false}, {"bench", {5, 5}, false}}));
  auto* first = dynamic_cast<IslandBuilding*>(island->GetBuilding(0));
  ASSERT_NE(first, nullptr);
  int moved = 0;
  island->BuildingMovedEvent.Subscribe([&](IGridObject&) { ++moved; });
  struct Case {
    const char* name;
    GridIndex to;
  } refusals[] = {{"onto the other bench", {5, 5}}, {"into the locked block", {10, 3}}, {"off the grid", {20, 3}}};
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    // A flip is asked for along with the move, so the checks below also show that a refused move
    // does not apply the flip on its own.
    EXPECT_FALSE(island->MoveBuilding(*first, c.to, true));
    EXPECT_EQ(first->Area().Index, GridIndex(3, 3));
    EXPECT_FALSE(first->IsFlipped());
    EXPECT_EQ(island->Grid().FindGridObject(GridIndex(3, 3)), first);
  }
  EXPECT_EQ(moved, 0);
  EXPECT_TRUE(island->MoveBuilding(*first, GridIndex(4, 3), true));
  EXPECT_EQ(island->Grid().FindGridObject(GridIndex(4, 3)), first);
  EXPECT_EQ(moved, 1);

  // A stored building stays with its holder when its place is taken.
  std::unique_ptr<IslandBuilding> stored = factory.DeserializeBuilding(StorageDictionary(), Record("bench"),
                                                                       GridIndex(0, 0), BuildingObtainSource::Reward);
  // PlaceBuilding takes the pointer by reference and empties it only on success, so the same
  // building can be tried again at (6,6).
  EXPECT_FALSE(island->PlaceBuilding(stored, GridIndex(5, 5), false));
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(island->PlaceBuilding(stored, GridIndex(6, 6), false));
  EXPECT_EQ(stored, nullptr);
  EXPECT_EQ(island->GetTotalBuildingCount(), 3);
}

// A refused placement must not touch the tile it handed over: a refused tile is gone (or back
// with its holder), and the island, its grid and its save stay as they were.
TEST_F(IslandTest, RoadOnAClosedCellOrRefusedByTheGridIsNoneAndChangesNothing) {
  Build(TwoBlockSetup({{"bench", {3, 3}, false}}));
  const GridTile* bench = island->GetBuilding(0);
  ASSERT_NE(bench, nullptr);
  const std::string benchId = bench->UniqueIdentifier();
  const app::RoadProperties& path =
      *world->parts.properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path);
  int roadsAdded = 0;
  island->RoadAddedEvent.Subscribe([&](IslandRoad&, foundation::IslandId) { ++roadsAdded; });
  struct Case {
    const char* name;
    GridIndex at;
    // An identifier the made road gets; an identifier already on the grid passes the island's own
    // test and is refused by the grid itself.
    bool sharesTheBenchIdentifier;
    size_t errors;  // the island's one line, and the grid's reason when the grid refused
  } cases[] = {
      {"on the bench's cell", {3, 3}, false, 1},
      {"in the locked block", {10, 3}, false, 1},
      {"past the far edge", {20, 3}, false, 1},
      {"before the near edge", {-1, 0}, false, 1},
      {"open, with an identifier already on the grid", {6, 6}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    factory.identifier = c.sharesTheBenchIdentifier ? benchId : std::string();
    // The whole save before the attempt; comparing it afterwards catches changes to anything that
    // is saved, not just to what is checked one by one.
    const std::string before = Text(island->Serialize());
    logs.Clear();
    EXPECT_EQ(island->PlaceRoad(path, c.at), nullptr);
    EXPECT_EQ(logs.Count(host::LogLevel::Error), c.errors);
    size_t placeRoadLines = 0;
    for (const std::string& line : logs.Texts(host::LogLevel::Error))
      if (line.find("PlaceRoad") != std::string::npos) ++placeRoadLines;
    // The island reports once in each case; with a repeated identifier the second error is the
    // grid's own and does not name PlaceRoad.
    EXPECT_EQ(placeRoadLines, 1u);
    EXPECT_EQ(Text(island->Serialize()), before);
    EXPECT_EQ(island->RoadCount(), 0);
    EXPECT_EQ(island->Grid().FindGridObject(GridIndex(3, 3)), bench);
    // With a shared identifier, undoing the refused road by identifier would drop the bench from
    // this lookup instead.
    EXPECT_EQ(island->Grid().FindGridObject(std::string_view(benchId)), bench);
    EXPECT_FALSE(island->Grid().ContainsGridObject(GridIndex(6, 6)));
  }
  EXPECT_EQ(roadsAdded, 0);
  // Nothing of the refusals lingers: the next road goes down.
  factory.identifier.clear();
  ASSERT_NE(island->PlaceRoad(path, GridIndex(6, 6)), nullptr);
  EXPECT_EQ(roadsAdded, 1);
}

// The island's own test passes an identifier already on the grid; the grid's answer decides.
TEST_F(IslandTest, OtherPlacementsTheGridRefusesAnswerNoneAndChangeNothing) {
  Build(TwoBlockSetup({{"bench", {3, 3}, false}}));
  const GridTile* bench = island->GetBuilding(0);
  ASSERT_NE(bench, nullptr);
  const GridIndex open(6, 6);
  int buildingsAdded = 0;
  // One island serves the three cases, so a single announcement in any of them shows at the end.
  island->BuildingAddedEvent.Subscribe([&](IslandBuilding&, foundation::IslandId) { ++buildingsAdded; });
  struct Case {
    const char* name;
    std::function<bool()> place;  // whether a tile was answered
  } cases[] = {
      {"a stored building",
       [&] {
         std::unique_ptr<IslandBuilding> stored = factory.DeserializeBuilding(
             StorageDictionary(), Record("bench"), GridIndex(0, 0), BuildingObtainSource::Reward);
         // Another cell and a flip are requested, while the building was made at (0,0) unflipped;
         // after the refusal it must still show those first values.
         const bool placed = island->PlaceBuilding(stored, open, true);
         // It stays with its holder as it came, not released.
         EXPECT_NE(stored, nullptr);
         if (stored) {
           EXPECT_EQ(stored->Area().Index, GridIndex(0, 0));
           EXPECT_FALSE(stored->IsFlipped());
           EXPECT_FALSE(stored->IsOnIsland());
         }
         return placed;
       }},
      {"a bought building",
       [&] {
         int calls = 0;
         IslandBuilding* bought = nullptr;
         // Free and instant, so neither payment nor crane is in play, and the callback must still
         // come once, with null.
         island->BuyBuilding(Record("bench"), open, false, app::Currency::Invalid(), true,
                             BuildingObtainSource::ShopPurchase, [&](IslandBuilding* b) {
                               ++calls;
                               bought = b;
                             });
         EXPECT_EQ(calls, 1);
         return bought != nullptr;
       }},
      {"a special tile",
       [&] {
         GridTile* tile = nullptr;
         const bool built = island->TryBuildSpecialGridTile(
             static_cast<const app::SpecialGridTileProperties&>(Tile("tree")), open, BuildingObtainSource::Initial, tile);
         EXPECT_EQ(tile, nullptr);
         return built;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set on the factory because each case gets its tile from there, two of them through the
    // island.
    factory.identifier = bench->UniqueIdentifier();
    const std::string before = Text(island->Serialize());
    logs.Clear();
    EXPECT_FALSE(c.place());
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "the grid refused"));
    EXPECT_EQ(Text(island->Serialize()), before);
    EXPECT_EQ(island->GetTotalBuildingCount(), 1);
    EXPECT_EQ(island->Grid().FindGridObject(GridIndex(3, 3)), bench);
    EXPECT_FALSE(island->Grid().ContainsGridObject(open));
  }
  EXPECT_EQ(buildingsAdded, 0);
}

// ---- special tiles and scenery

TEST_F(IslandTest, SpecialTilesArePlacedFlippedAsTheEntrySaysAndNotAgainWhenRestored) {
  IslandSetupSpecialBuilding entrance;
  entrance.Index = {2, 2};
  entrance.Type = foundation::SpecialBuildingType::ZooEntrance;
  entrance.Flipped = true;
  IslandSetupSpecialBuilding blocked = entrance;
  blocked.Type = foundation::SpecialBuildingType::ZooEntranceExtension;
  blocked.Index = {3, 3};
  // The starting bench takes (3,3) before the special tiles are placed, so the second of them
  // finds its cell occupied and an error is logged.
  Build(TwoBlockSetup({{"bench", {3, 3}, false}}, {entrance, blocked}));
  IGridObject* tile = island->Grid().FindGridObject(GridIndex(2, 2));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->BaseKey(), "zooEntrance");
  EXPECT_TRUE(tile->IsFlipped());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Tile with index (3, 3) is already occupied by bench"));

  logs.Clear();
  // The save already holds the entrance at (2,2). Placing it again would log that the cell is
  // occupied by it, so a log without its name shows that no second attempt was made.
  auto restored = MakeIsland(island->Serialize());
  EXPECT_EQ(restored->Grid().FindGridObject(GridIndex(2, 2))->BaseKey(), "zooEntrance");
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "zooEntrance")) << "an entrance already in the save is left alone";
  EXPECT_EQ(restored->BuildingCount(), island->BuildingCount());
}

// Counts covered cells, not pieces: a 2 × 2 rock wholly inside the block adds 4. Empty cells and
// other tiles fail the cast and add nothing.
int SceneryCells(Island& island, const ExpansionBlock& block) {
  int cells = 0;
  for (const GridIndex cell : block.AvailableIndices())
    if (dynamic_cast<IslandScenery*>(island.Grid().FindGridObject(cell))) ++cells;
  return cells;
}

// The amount is a target and the scenery already there counts toward it: 8 wanted with 5 covered
// adds 3, 8 with 8 adds none, and 3 on an empty block adds 3.
TEST_F(IslandTest, SceneryTopsUpLockedBlocksAndClearsOpenOnes) {
  struct Case {
    const char* name;
    int amount;
    int alreadyCovered;  // 1 × 1 pieces placed on the locked block before the top-up
    int expectedPiecesAdded;
  } cases[] = {
      {"none wanted", 0, 0, 0},
      {"already full", 8, 8, 0},
      {"five cells covered", 8, 5, 3},
      {"empty block", 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(TwoBlockSetup({}, {}, 0));
    const ExpansionBlock& locked = *island->Expansions().GetBlock(1, 0);
    // Scenery from an earlier start on the locked block, and some left on the open one.
    StorageDictionary grid;
    const auto& tree = Tile("tree");
    for (int i = 0; i < c.alreadyCovered; ++i) {
      // Row 7 of the locked block, from x = 8 up; with the largest count, 8, the pieces end at x =
      // 15, the last column.
      const GridIndex at(8 + i, 7);
      // Distinct identifiers, since the grid refuses a tile whose identifier it already holds.
      grid.Set(at.ToString(), GridEntry("tree", at, "old" + std::to_string(i)));
    }
    grid.Set("(1,1)", GridEntry("tree", GridIndex(1, 1), "leftover"));
    grid.Set("(2,1)", GridEntry("bench", GridIndex(2, 1), "stays"));
    (void)tree;
    StorageDictionary saved;
    saved.Set(Island::IsometricGridKey, grid);
    world = std::make_unique<ExpansionWorld>(Ground(), IslandBalance(), TwoBlockSetup({}, {}, c.amount));
    auto restored = MakeIsland(saved);
    const ExpansionBlock& block = *restored->Expansions().GetBlock(1, 0);
    const auto pieces = restored->FindBuildingsOfType<IslandScenery>();
    int onLocked = 0;
    for (IslandScenery* piece : pieces)
      if (restored->Expansions().GetBlockForIndex(piece->Area().Index) == &block) ++onLocked;
    // The pieces from the save are still there and are taken off, leaving what the top-up added: 8
    // on the block minus 5 restored is 3.
    EXPECT_EQ(onLocked - c.alreadyCovered, c.expectedPiecesAdded);
    EXPECT_EQ(restored->Grid().FindGridObject(GridIndex(1, 1)), nullptr) << "scenery on open land is cleared";
    ASSERT_NE(restored->Grid().FindGridObject(GridIndex(2, 1)), nullptr) << "other tiles there stay";
    // At least the old cells: how many more are covered depends on the mix of 1 × 1 trees and 2 ×
    // 2 rocks.
    EXPECT_GE(SceneryCells(*restored, block), c.alreadyCovered);
    for (IslandScenery* piece : pieces)
      if (piece->BaseKey() == "rock") {
        EXPECT_FALSE(piece->IsFlipped()) << "a piece that cannot mirror is never flipped";
      }
    (void)locked;
  }
}

}  // namespace
}  // namespace fernwake::island::testing
