/*
 * Finds the story task that a breeding run serves by scanning the chapters, then answers questions
 * about its animal from the quest that scan kept. The gender and habitat lookups read the stored
 * quest, so Find has to run first; until then they act as if the quest named no animal. The
 * breeding slot is held apart from this: a new scan leaves it as it is.
 */
#include "tutorials/breeding_story_target.h"

#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_slot.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"

namespace fernwake::tutorials {

void BreedingStoryTarget::Find(const quests::StoryChaptersManager& storyChapters,
                               foundation::TutorialSequenceType sequence) {
  // Cleared first, so a scan without a match leaves no task or quest of an earlier one behind.
  _task = nullptr;
  _quest = nullptr;
  for (const auto& chapter : storyChapters.StoryChapters()) {
    for (const auto& task : chapter->Tasks()) {
      if (const auto* quest = task->GetQuestWithTutorialTrigger(sequence)) {
        _task = task.get();
        _quest = quest;
      }
    }
  }
}

std::optional<foundation::AnimalGender> BreedingStoryTarget::Gender() const {
  if (_quest == nullptr || !_quest->QuestAnimalProperties()) return std::nullopt;
  return _quest->QuestAnimalProperties()->AnimalGender();
}

habitats::IBreedingHabitat* BreedingStoryTarget::Habitat(habitats::BreedingManager& breeding, bool canBreedOnly) const {
  std::optional<foundation::AnimalType> type;
  if (_quest != nullptr && _quest->QuestAnimalProperties()) type = _quest->QuestAnimalProperties()->AnimalType();
  return breeding.GetAvailableHabitatForBreeding(type, Gender(), canBreedOnly);
}

void BreedingStoryTarget::HoldSlot(habitats::BreedingSlot& slot) { _slot = host::LifetimePtr<habitats::BreedingSlot>(slot); }

}  // namespace fernwake::tutorials
