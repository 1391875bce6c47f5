#include "root/tutorial_catalogue.h"

#include <memory>

#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"

namespace fernwake::root {

tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData,
                                                   quests::StoryChaptersManager& storyChaptersManager) {
  using foundation::TutorialType;
  return {
      {TutorialType::Introduction,
       [&aboutYouData](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::IntroductionTutorial>(arguments, aboutYouData);
       }},
      {TutorialType::MoveFirstHabitat,
       [&storyChaptersManager](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::MoveFirstHabitatTutorial>(arguments, storyChaptersManager);
       }},
      {TutorialType::Outro,
       [](const tutorials::TutorialArguments& arguments) {
         return std::make_unique<tutorials::OutroTutorial>(arguments);
       }},
  };
}

}  // namespace fernwake::root
