#pragma once
// What the two breeding tutorials aim at: the story task whose quest names the breeding sequence,
// that quest's animal, and the breeding slot a run holds.

#include <optional>

#include "app/records/story_chapter_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/lifetime.h"

namespace fernwake::habitats {
class BreedingManager;
class BreedingSlot;
class IBreedingHabitat;
}  // namespace fernwake::habitats

namespace fernwake::quests {
class StoryChaptersManager;
class StoryChapterTask;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

class BreedingStoryTarget {
 public:
  // Every match overwrites the last: the latest task naming the sequence wins.
  void Find(const quests::StoryChaptersManager& storyChapters, foundation::TutorialSequenceType sequence);

  quests::StoryChapterTask* Task() const { return _task; }
  const app::StoryChapterTaskQuestProperties* Quest() const { return _quest; }
  std::optional<foundation::AnimalGender> Gender() const;
  // A habitat for the quest's animal (any animal when the quest names none); with canBreedOnly,
  // one that can breed now.
  habitats::IBreedingHabitat* Habitat(habitats::BreedingManager& breeding, bool canBreedOnly) const;

  habitats::BreedingSlot* Slot() const { return _slot.get(); }
  void HoldSlot(habitats::BreedingSlot& slot);
  void DropSlot() { _slot.reset(); }

 private:
  quests::StoryChapterTask* _task = nullptr;
  const app::StoryChapterTaskQuestProperties* _quest = nullptr;
  host::LifetimePtr<habitats::BreedingSlot> _slot;
};

}  // namespace fernwake::tutorials
