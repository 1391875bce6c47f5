#pragma once
// The tutorials the running game holds, in priority order: every one but the two event tutorials,
// which wait for the live events they lead through; their sequences go no further until then.

#include <string>
#include <string_view>
#include <vector>

#include "app/profile/about_you_data.h"
#include "economy/state/game_state.h"
#include "habitats/breeding/breeding_manager.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/tutorial_manager.h"

namespace fernwake::root {

// The makers need the profile, the game state, the story campaign and the breeding manager to
// outlive the manager built from them.
tutorials::TutorialCatalogue GameTutorialCatalogue(app::AboutYouData& aboutYouData, economy::GameState& gameState,
                                                   quests::StoryChaptersManager& storyChaptersManager,
                                                   habitats::BreedingManager& breedingManager);

// A tutorial type the running game leaves out, with what it waits for.
struct AbsentTutorial {
  foundation::TutorialType type;
  std::string_view waitsFor;
};
const std::vector<AbsentTutorial>& AbsentGameTutorials();

// The start-up line: the catalogue's types with their priorities, then the absent ones with their
// reason, e.g. "Tutorials: Introduction (0), … ; absent: ZovUzidEvent (waits for …)".
std::string DescribeTutorialCatalogue(const tutorials::TutorialCatalogue& catalogue);

}  // namespace fernwake::root
