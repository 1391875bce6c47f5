#pragma once
// The tutorials the running game holds, in priority order: every one but the Zuder Adazuv event
// tutorial, whose walk leads through the event popup's Tasks tab, which the popup does not offer
// yet. The Zov Uzid event tutorial, last, begins when the director runs an event of its kind.

#include <string>
#include <string_view>
#include <vector>

#include "app/profile/about_you_data.h"
#include "economy/state/game_state.h"
#include "habitats/breeding/breeding_manager.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::root {

// The makers need the profile, the game state, the story campaign, the breeding manager and the
// event director to outlive the manager built from them.
tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData, economy::GameState& gameState,
                                                   quests::StoryChaptersManager& storyChaptersManager,
                                                   habitats::BreedingManager& breedingManager,
                                                   tutorials::IEventDirector& eventDirector);

// A tutorial type the running game leaves out, with what it waits for.
struct AbsentTutorial {
  foundation::TutorialType type;
  std::string_view waitsFor;
};
const std::vector<AbsentTutorial>& AbsentGameTutorials();

// The start-up line: the catalogue's types with their priorities, then the absent ones with their
// reason, e.g. "Tutorials: Introduction (0), … ; absent: ZuderAdazuvEvent (waits for …)".
std::string DescribeTutorialCatalogue(const tutorials::TutorialCatalogue& catalogue);

}  // namespace fernwake::root
