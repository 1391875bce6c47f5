#pragma once
// The tutorials the running game holds, in priority order; each later tutorial joins here with its
// own issue, and until then its sequence waits for it.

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

}  // namespace fernwake::root
