/*
 * Pairs tutorial types with makers, small functions that build the tutorial when called with its
 * arguments, and describes the resulting list as one line of text. Building the catalogue
 * constructs no tutorial: the makers only hold references to the game's services until somebody
 * calls them. The description reads the catalogue for the types, the tutorial manager's priority
 * order for their numbers, and the list of absent tutorials for the closing part. A new tutorial
 * type therefore needs an entry here and a place in that priority order.
 */
#include "root/tutorial_catalogue.h"

#include <algorithm>
#include <memory>

#include "foundation/text/enum_extensions.h"

#include "tutorials/build_first_employee_lounge_tutorial.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/breed_feed_tutorials.h"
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

// Serves tutorials whose constructor takes the arguments alone. Returning the base pointer gives
// each instantiation the same signature, so &Make<T> can stand in the catalogue beside lambdas
// that capture services. A tutorial that needs a service cannot use it and has a lambda of its
// own.
template <class T>
std::unique_ptr<tutorials::Tutorial> Make(const tutorials::TutorialArguments& arguments) {
  return std::make_unique<T>(arguments);
}

}  // namespace

// The lambdas capture the reference parameters by reference, which binds them to the caller's
// objects and not to this function's frame. They therefore stay usable after the return for as
// long as those objects live. An entry captures just the services its tutorial takes, so the
// captures also show what that tutorial depends on.
tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData, economy::GameState& gameState,
                                                   quests::StoryChaptersManager& storyChaptersManager,
                                                   habitats::BreedingManager& breedingManager,
                                                   tutorials::IEventDirector& eventDirector) {
  using foundation::TutorialType;
  // Shared by the four road entries, for habitat, food, employee and facility. They build the same
  // class, so only the arguments passed to the maker can tell them apart.
  const auto road = [](const tutorials::TutorialArguments& arguments) {
    return std::make_unique<tutorials::BuildRoadTutorial>(arguments);
  };
  // The shop tutorials lead on to the building's finishing tap.
  const auto shopTutorial = [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
    return std::make_unique<tutorials::SpecificBuildingShopTutorial>(arguments, gameState, storyChaptersManager, true);
  };
  return {
      {TutorialType::Introduction,
       [&aboutYouData](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::IntroductionTutorial>(arguments, aboutYouData);
       }},
      {TutorialType::BuildHabitatIntroduction, &Make<tutorials::BuildHabitatIntroductionTutorial>},
      {TutorialType::BuildFirstHabitat, shopTutorial},
      {TutorialType::MoveFirstHabitat,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::MoveFirstHabitatTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::BuildHabitatRoad, road},
      {TutorialType::HighlightStoryChapterTaskCompleted,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::HighlightStoryChapterTaskCompletedTutorial>(arguments,
                                                                                        storyChaptersManager);
       }},
      {TutorialType::AddFirstHabitatAnimal,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::AddHabitatAnimalTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::BuildFirstFoodStorageIntroduction, &Make<tutorials::BuildFirstFoodStorageIntroductionTutorial>},
      {TutorialType::BuildFirstFoodStorage, shopTutorial},
      {TutorialType::BuildFoodRoad, road},
      {TutorialType::BuildFirstEmployeeLoungeIntroduction,
       &Make<tutorials::BuildFirstEmployeeLoungeIntroductionTutorial>},
      {TutorialType::BuildFirstEmployeeLounge,
       [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         // The lounge has a class of its own and does not go through shopTutorial, so a change to
         // that shared maker reaches the first habitat, food storage and facility but not this
         // entry.
         return std::make_unique<tutorials::BuildFirstEmployeeLoungeTutorial>(arguments, gameState,
                                                                              storyChaptersManager);
       }},
      {TutorialType::BuildEmployeeRoad, road},
      {TutorialType::BuildFacilityIntroduction, &Make<tutorials::BuildFacilityIntroductionTutorial>},
      {TutorialType::BuildFirstFacility, shopTutorial},
      {TutorialType::BuildFacilityRoad, road},
      {TutorialType::BuildFacilitiesEpilogue, &Make<tutorials::BuildFacilitiesEpilogueTutorial>},
      {TutorialType::CollectFirstFood,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::CollectFirstFoodTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::FeedFirstAnimal,
       [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::FeedFirstAnimalTutorial>(arguments, gameState, storyChaptersManager);
       }},
      {TutorialType::CollectFirstAppeal,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::CollectFirstAppealTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::HighlightZooEntrance, &Make<tutorials::HighlightZooEntranceTutorial>},
      {TutorialType::AddFirstHabitatItem,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::AddHabitatItemTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::Outro,
       [](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::OutroTutorial>(arguments);
       }},
      {TutorialType::HighlightBreedingRequirements,
       [&storyChaptersManager, &breedingManager](const tutorials::TutorialArguments& arguments) {
         // The two breeding tutorials are the only entries that take the breeding manager, here
         // together with the story campaign.
         return std::make_unique<tutorials::HighlightBreedingRequirementsTutorial>(arguments, storyChaptersManager,
                                                                                   breedingManager);
       }},
      {TutorialType::BreedFirstAnimal,
       [&storyChaptersManager, &breedingManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::BreedFirstAnimalTutorial>(arguments, storyChaptersManager,
                                                                      breedingManager);
       }},
      {TutorialType::ZovUzidEvent,
       [&eventDirector](const tutorials::TutorialArguments& arguments) {
         // The event tutorials depend on the event director and take neither the game state nor
         // the story campaign.
         return std::make_unique<tutorials::ZovUzidEventTutorial>(arguments, eventDirector);
       }},
      {TutorialType::ZuderAdazuvEvent,
       [&eventDirector](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::ZuderAdazuvEventTutorial>(arguments, eventDirector);
       }},
  };
}

const std::vector<AbsentTutorial>& AbsentGameTutorials() {
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference stays valid for callers that keep it. With no elements, the description
  // ends in "absent: none."
  static const std::vector<AbsentTutorial> absent{};
  return absent;
}

std::string DescribeTutorialCatalogue(const tutorials::TutorialCatalogue& catalogue) {
  // The numbers come from the manager's order and not from the position in the catalogue, so
  // moving an entry changes where it is printed but not its number.
  const std::vector<foundation::TutorialType>& order = tutorials::TutorialManager::PriorityOrder();
  std::string line = "[TutorialManager] Tutorials:";
  // The separator starts as a space and turns into a comma after the first entry, so types at
  // indexes 0 and 1 read " A (0), B (1)" with no trailing comma.
  const char* separator = " ";
  for (const tutorials::TutorialCatalogueEntry& entry : catalogue) {
    // The search is linear, which suits a line written for a short list. A type the order does not
    // hold gives end(), so its number equals the size of the order: with 20 types ordered it would
    // print (20), one past the last real index.
    const auto at = std::find(order.begin(), order.end(), entry.type);
    line += separator + foundation::EnumExtensions::EnumName(entry.type) + " (" +
            std::to_string(at - order.begin()) + ")";
    separator = ", ";
  }
  line += "; absent:";
  // Reset because the loop above leaves a comma behind, which would otherwise follow "absent:"
  // directly.
  separator = " ";
  for (const AbsentTutorial& absent : AbsentGameTutorials()) {
    // waitsFor is a string_view, which has to become a std::string before it can be joined with +.
    line += separator + foundation::EnumExtensions::EnumName(absent.type) + " (" + std::string(absent.waitsFor) + ")";
    separator = ", ";
  }
  if (AbsentGameTutorials().empty()) line += " none";
  return line + ".";
}

}  // namespace fernwake::root
