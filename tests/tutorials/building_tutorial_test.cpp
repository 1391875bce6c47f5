/*
 * Runs a small BuildingTutorial subclass through the real manager and island to pin down how a
 * building is picked, held, replaced and dropped. The subclass matches buildings by base key and
 * counts releases, while the fixture places and removes kit buildings on the current island.
 * Removals, island changes and explicit evaluations each make the tutorial search again: a match
 * keeps the run going, and none stops it. The tests read the outcome from the held building, the
 * step announcements and the manager's log, which Take empties so that later checks see new
 * entries alone.
 */
#include "tutorials/building_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorials/tutorial_fixture.h"

namespace fernwake::tutorials::testing {
namespace {

using island::testing::KitBuilding;
using Strings = std::vector<std::string>;
using T = TutorialType;

// About the first kit building with the wanted base key.
class BenchTutorial final : public BuildingTutorial<KitBuilding> {
 public:
  using BuildingTutorial::BuildingTutorial;
  bool CanQuit() const override { return true; }
  void Evaluate() { EvaluateBuilding(); }
  // Read at each predicate call. Assigning it raises no event, so a running tutorial keeps its
  // building until Evaluate or an island event searches again.
  std::string wanted = "bench";
  int released = 0;

 protected:
  // Whole-key equality: with wanted at "bench", a placed "longBench" is passed over.
  bool BuildingPredicate(KitBuilding& building) override { return building.BaseKey() == wanted; }
  void ReleaseBuilding() override { ++released; }
};

class BuildingTutorialTest : public TutorialTest {
 protected:
  // A building tutorial for MoveFirstHabitat, the fake Introduction before it in priority.
  BenchTutorial& MakeBench() {
    TutorialCatalogue catalogue = Fakes({T::Introduction});
    catalogue.push_back({T::MoveFirstHabitat, [this](const TutorialArguments& arguments) {
                           auto made = std::make_unique<BenchTutorial>(arguments);
                           // The raw pointer is taken before ownership goes to the caller; bench
                           // is null until MakeFrom has run this factory.
                           bench = made.get();
                           return made;
                         }});
    MakeFrom(catalogue);
    return *bench;
  }
  island::Island& Current() { return *islands->CurrentIsland(); }
  KitBuilding& Place(const std::string& key, foundation::GridIndex index) {
    std::unique_ptr<island::IslandBuilding> building =
        factory.DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    // Taken before PlaceBuilding, which is handed the owning pointer itself; the returned
    // reference must not depend on that pointer still being filled.
    auto* kit = static_cast<KitBuilding*>(building.get());
    EXPECT_TRUE(Current().PlaceBuilding(building, index, false));
    return *kit;
  }
  // Keeping the tile in taken leaves references to the removed building usable until a test clears
  // the vector.
  void Remove(KitBuilding& building) { taken.push_back(Current().TakeGridTile(building)); }

  BenchTutorial* bench = nullptr;
  std::vector<std::unique_ptr<island::GridTile>> taken;
};

TEST_F(BuildingTutorialTest, TheFirstMatchingBuildingOfTheIslandIsPickedAndHeldWhileItStillMatches) {
  BenchTutorial& t = MakeBench();
  EXPECT_FALSE(manager->HasActiveTutorial());
  // Placed ahead of both benches, so a search that ignored the predicate would pick this one and
  // fail below.
  KitBuilding& other = Place("longBench", {1, 1});
  KitBuilding& first = Place("bench", {3, 3});
  KitBuilding& second = Place("bench", {5, 5});
  EXPECT_TRUE(t.CanBegin());
  EXPECT_EQ(t.Building(), &first);
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  EXPECT_EQ(t.Building(), &first);

  // Another building leaving changes nothing; the held one leaving moves the tutorial on, same step.
  int changes = 0;
  // Subscribed after the start, so the run's own first announcement is not counted.
  host::EventSubscription<> changed(t.StateChangedEvent, [&] { ++changes; });
  Remove(other);
  EXPECT_EQ(changes, 0);
  Remove(first);
  EXPECT_EQ(t.Building(), &second);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manager->ActiveTutorial(), &t);

  // The last one leaving stops the run; it cannot begin until a match stands again.
  Take();
  Remove(second);
  EXPECT_EQ(Take(), (Strings{"stopped MoveFirstHabitat", "none"}));
  EXPECT_EQ(t.Building(), nullptr);
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_FALSE(t.CanBegin());
  Place("bench", {6, 6});
  EXPECT_TRUE(t.CanBegin());
}

TEST_F(BuildingTutorialTest, BeginWithoutABuildingStopsOnceAndLeavesTheNextTutorialRunning) {
  BenchTutorial& t = MakeBench();
  KitBuilding& only = Place("bench", {3, 3});
  ASSERT_TRUE(t.CanBegin());
  // The building is gone before the run begins; the stop starts the introduction.
  Remove(only);
  taken.clear();
  Fake(T::Introduction).canBegin = true;
  Take();
  TutorialCalls();
  // Started directly, with no match standing. The stop happens inside this call and starts the
  // introduction, so the outer start must not put its own tutorial back as the active one when it
  // resumes.
  manager->StartTutorial(t);
  EXPECT_EQ(Take(), (Strings{"started MoveFirstHabitat", "stopped MoveFirstHabitat", "started Introduction"}));
  EXPECT_EQ(manager->ActiveTutorial(), &Fake(T::Introduction));
  // The building it no longer holds is not handed to the subclass.
  EXPECT_EQ(t.released, 0);
  EXPECT_TRUE(TriggersOff());
  EXPECT_EQ(ads.held, (std::set<const void*>{manager.get()}));
}

TEST_F(BuildingTutorialTest, AnIslandChangeMovesTheSearchToTheNewIslandOrStops) {
  BenchTutorial& t = MakeBench();
  KitBuilding& held = Place("bench", {3, 3});
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  EXPECT_EQ(t.Building(), &held);
  // The release count is compared as a difference, so releases during the start do not matter.
  const int released = t.released;
  // Reported again: released, then found again on it.
  islands->IslandChangedEvent.Raise(islands->CurrentIsland());
  EXPECT_EQ(t.released, released + 1);
  EXPECT_EQ(t.Building(), &held);
  EXPECT_EQ(manager->ActiveTutorial(), &t);
  // No island: nothing to find.
  Take();
  islands->CloseCurrentIsland();
  EXPECT_EQ(Take(), (Strings{"stopped MoveFirstHabitat", "none"}));
  EXPECT_EQ(t.Building(), nullptr);
  // A removal on the island after the run ended reaches nothing.
  islands->OpenIsland(foundation::IslandId::Island01);
  // Remove works on the current island, hence the reopening first. An empty log shows that the
  // ended run no longer listens there.
  Remove(held);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(BuildingTutorialTest, EvaluateSearchesAfreshAndAPredicateThatNoLongerHoldsDropsTheBuilding) {
  BenchTutorial& t = MakeBench();
  Place("bench", {3, 3});
  KitBuilding& longBench = Place("longBench", {5, 5});
  manager->TryStartTutorial();
  ASSERT_EQ(manager->ActiveTutorial(), &t);
  // The bench still stands but stops matching, so the search must move to longBench instead of
  // keeping what it holds.
  t.wanted = "longBench";
  int changes = 0;
  host::EventSubscription<> changed(t.StateChangedEvent, [&] { ++changes; });
  t.Evaluate();
  EXPECT_EQ(t.Building(), &longBench);
  EXPECT_EQ(changes, 1);
  t.wanted = "none";
  t.Evaluate();
  EXPECT_FALSE(manager->HasActiveTutorial());
  EXPECT_EQ(t.Building(), nullptr);
}

TEST_F(BuildingTutorialTest, ABuildingPickedByCanBeginThatLeftIsNotUsedAgain) {
  BenchTutorial& t = MakeBench();
  KitBuilding& first = Place("bench", {3, 3});
  ASSERT_TRUE(t.CanBegin());
  ASSERT_EQ(t.Building(), &first);
  Remove(first);
  // Destroys the first bench, so a pointer remembered from the earlier CanBegin would dangle; the
  // second call has to search again.
  taken.clear();
  KitBuilding& second = Place("bench", {5, 5});
  EXPECT_TRUE(t.CanBegin());
  EXPECT_EQ(t.Building(), &second);
}

TEST_F(BuildingTutorialTest, ACompletedBuildingTutorialCannotBeginAndSearchesNothing) {
  // Written before MakeBench so that the tutorial finds the saved flag when it is made.
  managerNode.GetStorageDict("12").Set("IsCompleted", true);
  BenchTutorial& t = MakeBench();
  Place("bench", {3, 3});
  EXPECT_FALSE(t.CanBegin());
  // A matching bench stands, so null here means completion is checked before the search.
  EXPECT_EQ(t.Building(), nullptr);
}

}  // namespace
}  // namespace fernwake::tutorials::testing
