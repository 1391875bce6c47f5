// The running game's tutorials against the priority table: every tutorial at its priority, built
// from the class meant for its type, and every type the game leaves out named with what it waits
// for, in the line the game logs once at its start.
#include "root/tutorial_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "root/game_fixture.h"
#include "tutorials/breed_feed_tutorials.h"
#include "tutorials/build_first_employee_lounge_tutorial.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/build_sequence_tutorials.h"
#include "tutorials/collect_tutorials.h"
#include "tutorials/habitat_tutorials.h"
#include "tutorials/highlight_tutorials.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/milestones_event_tutorials.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"
#include "tutorials/specific_building_shop_tutorial.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;
using IsClass = std::function<bool(const tutorials::Tutorial&)>;

// The pointer form of dynamic_cast yields null on a mismatch instead of throwing, so the predicate
// simply answers false. It also accepts a class derived from T. T appears in no parameter, so each
// caller has to spell it out.
template <class T>
IsClass Is() {
  return [](const tutorials::Tutorial& tutorial) { return dynamic_cast<const T*>(&tutorial) != nullptr; };
}

// The priority serves twice: as the index into the manager's PriorityOrder() and as the number in
// brackets in the expected log line.
struct Row {
  int priority;
  TutorialType type;
  IsClass isClass;  // none: the game leaves the type out
};

// Rows must stand in ascending priority without gaps, because the test walks them in this order
// while it steps through the built list.
const std::vector<Row>& PriorityTable() {
  using namespace tutorials;
  // Some classes serve several types: SpecificBuildingShopTutorial stands at 2, 8 and 14,
  // BuildRoadTutorial at 4, 9, 12 and 15. The class check alone can't tell those rows apart, so
  // the test compares the type as well.
  static const std::vector<Row> table{
      {0, TutorialType::Introduction, Is<IntroductionTutorial>()},
      {1, TutorialType::BuildHabitatIntroduction, Is<BuildHabitatIntroductionTutorial>()},
      {2, TutorialType::BuildFirstHabitat, Is<SpecificBuildingShopTutorial>()},
      {3, TutorialType::MoveFirstHabitat, Is<MoveFirstHabitatTutorial>()},
      {4, TutorialType::BuildHabitatRoad, Is<BuildRoadTutorial>()},
      {5, TutorialType::HighlightStoryChapterTaskCompleted, Is<HighlightStoryChapterTaskCompletedTutorial>()},
      {6, TutorialType::AddFirstHabitatAnimal, Is<AddHabitatAnimalTutorial>()},
      {7, TutorialType::BuildFirstFoodStorageIntroduction, Is<BuildFirstFoodStorageIntroductionTutorial>()},
      {8, TutorialType::BuildFirstFoodStorage, Is<SpecificBuildingShopTutorial>()},
      {9, TutorialType::BuildFoodRoad, Is<BuildRoadTutorial>()},
      {10, TutorialType::BuildFirstEmployeeLoungeIntroduction, Is<BuildFirstEmployeeLoungeIntroductionTutorial>()},
      {11, TutorialType::BuildFirstEmployeeLounge, Is<BuildFirstEmployeeLoungeTutorial>()},
      {12, TutorialType::BuildEmployeeRoad, Is<BuildRoadTutorial>()},
      {13, TutorialType::BuildFacilityIntroduction, Is<BuildFacilityIntroductionTutorial>()},
      {14, TutorialType::BuildFirstFacility, Is<SpecificBuildingShopTutorial>()},
      {15, TutorialType::BuildFacilityRoad, Is<BuildRoadTutorial>()},
      {16, TutorialType::BuildFacilitiesEpilogue, Is<BuildFacilitiesEpilogueTutorial>()},
      {17, TutorialType::CollectFirstFood, Is<CollectFirstFoodTutorial>()},
      {18, TutorialType::FeedFirstAnimal, Is<FeedFirstAnimalTutorial>()},
      {19, TutorialType::CollectFirstAppeal, Is<CollectFirstAppealTutorial>()},
      {20, TutorialType::HighlightZooEntrance, Is<HighlightZooEntranceTutorial>()},
      {21, TutorialType::AddFirstHabitatItem, Is<AddHabitatItemTutorial>()},
      {22, TutorialType::Outro, Is<OutroTutorial>()},
      {23, TutorialType::HighlightBreedingRequirements, Is<HighlightBreedingRequirementsTutorial>()},
      {24, TutorialType::BreedFirstAnimal, Is<BreedFirstAnimalTutorial>()},
      {25, TutorialType::ZovUzidEvent, Is<ZovUzidEventTutorial>()},
      {26, TutorialType::ZuderAdazuvEvent, Is<ZuderAdazuvEventTutorial>()},
  };
  return table;
}

class TutorialCatalogueTest : public testing::GameRootTest {
 protected:
  // The balance is chosen in the constructor, so it is in place before the test body opens the
  // game.
  TutorialCatalogueTest() { UseBalance(ShippedBalanceText()); }
};

TEST_F(TutorialCatalogueTest, EveryTutorialIsAtItsPriorityAndEveryAbsentOneSaysWhatItWaitsFor) {
  // The capture has to exist before the game starts, since the line checked at the end is logged
  // during the start.
  host::LogCapture logs;
  Open();
  Game& game = StartGame();
  const tutorials::TutorialManager& manager = game.TutorialManager();
  const auto& built = manager.Tutorials();

  // This also guards the indexing below: 27 rows with priorities 0 to 26 stay in range only if the
  // manager's order is as long.
  ASSERT_EQ(PriorityTable().size(), manager.PriorityOrder().size()) << "the table names every tutorial type";
  size_t next = 0;  // the place in the built list the next present row must take
  std::string expectedLine = "[TutorialManager] Tutorials:";
  std::string absentPart = "; absent:";
  for (const Row& row : PriorityTable()) {
    const std::string name = foundation::EnumExtensions::EnumName(row.type);
    SCOPED_TRACE(name);
    EXPECT_EQ(manager.PriorityOrder()[static_cast<size_t>(row.priority)], row.type);
    const auto absent = std::find_if(AbsentGameTutorials().begin(), AbsentGameTutorials().end(),
                                     [&row](const AbsentTutorial& a) { return a.type == row.type; });
    // An empty std::function converts to false. An absent row leaves `next` alone, so if row 1
    // were absent, row 2's tutorial would be expected at built[1].
    if (!row.isClass) {
      EXPECT_EQ(manager.GetTutorial(row.type), nullptr);
      // Fatal, because the iterator is dereferenced on the next line.
      ASSERT_NE(absent, AbsentGameTutorials().end()) << "an absent type is named with its reason";
      EXPECT_FALSE(absent->waitsFor.empty());
      // The text ends in a colon only before its first entry, so that entry follows a space and
      // later ones a comma.
      absentPart += std::string(absentPart.back() == ':' ? " " : ", ") + name + " (" + std::string(absent->waitsFor) + ")";
      continue;
    }
    EXPECT_EQ(absent, AbsentGameTutorials().end()) << "a present type is not named absent";
    // Stops the test before built[next++] could read past the end when too few tutorials were
    // built.
    ASSERT_LT(next, built.size());
    const tutorials::Tutorial& tutorial = *built[next++];
    EXPECT_EQ(tutorial.TutorialType(), row.type) << "in priority order";
    EXPECT_TRUE(row.isClass(tutorial)) << "built from the class meant for it";
    // The first two rows append their names as " name (0)" and ", name (1)".
    expectedLine += std::string(expectedLine.back() == ':' ? " " : ", ") + name + " (" + std::to_string(row.priority) + ")";
  }
  // By now `next` equals the number of present rows, so a longer built list holds a tutorial that
  // no row claims.
  EXPECT_EQ(next, built.size()) << "nothing beyond the table";

  // The line lists them all, once.
  if (AbsentGameTutorials().empty()) absentPart += " none";
  const std::string line = expectedLine + absentPart + ".";
  size_t seen = 0;
  // Whole messages are compared and counted, so a line with extra text doesn't match, and logging
  // the line twice gives 2 and fails.
  for (const std::string& text : logs.Texts(host::LogLevel::Log)) seen += text == line ? 1 : 0;
  EXPECT_EQ(seen, 1u) << line;
}

}  // namespace
}  // namespace fernwake::root
