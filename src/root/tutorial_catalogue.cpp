#include "root/tutorial_catalogue.h"

#include <memory>

#include "tutorials/build_first_employee_lounge_tutorial.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/breed_feed_tutorials.h"
#include "tutorials/build_sequence_tutorials.h"
#include "tutorials/habitat_tutorials.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"
#include "tutorials/specific_building_shop_tutorial.h"

namespace fernwake::root {

namespace {

template <class T>
std::unique_ptr<tutorials::Tutorial> Make(const tutorials::TutorialArguments& arguments) {
  return std::make_unique<T>(arguments);
}

}  // namespace

tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData, economy::GameState& gameState,
                                                   quests::StoryChaptersManager& storyChaptersManager,
                                                   habitats::BreedingManager& breedingManager) {
  using foundation::TutorialType;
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
      {TutorialType::BuildFirstFoodStorageIntroduction, &Make<tutorials::BuildFirstFoodStorageIntroductionTutorial>},
      {TutorialType::BuildFirstFoodStorage, shopTutorial},
      {TutorialType::BuildFoodRoad, road},
      {TutorialType::BuildFirstEmployeeLoungeIntroduction,
       &Make<tutorials::BuildFirstEmployeeLoungeIntroductionTutorial>},
      {TutorialType::BuildFirstEmployeeLounge,
       [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::BuildFirstEmployeeLoungeTutorial>(arguments, gameState,
                                                                              storyChaptersManager);
       }},
      {TutorialType::BuildEmployeeRoad, road},
      {TutorialType::BuildFacilityIntroduction, &Make<tutorials::BuildFacilityIntroductionTutorial>},
      {TutorialType::BuildFirstFacility, shopTutorial},
      {TutorialType::BuildFacilityRoad, road},
      {TutorialType::BuildFacilitiesEpilogue, &Make<tutorials::BuildFacilitiesEpilogueTutorial>},
      // Waits for the first food's collection tutorial.
      {TutorialType::FeedFirstAnimal,
       [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::FeedFirstAnimalTutorial>(arguments, gameState, storyChaptersManager);
       }},
      // Waits for the entrance's tutorial.
      {TutorialType::AddFirstHabitatItem,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::AddHabitatItemTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::Outro,
       [](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::OutroTutorial>(arguments);
       }},
      // Waits for the breeding requirements' tutorial before it in its sequence.
      {TutorialType::BreedFirstAnimal,
       [&storyChaptersManager, &breedingManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::BreedFirstAnimalTutorial>(arguments, storyChaptersManager,
                                                                      breedingManager);
       }},
  };
}

}  // namespace fernwake::root
