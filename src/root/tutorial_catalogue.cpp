#include "root/tutorial_catalogue.h"

#include <memory>

#include "tutorials/build_road_tutorial.h"
#include "tutorials/build_sequence_tutorials.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"

namespace fernwake::root {

namespace {

template <class T>
std::unique_ptr<tutorials::Tutorial> Make(const tutorials::TutorialArguments& arguments) {
  return std::make_unique<T>(arguments);
}

}  // namespace

tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData,
                                                   quests::StoryChaptersManager& storyChaptersManager) {
  using foundation::TutorialType;
  const auto road = [](const tutorials::TutorialArguments& arguments) {
    return std::make_unique<tutorials::BuildRoadTutorial>(arguments);
  };
  return {
      {TutorialType::Introduction,
       [&aboutYouData](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::IntroductionTutorial>(arguments, aboutYouData);
       }},
      {TutorialType::BuildHabitatIntroduction, &Make<tutorials::BuildHabitatIntroductionTutorial>},
      {TutorialType::MoveFirstHabitat,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::MoveFirstHabitatTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::BuildHabitatRoad, road},
      {TutorialType::BuildFirstFoodStorageIntroduction, &Make<tutorials::BuildFirstFoodStorageIntroductionTutorial>},
      {TutorialType::BuildFoodRoad, road},
      {TutorialType::BuildFirstEmployeeLoungeIntroduction,
       &Make<tutorials::BuildFirstEmployeeLoungeIntroductionTutorial>},
      {TutorialType::BuildEmployeeRoad, road},
      {TutorialType::BuildFacilityIntroduction, &Make<tutorials::BuildFacilityIntroductionTutorial>},
      {TutorialType::BuildFacilityRoad, road},
      {TutorialType::BuildFacilitiesEpilogue, &Make<tutorials::BuildFacilitiesEpilogueTutorial>},
      {TutorialType::Outro,
       [](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::OutroTutorial>(arguments);
       }},
  };
}

}  // namespace fernwake::root
