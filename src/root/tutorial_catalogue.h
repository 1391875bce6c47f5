#pragma once
// The tutorials the running game holds, in priority order: every tutorial type, the two milestone
// event tutorials last, begun when the director runs an event of their kind.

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

// A tutorial type the running game leaves out, with what it waits for (none at present).
struct AbsentTutorial {
  foundation::TutorialType type;
  std::string_view waitsFor;
};
const std::vector<AbsentTutorial>& AbsentGameTutorials();

// The start-up line: the catalogue's types with their priorities, then the absent ones with their
// reason, e.g. "Tutorials: Introduction (0), … ; absent: ZovUzidEvent (waits for …)".
std::string DescribeTutorialCatalogue(const tutorials::TutorialCatalogue& catalogue);

}  // namespace fernwake::root
