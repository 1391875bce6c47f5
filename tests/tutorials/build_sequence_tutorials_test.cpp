// The advisor lines of the building sequences and the road tutorials over the real tutorial
// manager and islands: the lines' order and start conditions; which building the road tutorial
// asks a road for, its run while roads are laid, and a building that leaves while it is held.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "host/storage/resources.h"
#include "tutorial_fixture.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/build_sequence_tutorials.h"
#include "tutorials/employee_lounge_range.h"

namespace fernwake::tutorials {
namespace {

using buildings::testing::ParkRecord;
using buildings::testing::TestBuilding;
using persistence::StorageDictionary;
using testing::Name;
using foundation::GridIndex;
using foundation::TutorialType;
using T = TutorialType;
using Strings = std::vector<std::string>;

// ---- the lines ---------------------------------------------------------------------------------

class BuildSequenceDialogsTest : public testing::TutorialTest {
 protected:
  template <class D>
  D& MakeDialog(T required) {
    std::vector<T> before;
    // The tutorial of the earlier sequence, and the member before it in its own sequence.
    if (required != T::None) before.push_back(required);
    TutorialCatalogue catalogue = Fakes(before);
    catalogue.push_back({D::Type, [this](const TutorialArguments& arguments) {
                           auto made = std::make_unique<D>(arguments);
                           dialog = made.get();
                           return made;
                         }});
    if (D::Type == T::BuildFacilitiesEpilogue) {
      // The epilogue also follows the facility road, the member before it.
      catalogue.insert(catalogue.end() - 1, Fakes({T::BuildFacilityRoad}).front());
    }
    MakeFrom(catalogue);
    return *static_cast<D*>(dialog);
  }
  // Marks the fake completed (the earlier members of its sequence are not here) and lets the
  // manager look for a tutorial.
  void Complete(T type) {
    Fake(type).Quit();
    ASSERT_TRUE(Fake(type).IsCompleted());
    manager->TryStartTutorial();
  }


 public:
  Tutorial* ActiveTutorial() const { return manager->ActiveTutorial(); }

 protected:
  Tutorial* dialog = nullptr;
};

// Each line tutorial: how many lines it has and the tutorial it waits for.
template <class D>
struct Lines {
  using Dialog = D;
  int lines;
  T required;
};

template <class D>
void PlayThrough(BuildSequenceDialogsTest& test, D& tutorial, int lines) {
  int changes = 0;
  host::EventSubscription<> changed(tutorial.StateChangedEvent, [&] { ++changes; });
  ASSERT_TRUE(tutorial.IsRunning());
  EXPECT_EQ(static_cast<int>(tutorial.State()), 0);
  for (int line = 1; line < lines; ++line) {
    tutorial.Continue();
    EXPECT_EQ(static_cast<int>(tutorial.State()), line);
  }
  EXPECT_EQ(changes, lines - 1);
  EXPECT_FALSE(tutorial.IsCompleted());
  tutorial.Continue();
  EXPECT_TRUE(tutorial.IsCompleted());
  EXPECT_FALSE(tutorial.IsRunning());
  // A late continue of the ended run does nothing.
  tutorial.Continue();
  EXPECT_EQ(test.ActiveTutorial(), nullptr);
}

TEST_F(BuildSequenceDialogsTest, EachLineTutorialWaitsForItsTutorialThenPlaysItsLinesAndFinishesAfterTheLast) {
  const auto check = [this](auto tag, int lines, T required) {
    using D = typename decltype(tag)::Dialog;
    SCOPED_TRACE(Name(D::Type));
    D& tutorial = MakeDialog<D>(required);
    if (required != T::None) {
      EXPECT_FALSE(tutorial.CanBegin());
      EXPECT_FALSE(tutorial.IsRunning());
      Complete(required);
      if (D::Type == T::BuildFacilitiesEpilogue) {
        // The first facility alone is not enough: the facility road comes between.
        EXPECT_FALSE(tutorial.IsRunning());
        Complete(T::BuildFacilityRoad);
      }
    }
    PlayThrough(*this, tutorial, lines);
    Unmake();
  };
  check(Lines<BuildHabitatIntroductionTutorial>{}, 2, T::None);
  check(Lines<BuildFirstFoodStorageIntroductionTutorial>{}, 1, T::AddFirstHabitatAnimal);
  check(Lines<BuildFirstEmployeeLoungeIntroductionTutorial>{}, 1, T::BuildFirstFoodStorage);
  check(Lines<BuildFacilityIntroductionTutorial>{}, 2, T::BuildFirstEmployeeLounge);
  check(Lines<BuildFacilitiesEpilogueTutorial>{}, 1, T::BuildFirstFacility);
}

TEST_F(BuildSequenceDialogsTest, ARestartedIntroductionBeginsAtItsFirstLine) {
  auto& tutorial = MakeDialog<BuildHabitatIntroductionTutorial>(T::None);
  ASSERT_TRUE(tutorial.IsRunning());
  tutorial.Continue();
  EXPECT_EQ(tutorial.State(), BuildHabitatIntroductionTutorial::TutorialState::Dialog2);
  // A reload: a new manager on the same node.
  auto& again = MakeDialog<BuildHabitatIntroductionTutorial>(T::None);
  ASSERT_TRUE(again.IsRunning());
  EXPECT_EQ(again.State(), BuildHabitatIntroductionTutorial::TutorialState::Dialog1);
}

// ---- the road ----------------------------------------------------------------------------------

// A grass island of two blocks whose column u = 3 is water.
island::IslandSetup WaterColumnSetup() {
  island::IslandSetup setup = island::testing::TwoBlockSetup();
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  for (int v = 0; v < 8; ++v) f.Tiles[static_cast<size_t>(v * 16 + 3)] = foundation::SurfaceType::Water;
  f.Expansions = {island::testing::Entry(0, 0, true), island::testing::Entry(1, 0)};
  return island::IslandSetup(f);
}

class BuildRoadTutorialTest : public testing::TutorialTest {
 protected:
  island::IslandSetup IslandLayout() const override { return WaterColumnSetup(); }
  std::string Balance() const override {
    // "stall" needs a road; "bin" does not (no road module).
    return TutorialTest::Balance() +
           ParkRecord("stall", "decoration", "constructionDurationSeconds = 0;demolishDurationSeconds = 0") +
           ParkRecord("bin", "decoration",
                      "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false");
  }
  void TearDown() override {
    Unmake();
    taken.clear();
    TutorialTest::TearDown();
  }

  // The road tutorial of the habitat sequence, whose shop tutorial (a fake) the test completes.
  BuildRoadTutorial& MakeRoad() {
    setups[T::BuildFirstHabitat].canBegin = false;
    TutorialCatalogue catalogue = Fakes({T::BuildFirstHabitat});
    catalogue.push_back({T::BuildHabitatRoad, [this](const TutorialArguments& arguments) {
                           auto made = std::make_unique<BuildRoadTutorial>(arguments);
                           road = made.get();
                           return made;
                         }});
    MakeFrom(catalogue);
    return *road;
  }
  // The shop tutorial counts as completed (the introduction before it is not here), so the road
  // tutorial may begin.
  void Begin() {
    Fake(T::BuildFirstHabitat).Quit();
    manager->TryStartTutorial();
  }
  island::Island& Current() { return *islands->CurrentIsland(); }
  TestBuilding& Place(const std::string& key, GridIndex index) {
    auto made = std::make_unique<TestBuilding>(StorageDictionary{}, Record(key), TileDependencies(), index,
                                               foundation::BuildingObtainSource::ShopPurchase,
                                               TestBuilding::Parts{});
    made->InitializeState();
    TestBuilding& building = *made;
    std::unique_ptr<island::IslandBuilding> owned = std::move(made);
    EXPECT_TRUE(Current().PlaceBuilding(owned, index, false)) << key << " at " << index.ToString();
    building.StartConstructing(true);
    building.FinishConstruction();
    return building;
  }
  island::IslandRoad* Road(GridIndex index) {
    return Current().PlaceRoad(static_cast<const app::RoadProperties&>(Tile("Path")), index);
  }
  void Remove(TestBuilding& building) { taken.push_back(Current().TakeGridTile(building)); }
  // No manager, and nothing on the island.
  void Clear(const std::vector<TestBuilding*>& placed) {
    Unmake();
    for (TestBuilding* building : placed)
      if (building->IsOnIsland()) Remove(*building);
    for (island::IGridObject* object : Current().Roads()) taken.push_back(Current().TakeGridTile(*object->AsGridTile()));
    taken.clear();
    // The next manager starts from a new game's tutorials.
    managerNode = StorageDictionary{};
  }

  BuildRoadTutorial* road = nullptr;
  std::vector<std::unique_ptr<island::GridTile>> taken;
};

TEST_F(BuildRoadTutorialTest, TheFirstBuildingWithoutARoadThatCanGetOneIsAskedFor) {
  // Column 3 is water; the open block ends at u = 7, v = 7. `want` is the stall asked for, or -1.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, GridIndex>> buildings;
    std::vector<GridIndex> roads;
    int want;
  };
  const Case cases[] = {
      {"a stall on open grass", {{"stall", {5, 5}}}, {}, 0},
      {"a stall with a road along a side", {{"stall", {5, 5}}}, {{6, 5}}, -1},
      {"a stall with a road only at a corner", {{"stall", {5, 5}}}, {{6, 6}}, 0},
      {"a building without a road module", {{"bin", {5, 5}}}, {}, -1},
      {"a stall walled in by bins", {{"stall", {5, 5}}, {"bin", {4, 5}}, {"bin", {6, 5}}, {"bin", {5, 4}}, {"bin", {5, 6}}},
       {}, -1},
      {"a stall in the grid's corner with both neighbours taken", {{"stall", {0, 0}}, {"bin", {1, 0}}, {"bin", {0, 1}}},
       {}, -1},
      {"a stall whose only free neighbour is locked land", {{"stall", {7, 0}}, {"bin", {6, 0}}, {"bin", {7, 1}}}, {}, -1},
      {"a stall whose only free neighbour is water", {{"stall", {2, 0}}, {"bin", {1, 0}}, {"bin", {2, 1}}}, {}, -1},
      {"a stall with one free grass neighbour beside water", {{"stall", {2, 0}}, {"bin", {1, 0}}}, {}, 0},
      {"the first of two in the island's order", {{"bin", {0, 7}}, {"stall", {6, 2}}, {"stall", {5, 5}}}, {}, 1},
      {"the second when the first has its road", {{"stall", {6, 2}}, {"stall", {5, 5}}}, {{6, 3}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildRoadTutorial& tutorial = MakeRoad();
    std::vector<TestBuilding*> placed;
    for (const auto& [key, index] : c.buildings) placed.push_back(&Place(key, index));
    for (GridIndex index : c.roads) ASSERT_NE(Road(index), nullptr);
    Begin();
    buildings::TARNBuilding* found = reinterpret_cast<buildings::TARNBuilding*>(1);
    const bool any = tutorial.TryFindBuildingWithMissingRoad(found);
    if (c.want < 0) {
      EXPECT_FALSE(any);
      EXPECT_EQ(found, nullptr);
      // Nothing to ask for: the run completes at once.
      EXPECT_TRUE(tutorial.IsCompleted());
    } else {
      EXPECT_TRUE(any);
      EXPECT_EQ(found, placed[static_cast<size_t>(c.want)]);
      EXPECT_TRUE(tutorial.IsRunning());
      EXPECT_EQ(tutorial.Building(), found);
    }
    Clear(placed);
  }
}

TEST_F(BuildRoadTutorialTest, ARoadToOneBuildingMovesOnToTheNextAndTheLastNeededRoadFinishesTheRun) {
  BuildRoadTutorial& tutorial = MakeRoad();
  TestBuilding& first = Place("stall", {6, 2});
  TestBuilding& second = Place("stall", {2, 6});
  Begin();
  ASSERT_TRUE(tutorial.IsRunning());
  EXPECT_EQ(tutorial.Building(), &first);
  Take();

  // A road that serves nobody changes nothing.
  ASSERT_NE(Road({0, 0}), nullptr);
  EXPECT_EQ(tutorial.Building(), &first);
  ASSERT_NE(Road({6, 3}), nullptr);
  EXPECT_TRUE(tutorial.IsRunning());
  EXPECT_EQ(tutorial.Building(), &second);
  EXPECT_TRUE(Take().empty());

  ASSERT_NE(Road({2, 7}), nullptr);
  EXPECT_FALSE(tutorial.IsRunning());
  EXPECT_TRUE(tutorial.IsCompleted());
  EXPECT_EQ(tutorial.Building(), nullptr);
  EXPECT_EQ(Take(), (Strings{"stopped BuildHabitatRoad", "none", "finished BuildHabitatRoad"}));
  // Roads laid after the run reach nothing.
  ASSERT_NE(Road({1, 0}), nullptr);
  Clear({&first, &second});
}

TEST_F(BuildRoadTutorialTest, ABuildingThatLeavesTheIslandWhileAskedForIsNeverHeld) {
  // Demolished or taken into the warehouse, the building goes off the island the same way.
  BuildRoadTutorial& tutorial = MakeRoad();
  TestBuilding& first = Place("stall", {6, 2});
  TestBuilding& other = Place("stall", {2, 6});
  TestBuilding& bin = Place("bin", {0, 0});
  Begin();
  ASSERT_EQ(tutorial.Building(), &first);
  Take();

  // Another building leaving changes nothing.
  Remove(bin);
  EXPECT_EQ(tutorial.Building(), &first);
  // The held one leaving: the next is asked for, in the same run.
  Remove(first);
  EXPECT_TRUE(tutorial.IsRunning());
  EXPECT_EQ(tutorial.Building(), &other);
  EXPECT_TRUE(Take().empty());

  // The last one leaving: the run stops without completing; with nothing to ask for, the next
  // start completes it at once.
  Remove(other);
  EXPECT_EQ(tutorial.Building(), nullptr);
  EXPECT_FALSE(tutorial.IsRunning());
  EXPECT_EQ(Take(), (Strings{"stopped BuildHabitatRoad", "started BuildHabitatRoad", "stopped BuildHabitatRoad",
                             "none", "finished BuildHabitatRoad"}));
  EXPECT_TRUE(tutorial.IsCompleted());
  Clear({});
}

// ---- the lounge's range ------------------------------------------------------------------------

// The shipped balance ("staffLounge" reaches 4 cells at its first level) and "tinyLounge", a copy
// that reaches 1 cell at its first level.
std::string LoungeBalance() {
  const std::string shipped = *host::Resources::LoadText("fern.objects.properties");
  std::string copy;
  size_t at = 0;
  while (at < shipped.size()) {
    size_t end = shipped.find('\n', at);
    if (end == std::string::npos) end = shipped.size();
    const std::string line = shipped.substr(at, end - at);
    if (line.starts_with("staffLounge.") && !line.starts_with("staffLounge.level1.range"))
      copy += "tinyLounge." + line.substr(std::string("staffLounge.").size()) + "\n";
    at = end + 1;
  }
  return shipped + copy + "tinyLounge.level1.range = 1\n";
}

class LoungeRangeTest : public testing::TutorialTest {
 protected:
  std::string Balance() const override { return LoungeBalance(); }
  void SetUp() override {
    TutorialTest::SetUp();
    realFactory = std::make_unique<buildings::GridTileFactory>(TileDependencies(), nullptr);
  }
  void TearDown() override {
    for (island::IslandBuilding* building : placed)
      if (building->IsOnIsland()) taken.push_back(islands->CurrentIsland()->TakeGridTile(*building));
    taken.clear();
    TutorialTest::TearDown();
  }
  island::IslandBuilding& Put(const std::string& key, GridIndex index) {
    std::unique_ptr<island::IslandBuilding> building =
        realFactory->DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    island::IslandBuilding* raw = building.get();
    EXPECT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false)) << key;
    placed.push_back(raw);
    return *raw;
  }
  // A 2 x 2 preview whose far corner is the index.
  static foundation::GridArea Preview(GridIndex index) { return foundation::GridArea(index, foundation::GridSize(2, 2)); }

  std::unique_ptr<buildings::GridTileFactory> realFactory;
  std::vector<island::IslandBuilding*> placed;
  std::vector<std::unique_ptr<island::GridTile>> taken;
};

TEST_F(LoungeRangeTest, WithAFacilityOnTheIslandTheLoungeGoesOnlyWhereABuildingTakingEmployeesIsInItsFirstRange) {
  // The burger stand covers u, v 6..7; a preview covers its index and the cell before on each axis.
  Put("burgerStand", {7, 7});
  struct Case {
    const char* lounge;
    GridIndex preview;
    bool placeable;
  };
  const Case cases[] = {
      {"staffLounge", {3, 3}, true},   // 4 cells from 2..3 reach 7: overlapping
      {"staffLounge", {2, 7}, true},   // u 1..2 reach 6, the stand's first column
      {"staffLounge", {1, 7}, false},  // u 0..1 reach 5: one short
      {"staffLounge", {1, 1}, false},
      {"tinyLounge", {5, 5}, true},    // 4..5 reach 6: the corner cell
      {"tinyLounge", {4, 4}, false},   // 3..4 reach 5: one short, though later levels reach further
      {"tinyLounge", {5, 3}, false},   // v 2..3 reach 4: beside, out of range
      {"tinyLounge", {4, 7}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lounge) + " at " + c.preview.ToString());
    EmployeeLoungeRangeCheck check(&Record(c.lounge));
    ASSERT_NE(check.EmployeeLoungeBuildingProperties(), nullptr);
    EXPECT_EQ(check.CanPlace(Record(c.lounge), Preview(c.preview), islands->CurrentIsland()), c.placeable);
    EXPECT_TRUE(check.RangeChecked());
  }
  EXPECT_EQ(EmployeeLoungeRangeCheck::FirstLevelRange(
                *dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(&Record("tinyLounge"))),
            1);
}

TEST_F(LoungeRangeTest, NoRestrictionWithoutAFacilityForAnotherRecordOrAnotherTarget) {
  island::Island* current = islands->CurrentIsland();
  EmployeeLoungeRangeCheck lounge(&Record("staffLounge"));
  // No facility building on the island: anywhere, and nothing counts as tested.
  EXPECT_FALSE(EmployeeLoungeRangeCheck::FacilityRequirementMet(current));
  EXPECT_TRUE(lounge.CanPlace(Record("staffLounge"), Preview({1, 1}), current));
  EXPECT_FALSE(lounge.RangeChecked());
  // A lounge is no facility, and buildings that take employees are far away.
  Put("staffLounge", {7, 7});
  EXPECT_TRUE(lounge.CanPlace(Record("staffLounge"), Preview({1, 1}), current));

  Put("burgerStand", {7, 4});
  EXPECT_TRUE(EmployeeLoungeRangeCheck::FacilityRequirementMet(current));
  // Another record than the target, and a target that is no lounge, are never restricted.
  EXPECT_TRUE(lounge.CanPlace(Record("tinyLounge"), Preview({1, 1}), current));
  EmployeeLoungeRangeCheck stand(&Record("burgerStand"));
  EXPECT_EQ(stand.EmployeeLoungeBuildingProperties(), nullptr);
  EXPECT_TRUE(stand.CanPlace(Record("burgerStand"), Preview({1, 1}), current));
  EXPECT_FALSE(lounge.RangeChecked());
  EXPECT_FALSE(stand.RangeChecked());
  EXPECT_FALSE(EmployeeLoungeRangeCheck::FacilityRequirementMet(nullptr));
}

TEST_F(LoungeRangeTest, TheFirstTestAndTheBuildConfirmationEachRaiseTheCheckedEventOnce) {
  Put("burgerStand", {7, 7});
  EmployeeLoungeRangeCheck check(&Record("staffLounge"));
  int raised = 0;
  host::EventSubscription<> changed(check.RangeCheckedEvent, [&] { ++raised; });
  check.ResetRange();
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(check.CanPlace(Record("staffLounge"), Preview({1, 1}), islands->CurrentIsland()));
  EXPECT_TRUE(check.CanPlace(Record("staffLounge"), Preview({4, 4}), islands->CurrentIsland()));
  EXPECT_EQ(raised, 1);
  check.ResetRange();
  EXPECT_FALSE(check.RangeChecked());
  EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace fernwake::tutorials
