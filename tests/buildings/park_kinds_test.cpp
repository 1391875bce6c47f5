/*
 * Drives the park's building kinds through their public calls and checks what comes out: popups,
 * events, saved nodes and notifications. Most tests build a kind on the game state of ParkTest,
 * either held by the test or handed to the island, and then read the popup requests the fixture
 * recorded. Managers outside that state are replaced by fakes whose addresses go into the shared
 * dependencies before the building is made. The entrance extension needs none of this and runs on
 * a bare island with a counting entrance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/breeding_center_building.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "buildings/building_popup_request.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "buildings/movie_theater_building.h"
#include "buildings/movie_theater_popup_request.h"
#include "app/properties/properties_file_parser.h"
#include "buildings/park_fixture.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "foundation/text/localization.h"
#include "island/base_island.h"
#include "island/grid_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;
using persistence::StorageDictionary;

// The answer and the event are independent here: setting canWatch tells nobody until the test
// raises changed itself, so a test controls when the theater hears of the new value.
class FakeTheaterManager final : public IMovieTheaterManager {
 public:
  bool CanWatchVideo() const override { return canWatch; }
  host::Event<>& CanWatchVideoChangedEvent() override { return changed; }
  bool canWatch = false;
  host::Event<> changed;
};

// The keys of the node's child maps, in their order.
std::vector<std::string> ChildKeys(const StorageDictionary& node) {
  std::vector<std::string> keys;
  // Plain values have no map and are skipped. The order is the dictionary's own iteration order,
  // which the filing-order test relies on.
  for (const auto& [key, value] : *node.InternalDictionary())
    if (value.AsMap()) keys.push_back(key);
  return keys;
}

// A trash can with two levels, from the lounge's lines plus the can's own.
std::string CanRecord() {
  std::string text = RecordText("can", "trashCan", "trashCanLevel", {LevelLines{}, LevelLines{}});
  // For level1 this adds can.level1.capacity = 3, can.level1.appeal = 1 and can.level1.xp = 2;
  // level2 gets the same numbers.
  for (const char* level : {"level1", "level2"})
    text += std::string("can.") + level + ".capacity = 3\ncan." + level + ".appeal = 1\ncan." + level + ".xp = 2\n";
  return text;
}

// Adds the levelled, theater and road-free center records to the park balance, and builds real
// kinds in place of TestBuilding. Its Make and Place hide the fixture's functions of the same
// names.
class ParkKindsTest : public ParkTest {
 protected:
  void SetUp() override {
    // UseParkBalance drops the held buildings and rebuilds the island and the dependencies, so a
    // test may call SetUp again midway to start on empty ground.
    UseParkBalance(ParkBalance() + LevelledRecords({LevelLines{}, LevelLines{}}, {LevelLines{}, LevelLines{}}) +
                   CanRecord() +
                   ParkRecord("theater", "movieTheater",
                             "blocksX = 2;blocksY = 2;movable = true;constructionDurationSeconds = 0;"
                             "demolishDurationSeconds = 0") +
                   ParkRecord("openCenter", "breedingCenter",
                             "checkForRoad = false;constructionDurationSeconds = 0;demolishDurationSeconds = 0"));
  }
  // Held buildings refer to the dependencies, so they must go first; the fixture calls this before
  // it resets either the island or the dependencies.
  void DropBuildings() override { held.clear(); }

  // Builds a kind that never touches the island and stays in held until the buildings are dropped.
  // InitializeState follows construction, the same order the fixture uses for its own buildings.
  template <class Kind, class Record>
  Kind& Make(const std::string& key, StorageDictionary node = {}) {
    // The cast is to a reference, so a key whose record is of another type throws std::bad_cast
    // instead of giving a wrong record.
    const auto& record = dynamic_cast<const Record&>(*world->parts.properties.BuildingPropertiesList()
                                                          .GetBuildingProperties(key));
    auto building = std::make_unique<Kind>(std::move(node), record, *dependencies, GridIndex(4, 4),
                                           BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    // Taken before the pointer is moved. It stays valid when held grows, since the vector moves
    // only the pointers, not the buildings.
    Kind& made = *building;
    held.push_back(std::move(building));
    return made;
  }
  // Made, put on the island (which then owns it) and built.
  template <class Kind, class Record>
  Kind& Place(const std::string& key, GridIndex index = GridIndex(4, 4)) {
    const auto& record = dynamic_cast<const Record&>(*world->parts.properties.BuildingPropertiesList()
                                                          .GetBuildingProperties(key));
    std::unique_ptr<island::IslandBuilding> building =
        std::make_unique<Kind>(StorageDictionary{}, record, *dependencies, index, BuildingObtainSource::ShopPurchase);
    building->InitializeState();
    // The object was created as a Kind just above, so the downcast holds. The reference is taken
    // first because PlaceBuilding takes over the pointer.
    Kind& placed = static_cast<Kind&>(*building);
    EXPECT_TRUE(island->PlaceBuilding(building, index, false));
    // Starting and finishing at once needs no clock, so even the center with its 60 seconds of
    // construction is ready when this returns.
    placed.StartConstructing(true);
    placed.FinishConstruction();
    // Also empties the recorded requests, so whatever placing and finishing opened is not counted
    // by the test that follows.
    ClosePopups();
    return placed;
  }

  // Owns what Make built; clearing it destroys those buildings and ends every reference Make
  // returned.
  std::vector<std::unique_ptr<TARNBuilding>> held;
};

TEST_F(ParkKindsTest, ABreedingCenterTapOpensTheOverviewWhenConnected) {
  struct Case {
    const char* name;
    const char* record;
    bool road;
    bool overview;
  } cases[] = {{"with a road", "center", true, true},
               {"without a road", "center", false, false},
               {"needing no road", "openCenter", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts over on a new island, because the last row's center and road would otherwise
    // still be standing on it.
    SetUp();
    auto& center = Place<BreedingCenterBuilding, app::BreedingCenterBuildingProperties>(c.record);
    // A road tile at (5, 3) is enough to connect the center placed at (4, 4).
    if (c.road) {
      ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
    }
    ClosePopups();
    // The first round taps the building and the second its breeding pin; both must lead to the
    // same popup.
    for (int press = 0; press < 2; ++press) {
      EXPECT_TRUE(press == 0 ? center.OnPressed() : center.OnBreedingPinPressed());
      auto overview = Opened<BreedingCenterOverviewPopupRequest>();
      EXPECT_EQ(overview.size(), c.overview ? 1u : 0u);
      if (!overview.empty()) {
        // Opened by a tap, the overview has no slot to reveal first.
        EXPECT_EQ(overview[0]->FirstRevealSlot(), nullptr);
      }
      // Exactly one of the two popups appears per press: the overview when connected or needing no
      // road, the generic one otherwise.
      EXPECT_EQ(Opened<app::GenericPopupRequest>().size(), c.overview ? 0u : 1u) << "the missing-road popup";
      EXPECT_TRUE(Opened<BuildingPopupRequest>().empty());
      ClosePopups();
    }
  }
}

TEST_F(ParkKindsTest, ABreedingCenterUnderConstructionAnswersAsAParkBuilding) {
  auto& center = Make<BreedingCenterBuilding, app::BreedingCenterBuildingProperties>("center");
  // The center record takes 60 seconds to build and no time passes here, so the tap arrives in
  // mid-construction and offers the speedup instead of the overview.
  center.StartConstructing(false);
  EXPECT_TRUE(center.OnPressed());
  EXPECT_EQ(Opened<app::BuildingSpeedupPopupRequest>().size(), 1u);
  EXPECT_TRUE(Opened<BreedingCenterOverviewPopupRequest>().empty());
}

TEST_F(ParkKindsTest, AMovieTheaterFollowsItsManager) {
  FakeTheaterManager manager;
  // Set before the theater is made, since the dependencies are passed to its constructor.
  dependencies->MovieTheaterManager = &manager;
  auto& theater = Place<MovieTheaterBuilding, app::MovieTheaterBuildingProperties>("theater");
  int pinChanges = 0;
  theater.CanShowVideoAvailablePinChangedEvent.Subscribe([&] { ++pinChanges; });
  EXPECT_FALSE(theater.CanShowVideoAvailablePin());
  manager.canWatch = true;
  // Raising the manager's event is what makes the theater raise its own pin event, once per
  // change.
  manager.changed.Raise();
  EXPECT_EQ(pinChanges, 1);
  EXPECT_TRUE(theater.CanShowVideoAvailablePin());

  // No road yet: the park building's tap, which the road module takes.
  EXPECT_TRUE(theater.OnPressed());
  EXPECT_TRUE(Opened<MovieTheaterPopupRequest>().empty());
  EXPECT_EQ(Opened<app::GenericPopupRequest>().size(), 1u);
  ClosePopups();
  ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
  ClosePopups();
  // With both a road and a video available, the pin press opens the theater's popup, which the tap
  // without a road did not.
  EXPECT_TRUE(theater.OnPinPressed());
  EXPECT_EQ(Opened<MovieTheaterPopupRequest>().size(), 1u);

  // Release must end the subscription to the manager: the event raised next leaves the count at 1.
  theater.Release();
  manager.changed.Raise();
  EXPECT_EQ(pinChanges, 1);
  // The manager is a local and dies before TearDown runs, so the island and its theater are
  // destroyed here while it still exists. The pointer is then cleared so the dependencies don't
  // keep the address of a dead object.
  island.reset();
  dependencies->MovieTheaterManager = nullptr;
}

TEST_F(ParkKindsTest, WithoutTheRewardedVideosATheaterOffersNoVideo) {
  // No theater manager is put into the dependencies here. The theater then never shows its pin,
  // and a connected tap falls back to the ordinary building popup.
  auto& theater = Place<MovieTheaterBuilding, app::MovieTheaterBuildingProperties>("theater");
  ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
  ClosePopups();
  EXPECT_FALSE(theater.CanShowVideoAvailablePin());
  EXPECT_TRUE(theater.OnPressed());
  EXPECT_TRUE(Opened<MovieTheaterPopupRequest>().empty());
  EXPECT_EQ(Opened<BuildingPopupRequest>().size(), 1u);
}

// The kind's module children in filing order, written back from an empty node.
TEST_F(ParkKindsTest, EachKindWritesItsModulesInFilingOrder) {
  struct Case {
    const char* name;
    // The lambdas spell out the reference return type; without it the deduced type would be a
    // value and ask for a copy of the building.
    std::function<TARNBuilding&()> make;
    std::vector<std::string> modules;
  } cases[] = {
      {"lounge", [this]() -> TARNBuilding& { return Make<EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>("lounge"); },
       {"UpgradeModule", "EmployeeProvisioningModule"}},
      {"trash can", [this]() -> TARNBuilding& { return Make<TrashCanBuilding, app::TrashCanBuildingProperties>("can"); },
       {"UpgradeModule", "TrashCollectorModule"}},
      {"facility", [this]() -> TARNBuilding& { return Make<FacilityBuilding, app::FacilityBuildingProperties>("shop"); },
       {"SuspendableTimingModule", "ActionBasedEventRewardModule", "UpgradeModule", "PowerModule", "ProfitModule"}},
      {"breeding center",
       [this]() -> TARNBuilding& { return Make<BreedingCenterBuilding, app::BreedingCenterBuildingProperties>("center"); },
       {}},
      {"movie theater",
       [this]() -> TARNBuilding& { return Make<MovieTheaterBuilding, app::MovieTheaterBuildingProperties>("theater"); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The road module's child is filtered out, so a row names only what the kind adds to it; the
    // breeding center and the theater add nothing. Comparing whole vectors catches a wrong order
    // as well as a missing or extra child.
    std::vector<std::string> modules;
    for (const auto& key : ChildKeys(c.make().Serialize()))
      if (key != TARNBuilding::RoadModuleKey) modules.push_back(key);
    EXPECT_EQ(modules, c.modules);
  }
}

TEST_F(ParkKindsTest, AChildNoModuleReadsIsWrittenBackUnchanged) {
  // Loading a node with a child the lounge doesn't know must not lose it: the 7 filed under
  // FormerModule has to come back from Serialize beside the lounge's own modules.
  StorageDictionary node;
  StorageDictionary former;
  former.Set("Kept", int32_t{7});
  node.Set("FormerModule", former);
  auto& lounge = Make<EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>("lounge", node);
  StorageDictionary saved = lounge.Serialize();
  EXPECT_EQ(saved.GetStorageDict("FormerModule").Get<int32_t>("Kept", 0), 7);
  EXPECT_TRUE(saved.GetStorageDict("UpgradeModule").Contains(UpgradeBuildingModule::LevelKey));
  // The node holds no level, so the lounge starts at the first one, index 0, and its reach is its
  // own area widened by that level's range.
  EXPECT_EQ(lounge.EmployeeProvisioningModule().AreaOfEffect(),
            lounge.Area().AddRange(lounge.EmployeeLoungeProperties().LevelPropertiesList()[0].Range()));
}

// Under the sanitizers: a released or dropped building's upgrade routine never runs on it again.
TEST_F(ParkKindsTest, AReleasedKindLeavesNoUpgradeRoutine) {
  struct Case {
    const char* name;
    std::function<TARNBuilding&()> make;
    // The upgrade module is reached through the concrete type, so each row pairs its make function
    // with a cast to the same kind.
    std::function<UpgradeBuildingModule&(TARNBuilding&)> upgrade;
  } cases[] = {
      {"lounge", [this]() -> TARNBuilding& { return Make<EmployeeLoungeBuilding, app::EmployeeLoungeBuildingProperties>("lounge"); },
       [](TARNBuilding& b) -> UpgradeBuildingModule& { return static_cast<EmployeeLoungeBuilding&>(b).UpgradeModule(); }},
      {"trash can", [this]() -> TARNBuilding& { return Make<TrashCanBuilding, app::TrashCanBuildingProperties>("can"); },
       [](TARNBuilding& b) -> UpgradeBuildingModule& { return static_cast<TrashCanBuilding&>(b).UpgradeModule(); }},
      {"facility", [this]() -> TARNBuilding& { return Make<FacilityBuilding, app::FacilityBuildingProperties>("shop"); },
       [](TARNBuilding& b) -> UpgradeBuildingModule& { return static_cast<FacilityBuilding&>(b).UpgradeModule(); }},
  };
  // Paid in once for all six rounds, three kinds each released and dropped, since every round
  // starts an upgrade at its cost.
  world->gameState->EarnCurrencies(app::Currencies::Parse("[Cash,10000]"), foundation::CurrenciesEarnedReason::UnitTest);
  for (const Case& c : cases) {
    for (bool drop : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (drop ? " dropped" : " released"));
      TARNBuilding& building = c.make();
      building.StartConstructing(true);
      building.FinishConstruction();
      UpgradeBuildingModule& upgrade = c.upgrade(building);
      upgrade.StartUpgrade(upgrade.TimedUpgradeCost(), nullptr, nullptr);
      // Without a running upgrade the rest of the round would prove nothing, so it stops here.
      ASSERT_EQ(upgrade.UpgradeState(), island::UpgradeState::Upgrading);
      // Dropping destroys the building, so both references are dead and nothing may be read
      // through them afterwards. The check is that time can pass without a routine touching the
      // freed object.
      if (drop) {
        held.clear();
        Pass(120);
      } else {
        // A released building still exists in held, so its state can be read. It must still say
        // Upgrading after 120 seconds, because no routine is left to move it on.
        building.Release();
        Pass(120);
        EXPECT_EQ(upgrade.UpgradeState(), island::UpgradeState::Upgrading) << "its routine was stopped";
      }
      // Leaves no building from this round for the next; after a drop it is already empty.
      held.clear();
    }
  }
}

TEST_F(ParkKindsTest, AFacilityCashCollectionAsksForACollectReward) {
  auto& shop = Make<FacilityBuilding, app::FacilityBuildingProperties>("shop");
  int spawned = 0;
  // Counts changes of the reward state; collecting the shop's Cash must cause exactly one.
  shop.ActionBasedEventRewardModule().RewardStateChangedEvent.Subscribe([&] { ++spawned; });
  // Gives the shop something to collect without waiting for its profit interval.
  shop.ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(shop.ProfitModule().TryCollectProfit());
  EXPECT_EQ(spawned, 1) << "the shop's profit is Cash";
}

}  // namespace
}  // namespace fernwake::buildings::testing

namespace fernwake::buildings::testing {
namespace {

// The smallest island the extension can be added to: a plain 12 × 12 setup with no preview roads.
class GateIsland final : public island::BaseIsland {
 public:
  GateIsland() : BaseIsland(Setup()) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }

 private:
  static const island::IslandSetup& Setup() {
    // Static, so it is ready when the base constructor asks for it, is built only once, and
    // outlives each island that uses it.
    static const island::IslandSetup setup = island::testing::PlainSetup(12, 12);
    return setup;
  }
};

// The entrance as far as its extension sees it: a tile that counts the taps it gets.
class CountingEntrance final : public island::GridTile, public island::IZooEntranceBuilding {
 public:
  using GridTile::GridTile;
  void UpdateZooEntranceButtonOverlay(bool) override {}
  // The comma counts the call and then returns true, telling the caller that the tap was taken.
  bool OnPressDown(host::Vector2) override { return ++downs, true; }
  bool OnPressed() override { return ++taps, true; }
  bool OnPressUp() override { return ++ups, true; }
  int downs = 0, taps = 0, ups = 0;
};

// Parses a small balance text and returns a record that lives until the program ends. The statics
// exist once per Record type, not per key, so the first key asked for decides the record; each
// type must keep to one key, as the extension does with wing and the entrance with gate.
template <class Record>
const Record& GateRecord(const char* key) {
  static const auto balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      "gate.blocksX = 2\ngate.blocksY = 2\ngate.surface = Grass\nwing.blocksX = 1\nwing.blocksY = 1\n"
      "wing.surface = Grass\n");
  static const Record record = [key] {
    const app::IPropertyDictionary* node = nullptr;
    balance->TryGetNestedPropertyDictionary(key, node);
    return Record(*node);
  }();
  return record;
}

TEST(ZooEntranceExtensionTest, PassesTapsToTheEntranceOnceItIsKnown) {
  GateIsland gate;
  ZooEntranceExtensionBuilding wing(StorageDictionary{},
                                    GateRecord<app::ZooEntranceExtensionBuildingProperties>("wing"), GridIndex(5, 2));
  int known = 0;
  wing.EntranceKnownEvent.Subscribe([&] { ++known; });
  ASSERT_TRUE(wing.AddToIsland(gate));
  // Evaluating with no entrance on the island finds nothing and must raise no event.
  wing.EvaluateIsland(gate);
  // No entrance yet: the tile's own dispatch, which has no modules.
  EXPECT_FALSE(wing.OnPressed());
  EXPECT_EQ(wing.ZooEntranceBuilding(), nullptr);
  EXPECT_EQ(known, 0);

  CountingEntrance entrance(StorageDictionary{}, GateRecord<app::ZooEntranceBuildingProperties>("gate"),
                            GridIndex(2, 2));
  ASSERT_TRUE(entrance.AddToIsland(gate));
  // The entrance is found on the first evaluation; the second finds the same one and must not
  // announce it again, so the count stays at 1.
  wing.EvaluateIsland(gate);
  wing.EvaluateIsland(gate);
  EXPECT_EQ(known, 1);
  EXPECT_EQ(wing.ZooEntranceBuilding(), &entrance);
  EXPECT_TRUE(wing.OnPressDown({1, 1}));
  EXPECT_TRUE(wing.OnPressed());
  EXPECT_TRUE(wing.OnPressUp());
  EXPECT_FALSE(wing.OnLongPressed()) << "a long press is not passed on";
  // One press down, one tap and one press up reached the entrance, and the long press added
  // nothing.
  EXPECT_EQ(entrance.downs + entrance.taps + entrance.ups, 3);

  // Off the island it forgets the entrance.
  wing.RemoveFromIsland();
  EXPECT_EQ(wing.ZooEntranceBuilding(), nullptr);
  EXPECT_FALSE(wing.OnPressed());
  entrance.RemoveFromIsland();
}

}  // namespace
}  // namespace fernwake::buildings::testing

namespace fernwake::buildings::testing {
namespace {

// Stands in for the notification manager and keeps the list of registered providers, so a test can
// see who would still be asked.
class RecordingNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId channel) const override {
    // Only the entrance's channel is ever open, and only while enabled is true.
    return enabled && channel == island::NotificationChannelId::ZooEntrance;
  }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override { providers.push_back(provider); }
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override {
    std::erase(providers, provider);
  }
  bool enabled = true;
  std::vector<island::INotificationProvider*> providers;
};

class ZooEntranceTest : public ParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    // ParkTest::SetUp creates the dependencies, so it has to run before these pointers can be set,
    // and both must be in place before Entrance builds anything.
    dependencies->TutorialIntermediary = &tutorialLink;
    dependencies->LocalNotificationManager = &notifications;
  }
  // The caller owns the entrance, which is never put on the island; passing a saved node restores
  // one from it.
  std::unique_ptr<ZooEntranceBuilding> Entrance(StorageDictionary node = {}) {
    return std::make_unique<ZooEntranceBuilding>(std::move(node), GateRecord<app::ZooEntranceBuildingProperties>("gate"),
                                                 *dependencies, GridIndex(2, 2));
  }
  app::TutorialIntermediary tutorialLink{StorageDictionary{}};
  RecordingNotifications notifications;
};

TEST_F(ZooEntranceTest, CutsTheParkNameAtTwentyFourUnitsWithoutSplittingACharacter) {
  const std::string smile = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  // The limit counts UTF-16 units, not bytes. With 23 letters and the smile there are 25 units,
  // and a cut at 24 would halve the pair, so the whole smile goes. With 22 letters the pair ends
  // exactly at 24 and only the last letter is lost. Fifteen letters and ten two-byte ones make 25
  // units in 35 bytes; 24 units in 33 bytes remain.
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  } cases[] = {{"thirty letters", std::string(30, 'a'), std::string(24, 'a')},
               {"exactly twenty-four", std::string(24, 'b'), std::string(24, 'b')},
               {"a pair across the cut", std::string(23, 'c') + smile, std::string(23, 'c')},
               {"a pair ending at the cut", std::string(22, 'd') + smile + "e", std::string(22, 'd') + smile},
               {"two-byte letters", std::string(15, 'f') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                                           "\xC3\xA9\xC3\xA9\xC3\xA9",
                std::string(15, 'f') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}};
  auto entrance = Entrance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entrance->SetName(c.given);
    EXPECT_EQ(entrance->ZooName(), c.expected);
  }
}

TEST_F(ZooEntranceTest, AnEmptyNameKeepsTheNameOrGivesTheDefault) {
  auto entrance = Entrance();
  // With no name set yet, a missing one gives the translated default; once a name is set, an empty
  // string leaves it alone.
  entrance->SetName(std::nullopt);
  const std::string defaultName = foundation::Localization::Key("my_park")->Translate();
  EXPECT_EQ(entrance->ZooName(), defaultName);
  entrance->SetName(std::string("Fern Park"));
  entrance->SetName(std::string());
  EXPECT_EQ(entrance->ZooName(), "Fern Park");
  StorageDictionary saved = entrance->Serialize();
  EXPECT_EQ(saved.Get<std::string>(ZooEntranceBuilding::ZooNameKey, ""), "Fern Park");
  EXPECT_TRUE(saved.Contains(ZooEntranceBuilding::SuspendableTimingModuleKey));
  EXPECT_TRUE(saved.Contains(ProfitBuildingModule::StorageKey));
  EXPECT_FALSE(saved.Contains("State")) << "the entrance has no building state";
  // A second entrance built from the saved node shows that the name survives a save and load.
  EXPECT_EQ(Entrance(saved)->ZooName(), "Fern Park");
}

TEST_F(ZooEntranceTest, RemindsOfItsProfitUntilFullAndOnlyOnAnOpenChannel) {
  auto entrance = Entrance();
  // Constructing the entrance is enough to register it as a provider.
  ASSERT_EQ(notifications.providers.size(), 1u);
  auto shown = entrance->GetNotifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Id, 3);
  EXPECT_EQ(shown[0].Channel, island::NotificationChannelId::ZooEntrance);
  EXPECT_EQ(shown[0].DescriptionKey, "your_x_collect_notification");
  EXPECT_EQ(shown[0].DescriptionArgumentKeys, std::vector<std::string>{"park_entrance"});
  EXPECT_FALSE(shown[0].Sound);
  EXPECT_GE(shown[0].Seconds, 0);
  notifications.enabled = false;
  EXPECT_TRUE(entrance->GetNotifications().empty());
  notifications.enabled = true;
  // Filling the profit removes the reminder even though the channel is open again, which separates
  // this case from the closed channel before it.
  entrance->ProfitModule().ForceGenerateProfit();
  ASSERT_TRUE(entrance->ProfitModule().IsFull());
  EXPECT_TRUE(entrance->GetNotifications().empty());
  entrance->Release();
  EXPECT_TRUE(notifications.providers.empty()) << "a released entrance is not asked again";
}

TEST_F(ZooEntranceTest, ATapTogglesTheButtonsAndTheProfitFollowsTheZooLevel) {
  auto entrance = Entrance();
  std::vector<bool> shown;
  entrance->ZooEntranceButtonsOverlayVisibilityChangedEvent.Subscribe([&](bool visible) { shown.push_back(visible); });
  EXPECT_TRUE(entrance->InputModule().OnPressed());
  EXPECT_TRUE(entrance->InputModule().OnPressed());
  // The second tap has already hidden the buttons, so hiding them again raises no event; four
  // calls give the three changes true, false, true.
  entrance->UpdateZooEntranceButtonOverlay(false);
  entrance->UpdateZooEntranceButtonOverlay(true);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(entrance->ProfitModule().BuildingLevel(), entrance->UpgradeModule().Level());
  EXPECT_EQ(entrance->BuildingUpgradeModule(), nullptr) << "the zoo level module is not filed";
}

}  // namespace
}  // namespace fernwake::buildings::testing
