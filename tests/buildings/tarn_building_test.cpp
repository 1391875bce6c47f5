/*
 * Takes a park building through its life: preview, construction, the tap that finishes it, normal
 * work, demolition and the way into the warehouse, with what it saves and logs on the way. InState
 * drives a building to a chosen state through its public calls, while Place gives one on the
 * island and Make one held by the test. Pass moves time on, so the timer tests look just before
 * and just after the end. Loops that place a building call UseParkBalance first in each round,
 * which gives them a free plot again.
 */
#include "buildings/tarn_building.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/building_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "buildings/modules/visitor_quest_building_module.h"
#include "park_fixture.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;
using persistence::StorageDictionary;

// An unset text gives an empty string, so a missing title fails a comparison instead of
// dereferencing null.
std::string Shown(const foundation::LocalizedString& text) { return text ? text->Translate() : std::string(); }

// A node read back from its written bytes, sharing nothing with the original.
StorageDictionary Copy(const StorageDictionary& node) {
  using persistence::SaveGameSerialization;
  // Going through the bytes also shows that the node can be written and read, which handing over
  // the same dictionary would not.
  return StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*node.InternalDictionary())));
}

class TARNBuildingTest : public ParkTest {
 protected:
  // A placed building brought into the state the way the game brings it there.
  TestBuilding& InState(BuildingState state, const std::string& key = "plot") {
    // A preview is not placed, so the fixture owns it. The returned reference is valid until the
    // next preview is made or DropBuildings runs.
    if (state == BuildingState::Preview) {
      previewHolder = Make(key);
      return *previewHolder;
    }
    // Center goes to {4, 4}, which leaves {5, 3} free for a road beside it.
    TestBuilding& building = Place(key, key == "center" ? GridIndex(4, 4) : GridIndex(3, 3));
    if (state == BuildingState::Constructing) {
      // The timed start: this state is reached only with a record that has a construction time.
      building.StartConstructing(false);
    } else {
      // The instant start ends in WaitingForConstructionFinish. FinishConstruction then gives
      // Normal, and demolition goes on from there, so these lines have to follow the order of the
      // states.
      building.StartConstructing(true);
      if (state != BuildingState::WaitingForConstructionFinish) building.FinishConstruction();
      if (state == BuildingState::Demolishing) building.StartDemolishing();
      if (state == BuildingState::Destroyed) {
        building.StartDemolishing();
        // A demolition is still running at 29 and over at 31, as the completed demolition test
        // shows.
        Pass(31);
      }
    }
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // popups are closed so that a test sees just those its own action opens.
    EXPECT_EQ(building.State(), state);
    ClosePopups();
    return building;
  }
  void DropBuildings() override { previewHolder.reset(); }
  int CraneJobs() const { return static_cast<int>(world->cranes->Jobs().size()); }

  std::unique_ptr<TestBuilding> previewHolder;
};

TEST_F(TARNBuildingTest, PressIsTheBuildingsOwnOutsideNormal) {
  struct Case {
    BuildingState state;
    // The expected result of OnPressed. It is false in Preview and Destroyed alone, where the
    // press also opens nothing.
    bool handled;
    // What the press must have done.
    std::function<void(TestBuilding&)> check;
  };
  const Case cases[] = {
      {BuildingState::Preview, false, [this](TestBuilding&) { EXPECT_TRUE(this->opened.empty()); }},
      {BuildingState::Constructing, true,
       [this](TestBuilding& b) {
         auto shown = this->Opened<app::BuildingSpeedupPopupRequest>();
         ASSERT_EQ(shown.size(), 1u);
         EXPECT_EQ(shown[0]->UpspeedableProcess, b.ConstructionUpspeedableProcess());
         EXPECT_EQ(shown[0]->AnalyticsScreenName, "building_construction");
         EXPECT_FALSE(shown[0]->HideRarityFrame);
         EXPECT_EQ(shown[0]->Context(), app::SpeedUpContext::Construction);
         EXPECT_EQ(Shown(shown[0]->Title()), "plot");
         EXPECT_EQ(Shown(shown[0]->Subtitle()), "Constructing");
         ASSERT_TRUE(shown[0]->CancelButton());
         EXPECT_EQ(Shown(shown[0]->CancelButton()->Text()), "Wait");
         // Wait carries no action, unlike the Stop button of the demolition popup, whose action is
         // called below.
         EXPECT_FALSE(shown[0]->CancelButton()->GetAction());
       }},
      {BuildingState::WaitingForConstructionFinish, true,
       [this](TestBuilding& b) {
         // The press itself finishes the construction, so the state has changed by the time this
         // check runs.
         EXPECT_EQ(b.State(), BuildingState::Normal);
         EXPECT_TRUE(this->opened.empty());
       }},
      {BuildingState::Normal, true,
       [this](TestBuilding&) {
         // No road beside it: the road module takes the press.
         auto shown = this->Opened<app::GenericPopupRequest>();
         ASSERT_EQ(shown.size(), 1u);
         EXPECT_EQ(shown[0]->AnalyticsScreenName, "missing_path_connection");
       }},
      {BuildingState::Demolishing, true,
       [this](TestBuilding& b) {
         auto shown = this->Opened<app::BuildingSpeedupPopupRequest>();
         ASSERT_EQ(shown.size(), 1u);
         EXPECT_EQ(shown[0]->AnalyticsScreenName, "building_demolish");
         EXPECT_TRUE(shown[0]->HideRarityFrame);
         EXPECT_EQ(shown[0]->Context(), app::SpeedUpContext::Demolish);
         EXPECT_EQ(Shown(shown[0]->Subtitle()), "Demolishing");
         ASSERT_TRUE(shown[0]->CancelButton());
         EXPECT_EQ(Shown(shown[0]->CancelButton()->Text()), "Stop");
         ASSERT_TRUE(shown[0]->CancelButton()->GetAction());
         shown[0]->CancelButton()->GetAction()();
         // Comes between the cancel and the check, so the test does not promise that the state
         // changes inside the call.
         Pass(0);
         EXPECT_EQ(b.State(), BuildingState::Normal) << "the cancel button stops the demolition";
       }},
      {BuildingState::Destroyed, false, [this](TestBuilding&) { EXPECT_TRUE(this->opened.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(c.state));
    // Each state gets a new park, as InState puts the plot on {3, 3} every time.
    UseParkBalance(ParkBalance());
    TestBuilding& building = InState(c.state);
    EXPECT_EQ(building.OnPressed(), c.handled);
    // An ASSERT that fails in a check leaves only that lambda, so the popups are still closed and
    // the next state still runs.
    c.check(building);
    ClosePopups();
  }
}

TEST_F(TARNBuildingTest, AConnectedBuildingsTapOpensItsPopupLast) {
  TestBuilding& center = InState(BuildingState::Normal, "center");
  // The road has to lie beside the building before the tap. Without one the road module takes the
  // press and shows its own popup, as in the Normal case above.
  ASSERT_NE(Road(GridIndex(5, 3)), nullptr);
  ASSERT_TRUE(center.RoadModule()->HasRoad());
  ClosePopups();

  EXPECT_TRUE(center.OnPressed());
  auto shown = Opened<BuildingPopupRequest>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->Building(), &center);
  EXPECT_FALSE(shown[0]->HideBuyButtons());
  EXPECT_FALSE(shown[0]->SelectedTab());
  EXPECT_TRUE(Opened<app::GenericPopupRequest>().empty());
}

TEST_F(TARNBuildingTest, SuspendedInEveryStateButNormalWhateverTheModulesSay) {
  for (BuildingState state : {BuildingState::Preview, BuildingState::Constructing,
                              BuildingState::WaitingForConstructionFinish, BuildingState::Normal,
                              BuildingState::Demolishing}) {
    SCOPED_TRACE(foundation::EnumExtensions::EnumName(state));
    UseParkBalance(ParkBalance());
    // Constructing needs plot, since quickPlot has nothing to wait for and would already be
    // waiting for the tap.
    TestBuilding& building = InState(state, state == BuildingState::Constructing ? "plot" : "quickPlot");
    EXPECT_EQ(building.IsSuspended(), state != BuildingState::Normal);
  }
}

TEST_F(TARNBuildingTest, TimedConstructionBooksCranesUntilItsTimerEnds) {
  TestBuilding& building = Place("plot");
  int finished = 0;
  building.ConstructionFinishedEvent.Subscribe([&] { ++finished; });
  building.StartConstructing(false);
  ASSERT_EQ(building.State(), BuildingState::Constructing);
  ASSERT_NE(building.ConstructionUpspeedableProcess(), nullptr);
  ASSERT_EQ(CraneJobs(), 1);
  // The booking is tied to the building by its identifier and to the timer by its end time, so the
  // cranes come free when construction ends.
  EXPECT_EQ(world->cranes->Jobs().begin()->second.UniqueIdentifier(), building.UniqueIdentifier());
  EXPECT_DOUBLE_EQ(world->cranes->Jobs().begin()->second.FinishTime(), building.ConstructionUpspeedableProcess()->EndTime());

  // 59 leaves the timer running, and two more, 61 in all, carry it past its end.
  Pass(59);
  EXPECT_EQ(building.State(), BuildingState::Constructing);
  Pass(2);
  EXPECT_EQ(building.State(), BuildingState::WaitingForConstructionFinish);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CraneJobs(), 0);
  EXPECT_EQ(building.ConstructionUpspeedableProcess(), nullptr);
  // The key has to be gone from the node too, or a reload would find a timer that no longer
  // belongs to the state.
  EXPECT_FALSE(building.Serialize().Contains(TARNBuilding::ConstructionUpspeedableProcessKey));
}

TEST_F(TARNBuildingTest, NothingToWaitForSkipsTheFinishedEventButAnInstantStartRaisesIt) {
  struct Case {
    bool instant;
    int finishedEvents;
  };
  // Both starts end in the same state and leave no crane job. The event is the difference:
  // quickPlot raises none when started normally and one when started instantly.
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.instant ? "instant" : "timed");
    UseParkBalance(ParkBalance());
    TestBuilding& building = Place("quickPlot");
    int finished = 0;
    building.ConstructionFinishedEvent.Subscribe([&] { ++finished; });
    building.StartConstructing(c.instant);
    EXPECT_EQ(building.State(), BuildingState::WaitingForConstructionFinish);
    EXPECT_EQ(finished, c.finishedEvents);
    EXPECT_EQ(CraneJobs(), 0);
  }
}

TEST_F(TARNBuildingTest, ASaveTakenDuringConstructionResumesTheSameTimerWithoutBookingAgain) {
  StorageDictionary saved;
  double endTime = 0;
  {
    // The block ends the reference and not the building, which stays placed while a second object
    // is made from its save.
    TestBuilding& building = Place("plot");
    building.StartConstructing(false);
    endTime = building.ConstructionUpspeedableProcess()->EndTime();
    saved = building.Serialize();
    ASSERT_TRUE(saved.Contains(TARNBuilding::ConstructionUpspeedableProcessKey));
    // A missing key reads as -1 and fails the comparison.
    EXPECT_EQ(saved.Get<int32_t>(TARNBuilding::StateKey, -1), static_cast<int32_t>(BuildingState::Constructing));
  }
  // The crane booking is the pool's: it stays as it was saved.
  logs.Clear();
  auto restored = Make("plot", Copy(saved));
  ASSERT_EQ(restored->State(), BuildingState::Constructing);
  ASSERT_NE(restored->ConstructionUpspeedableProcess(), nullptr);
  // The end time itself is compared, because a timer started anew could also be over after the
  // Pass(61) below.
  EXPECT_DOUBLE_EQ(restored->ConstructionUpspeedableProcess()->EndTime(), endTime);
  EXPECT_EQ(CraneJobs(), 1);
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "replaced")) << "no second booking";

  Pass(61);
  EXPECT_EQ(restored->State(), BuildingState::WaitingForConstructionFinish);
  EXPECT_EQ(CraneJobs(), 0);
}

TEST_F(TARNBuildingTest, ConstructionRewardsAreEarnedInAnyCurrencyUnlessCapped) {
  struct Case {
    const char* reward;
    // Brings the player to the top level or zoo level first.
    const char* capWith;
    bool paid;
  };
  // XP,10 gains 10 without a cap and 0 after XP,100, and Appeal,4 does the same with Appeal,10.
  // The last row shows that reaching the XP cap does not hold back Cash, which still gains 15.
  const Case cases[] = {
      {"Cash,15", nullptr, true},     {"Gold,2", nullptr, true},     {"XP,10", nullptr, true},
      {"XP,10", "XP,100", false},     {"Appeal,4", nullptr, true},   {"Appeal,4", "Appeal,10", false},
      {"Cash,15", "XP,100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reward) + (c.capWith ? std::string(" capped by ") + c.capWith : ""));
    UseParkBalance(ParkBalance(c.reward));
    // Read after UseParkBalance, as each round has its own balance with its own reward on plot.
    const app::Currency reward = Record("plot").ConstructionReward();
    if (c.capWith) {
      std::string cap = c.capWith;
      const size_t comma = cap.find(',');
      // XP,100 splits at the comma at 2 into the name XP and the amount 100. It is earned before
      // the balance is read below, so it does not count as gained.
      world->gameState->EarnCurrencies(app::Currency(cap.substr(0, comma), std::stoll(cap.substr(comma + 1))),
                                       foundation::CurrenciesEarnedReason::Quest);
    }
    TestBuilding& building = InState(BuildingState::WaitingForConstructionFinish);
    const int64_t before = world->gameState->Balance().GetValue(reward.Name());
    std::vector<app::Currency> announced;
    building.ConstructionRewardEarnedEvent.Subscribe(
        [&](const app::Currency& earned, foundation::decimal multiplier) {
          announced.push_back(earned);
          EXPECT_EQ(multiplier, foundation::decimal(1));
        });
    building.FinishConstruction();
    EXPECT_EQ(building.State(), BuildingState::Normal);
    const int64_t gained = world->gameState->Balance().GetValue(reward.Name()) - before;
    EXPECT_EQ(gained, c.paid ? reward.Value() : 0);
    // A reward that is not paid is not announced either.
    EXPECT_EQ(announced.size(), c.paid ? 1u : 0u);
  }
}

TEST_F(TARNBuildingTest, FinishingLogsTheUnlockAndCountsTheBuilding) {
  TestBuilding& building = InState(BuildingState::WaitingForConstructionFinish);
  // The step list grows as things are logged, so its old size is the index of the first step that
  // finishing adds.
  const size_t stepsBefore = Steps().size();
  auto& built = world->stats->Buildings().NumberOfBuildingsBuilt();
  // built is a live reference, so the count before finishing has to be copied out as a number.
  const int32_t builtBefore = built.Value();
  building.FinishConstruction();
  EXPECT_EQ(built.Value(), builtBefore + 1);
  const std::vector<std::string> after = Steps();
  ASSERT_GT(after.size(), stepsBefore);
  EXPECT_TRUE(after[stepsBefore].starts_with("building_unlock")) << after[stepsBefore];
}

TEST_F(TARNBuildingTest, DemolitionNeedsADestructibleRecord) {
  TestBuilding& building = InState(BuildingState::Normal, "fixedPlot");
  // Refused as a whole: no timer is made, the state stays Normal, and the error names the record's
  // key.
  building.StartDemolishing();
  EXPECT_EQ(building.State(), BuildingState::Normal);
  EXPECT_EQ(building.DemolishUpspeedableProcess(), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "This building cannot be demolished right now: (fixedPlot)!"));
}

TEST_F(TARNBuildingTest, ACancelledDemolitionReturnsToNormalAndSavesNoTimer) {
  TestBuilding& building = InState(BuildingState::Normal);
  building.StartDemolishing();
  // Shows that the key is there while demolishing, so its absence at the end means that cancelling
  // removed it.
  ASSERT_TRUE(building.Serialize().Contains(TARNBuilding::DemolishUpspeedableProcessKey));
  building.CancelDemolish();
  Pass(0);
  EXPECT_EQ(building.State(), BuildingState::Normal);
  EXPECT_TRUE(building.IsOnIsland());
  EXPECT_FALSE(building.Serialize().Contains(TARNBuilding::DemolishUpspeedableProcessKey));
}

TEST_F(TARNBuildingTest, ACompletedDemolitionLogsAndTakesTheBuildingOffItsIsland) {
  TestBuilding& building = InState(BuildingState::Normal);
  std::vector<BuildingState> states;
  // Subscribed when the building is already Normal, so the changes during its construction are not
  // in states.
  building.StateChangedEvent.Subscribe([&](TARNBuilding&, BuildingState s) { states.push_back(s); });
  building.StartDemolishing();
  // Taken after StartDemolishing, so the step checked at the end is logged on completion and not
  // at the start.
  const size_t stepsBefore = Steps().size();
  Pass(29);
  EXPECT_EQ(building.State(), BuildingState::Demolishing);
  Pass(2);
  EXPECT_EQ(building.State(), BuildingState::Destroyed);
  EXPECT_FALSE(building.IsOnIsland());
  EXPECT_EQ(island->Grid().FindGridObject(GridIndex(3, 3)), nullptr);
  EXPECT_EQ(states, (std::vector<BuildingState>{BuildingState::Demolishing, BuildingState::Destroyed}));
  const std::vector<std::string> after = Steps();
  ASSERT_GT(after.size(), stepsBefore);
  EXPECT_TRUE(after[stepsBefore].starts_with("building_demolish")) << after[stepsBefore];
}

TEST_F(TARNBuildingTest, OnlyAWorkingBuildingThatItsKindAllowsGoesIntoTheWarehouse) {
  struct Case {
    const char* name;
    BuildingState state;
    const char* key;
    bool kindAllows;
    bool offIsland;
    bool stored;
  };
  // Each row after the first breaks one condition and must be refused: the state, the record, the
  // kind's own rule or standing on an island.
  const Case cases[] = {
      {"normal and movable", BuildingState::Normal, "plot", true, false, true},
      {"constructing", BuildingState::Constructing, "plot", true, false, false},
      {"waiting for the tap", BuildingState::WaitingForConstructionFinish, "plot", true, false, false},
      {"demolishing", BuildingState::Demolishing, "plot", true, false, false},
      {"record not movable", BuildingState::Normal, "fixedPlot", true, false, false},
      {"the kind objects", BuildingState::Normal, "plot", false, false, false},
      {"off its island", BuildingState::Normal, "plot", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseParkBalance(ParkBalance());
    TestBuilding& building = InState(c.state, c.key);
    building.warehouseRule = c.kindAllows;
    // Removal leaves the state at Normal, so this row is refused for its place alone.
    if (c.offIsland) building.RemoveFromIsland();
    RecordingWarehouse warehouse;
    const size_t stepsBefore = Steps().size();
    EXPECT_EQ(building.TryMoveToWarehouse(warehouse), c.stored);
    EXPECT_EQ(warehouse.stored.size(), c.stored ? 1u : 0u);
    // Storing takes the building off the island. A refusal leaves it where it was, which is off
    // the island only in the last row.
    EXPECT_EQ(building.IsOnIsland(), c.stored ? false : !c.offIsland);
    EXPECT_EQ(building.State(), c.state) << "storing keeps the state, refusing changes nothing";
    if (c.stored) {
      ASSERT_GT(Steps().size(), stepsBefore);
      EXPECT_TRUE(Steps()[stepsBefore].starts_with("building_to_warehouse"));
      EXPECT_TRUE(building.IsSuspended()) << "stored: off any island";
    }
  }
}

TEST_F(TARNBuildingTest, ALongPressOpensMoveModeOnlyForAMovableWorkingBuilding) {
  {
    TestBuilding& building = InState(BuildingState::Normal);
    EXPECT_TRUE(building.OnLongPressed());
    EXPECT_EQ(moves.moved, std::vector<TARNBuilding*>{&building});
  }
  moves.moved.clear();
  UseParkBalance(ParkBalance());
  {
    TestBuilding& fixed = InState(BuildingState::Normal, "fixedPlot");
    EXPECT_TRUE(fixed.OnLongPressed()) << "taken, though nothing opens";
    EXPECT_TRUE(moves.moved.empty());
  }
  UseParkBalance(ParkBalance());
  {
    TestBuilding& constructing = InState(BuildingState::Constructing);
    // False, because the state is not Normal. For fixedPlot above it was true, as that building is
    // in Normal and only its record forbids the move.
    EXPECT_FALSE(constructing.OnLongPressed());
    EXPECT_TRUE(moves.moved.empty());
  }
}

TEST_F(TARNBuildingTest, TheSaveHoldsTheBuildingsKeysAndDropsTheAbsentOnes) {
  TestBuilding& building = InState(BuildingState::Normal, "quickPlot");
  StorageDictionary node = building.Serialize();
  EXPECT_EQ(node.Get<int32_t>(TARNBuilding::StateKey, -1), static_cast<int32_t>(BuildingState::Normal));
  EXPECT_EQ(node.Get<int32_t>(TARNBuilding::BoostedPercentageKey, -1), 0);
  EXPECT_EQ(node.Get<int32_t>(TARNBuilding::BuildingObtainSourceKey, -1),
            static_cast<int32_t>(BuildingObtainSource::ShopPurchase));
  EXPECT_TRUE(node.Contains("UniqueIdentifier"));
  EXPECT_TRUE(node.Contains("Mirrored"));
  // quickPlot has no road module, and in Normal no timer runs, so all three optional keys are
  // absent. The plot placed at the end has the module and shows that the key is written when there
  // is one.
  for (const char* absent : {TARNBuilding::RoadModuleKey, TARNBuilding::ConstructionUpspeedableProcessKey,
                             TARNBuilding::DemolishUpspeedableProcessKey}) {
    EXPECT_FALSE(node.Contains(absent)) << absent;
  }
  EXPECT_TRUE(Place("plot", GridIndex(5, 5)).Serialize().Contains(TARNBuilding::RoadModuleKey));
}

TEST_F(TARNBuildingTest, ANewBuildingStartsInPreviewUnlessItIsAStartingOne) {
  EXPECT_EQ(Make("plot")->State(), BuildingState::Preview);
  // The obtain source decides: Initial skips construction and starts in Normal, while the default
  // of Make starts in Preview.
  auto initial = Make("plot", {}, BuildingObtainSource::Initial);
  EXPECT_EQ(initial->State(), BuildingState::Normal);
  EXPECT_EQ(initial->ObtainSource(), BuildingObtainSource::Initial);
}

TEST_F(TARNBuildingTest, BadSavedValuesReadAsDefaultsWithALog) {
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> write;
    BuildingState state;
    int32_t boost;
    const char* logged;
  };
  // An unreadable state falls back to Normal. A building saved as Constructing whose timer is
  // missing or of the wrong kind goes on to waiting for the tap, so it is not left in a
  // construction that never ends.
  const Case cases[] = {
      {"unknown state", [](StorageDictionary& n) { n.Set(TARNBuilding::StateKey, 42); }, BuildingState::Normal, 0,
       "unknown"},
      {"state of the wrong kind", [](StorageDictionary& n) { n.Set(TARNBuilding::StateKey, std::string("Normal")); },
       BuildingState::Normal, 0, "unknown"},
      {"boost of the wrong kind",
       [](StorageDictionary& n) {
         // A valid state is written so that 2.5 is the one bad value in this case.
         n.Set(TARNBuilding::StateKey, static_cast<int32_t>(BuildingState::Normal));
         n.Set(TARNBuilding::BoostedPercentageKey, 2.5);
       },
       BuildingState::Normal, 0, "BoostedPercentage"},
      {"constructing without its timer",
       [](StorageDictionary& n) { n.Set(TARNBuilding::StateKey, static_cast<int32_t>(BuildingState::Constructing)); },
       BuildingState::WaitingForConstructionFinish, 0, "ConstructionUpspeedableProcess"},
      {"constructing with a timer of the wrong kind",
       [](StorageDictionary& n) {
         n.Set(TARNBuilding::StateKey, static_cast<int32_t>(BuildingState::Constructing));
         n.Set(TARNBuilding::ConstructionUpspeedableProcessKey, 3);
       },
       BuildingState::WaitingForConstructionFinish, 0, "ConstructionUpspeedableProcess"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    StorageDictionary node;
    c.write(node);
    auto building = Make("plot", node);
    // The state is read after a frame, which gives a building without its timer the chance to move
    // on.
    fx.Step();
    EXPECT_EQ(building->State(), c.state);
    EXPECT_EQ(building->ClampedBoostPercentage(), c.boost);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
    EXPECT_EQ(CraneJobs(), 0) << "a lost timer books nothing";
    logs.Clear();
    // Serializing writes the values now in use and not the bad ones, so the second load logs no
    // error.
    auto reloaded = Make("plot", Copy(building->Serialize()));
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u) << "what was written reads back cleanly";
  }
}

TEST_F(TARNBuildingTest, ALostDemolitionTimerEndsTheDemolitionOnceTheBuildingStands) {
  StorageDictionary node;
  node.Set(TARNBuilding::StateKey, static_cast<int32_t>(BuildingState::Demolishing));
  TestBuilding& building = Place("plot", GridIndex(3, 3), node);
  EXPECT_EQ(building.State(), BuildingState::Demolishing);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "DemolishUpspeedableProcess"));
  // The building is still Demolishing right after the load. The next frame ends the demolition,
  // when it is on the island and can be taken off it.
  fx.Step();
  EXPECT_EQ(building.State(), BuildingState::Destroyed);
  EXPECT_FALSE(building.IsOnIsland());
}

TEST_F(TARNBuildingTest, TheBoostPercentageIsClampedWhenRead) {
  // 150 reads as 100 and -5 as 0, but the save keeps 150 and -5, so the limit applies in the
  // getter and not on loading.
  for (const auto& [stored, clamped] : {std::pair{150, 100}, std::pair{-5, 0}, std::pair{40, 40}}) {
    StorageDictionary node;
    node.Set(TARNBuilding::BoostedPercentageKey, stored);
    auto building = Make("plot", node);
    EXPECT_EQ(building->ClampedBoostPercentage(), clamped);
    building->UpdateBoostPercentage();
    EXPECT_EQ(building->Serialize().Get<int32_t>(TARNBuilding::BoostedPercentageKey, 0), stored)
        << "the hook keeps the stored value";
  }
}

TEST_F(TARNBuildingTest, AReleasedOrDroppedBuildingLeavesNoRoutineRunning) {
  {
    TestBuilding& building = Place("plot");
    building.StartConstructing(false);
    building.Release();
    // Long enough to end the construction, as the timer test shows. Release comes first, so the
    // state no longer moves.
    Pass(61);
    EXPECT_EQ(building.State(), BuildingState::Constructing) << "its routine was stopped";
  }
  // Dropped mid-construction and mid-demolition: the frames after must not touch it.
  auto constructing = Make("plot");
  constructing->StartConstructing(false);
  auto demolishing = Make("plot", {}, BuildingObtainSource::Initial);
  demolishing->StartDemolishing();
  // Both are destroyed with their routines under way. Pass(61) then runs beyond both timers, and
  // the test passes if no frame reaches a destroyed building.
  constructing.reset();
  demolishing.reset();
  Pass(61);
  SUCCEED();
}

TEST_F(TARNBuildingTest, StartingAndWarehouseBuildingsAreCountedWithoutAStateChange) {
  auto building = Make("plot");
  std::vector<BuildingState> states;
  building->StateChangedEvent.Subscribe([&](TARNBuilding&, BuildingState s) { states.push_back(s); });
  const size_t stepsBefore = Steps().size();
  auto& built = world->stats->Buildings().NumberOfBuildingsBuilt();
  const int32_t builtBefore = built.Value();
  // Adds one to the count without a state event or a logged step, unlike FinishConstruction, which
  // logs the unlock.
  building->StartingBuildingConstructed();
  EXPECT_EQ(built.Value(), builtBefore + 1);
  building->PlacedFromWarehouse();
  EXPECT_EQ(built.Value(), builtBefore + 1) << "a building back from the warehouse is not built again";
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(Steps().size(), stepsBefore);
}

TEST_F(TARNBuildingTest, OnlyAWorkingBuildingIsAVisitorQuestTarget) {
  TestBuilding& building = Place("plot");
  building.StartConstructing(false);
  EXPECT_FALSE(building.GetVisitorQuestBuildingModule().CanBeVisitorQuestTarget());
  // Cuts the running construction to nothing, so Pass(0) ends it and the building is waiting when
  // FinishConstruction is called.
  building.OverrideConstructionDuration(0);
  Pass(0);
  building.FinishConstruction();
  EXPECT_TRUE(building.GetVisitorQuestBuildingModule().CanBeVisitorQuestTarget());
}

}  // namespace
}  // namespace fernwake::buildings::testing
