#include "root/tutorial_catalogue.h"

#include <memory>

#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"
#include "tutorials/specific_building_shop_tutorial.h"

namespace fernwake::root {

tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData, economy::GameState& gameState,
                                                   quests::StoryChaptersManager& storyChaptersManager) {
  using foundation::TutorialType;
  // The shop tutorials lead on to the building's finishing tap.
  const auto shopTutorial = [&gameState, &storyChaptersManager](const tutorials::TutorialArguments& arguments) {
    return std::make_unique<tutorials::SpecificBuildingShopTutorial>(arguments, gameState, storyChaptersManager, true);
  };
  return {
      {TutorialType::Introduction,
       [&aboutYouData](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::IntroductionTutorial>(arguments, aboutYouData);
       }},
      {TutorialType::BuildFirstHabitat, shopTutorial},
      {TutorialType::MoveFirstHabitat,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::MoveFirstHabitatTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::BuildFirstFoodStorage, shopTutorial},
      {TutorialType::BuildFirstEmployeeLounge, shopTutorial},
      {TutorialType::BuildFirstFacility, shopTutorial},
      {TutorialType::Outro,
       [](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::OutroTutorial>(arguments);
       }},
  };
}

}  // namespace fernwake::root
