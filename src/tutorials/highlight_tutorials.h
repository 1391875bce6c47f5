#pragma once
// Three short tutorials that point at one thing the player should notice:
// - HighlightBreedingRequirementsTutorial: while the story task whose quest names the breeding
//   sequence is active and no breeding was ever tried, it leads to the breeding centre, its first
//   breeding slot and the requirements of the habitat that will breed; its continue ends it.
// - HighlightStoryChapterTaskCompletedTutorial: during the initial tutorial, when the active story
//   task's quests are done, it points at the HUD's story chapter button until the task completes.
//   It is repeatable: it begins again for each such task while the initial tutorial runs.
// - HighlightZooEntranceTutorial: it points at the park entrance, then at the info button of the
//   entrance's button overlay, until the entrance popup opens. The overlay it saw opened is closed
//   again however the run ends (finish, stop, quit, island change), so no
//   overlay is left standing over the park with nothing to lead on from it.
// Steps are not saved.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/records/quest_properties.h"
#include "buildings/breeding_center_building.h"
#include "buildings/zoo_entrance_building.h"
#include "island/island.h"
#include "host/core/event_subscription.h"
#include "tutorials/breeding_story_target.h"
#include "tutorials/building_tutorial.h"
#include "tutorials/tutorial.h"

namespace fernwake::habitats {
class BreedingManager;
class BreedingSlot;
class IBreedingHabitat;
}  // namespace fernwake::habitats

namespace fernwake::quests {
class StoryChapter;
class StoryChaptersManager;
class StoryChapterTask;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

class HighlightBreedingRequirementsTutorial final : public BuildingTutorial<buildings::BreedingCenterBuilding> {
 public:
  enum class TutorialState : int32_t {
    None = 0,
    HighlightBuilding = 1,
    HighlightEmptyBreedingSlot = 2,
    HighlightBreedingRequirements = 3,
  };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::HighlightBreedingRequirements;
  static constexpr foundation::TutorialSequenceType Sequence = foundation::TutorialSequenceType::BreedFirstAnimalSequence;

  // The story and the breeding manager must outlive the tutorial.
  HighlightBreedingRequirementsTutorial(const TutorialArguments& arguments,
                                        quests::StoryChaptersManager& storyChaptersManager,
                                        habitats::BreedingManager& breedingManager);
  ~HighlightBreedingRequirementsTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override { return false; }
  void Begin() override;
  // The continue of the requirements dialog: finishes the run.
  void Continue();

  TutorialState State() const { return _state; }
  const app::StoryChapterTaskQuestProperties* BreedingQuestProperties() const { return _target.Quest(); }
  quests::StoryChapterTask* StoryChapterTask() const { return _target.Task(); }
  std::optional<foundation::AnimalGender> TargetGender() const { return _target.Gender(); }
  // The first habitat where the quest's animal could breed; none without one.
  habitats::IBreedingHabitat* TargetHabitatBuilding() const;
  // The slot pointed at; none when the manager has none or it has gone.
  habitats::BreedingSlot* BreedingSlot() const { return _target.Slot(); }

 protected:
  bool BuildingPredicate(buildings::BreedingCenterBuilding&) override { return true; }
  void Deinitialize() override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;

 private:
  void FindStoryTask();
  void SetState(TutorialState state);
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);

  quests::StoryChaptersManager& _storyChaptersManager;
  habitats::BreedingManager& _breedingManager;
  BreedingStoryTarget _target;
  TutorialState _state = TutorialState::None;
};

class HighlightStoryChapterTaskCompletedTutorial final : public Tutorial {
 public:
  enum class TutorialState : int32_t { None = 0, HighlightStoryChapterButton = 1 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::HighlightStoryChapterTaskCompleted;

  // The story must outlive the tutorial.
  HighlightStoryChapterTaskCompletedTutorial(const TutorialArguments& arguments,
                                             quests::StoryChaptersManager& storyChaptersManager);
  ~HighlightStoryChapterTaskCompletedTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  TutorialState State() const { return _state; }
  quests::StoryChapterTask* ActiveTask() const { return _activeTask; }

 protected:
  bool IsRepeatable() const override { return true; }
  void Deinitialize() override;

 private:
  void SetState(TutorialState state);
  void OnTaskStateChanged();

  quests::StoryChaptersManager& _storyChaptersManager;
  TutorialState _state = TutorialState::None;
  quests::StoryChapter* _activeChapter = nullptr;
  quests::StoryChapterTask* _activeTask = nullptr;
  host::EventSubscription<> _taskStateChanged;
};

// The park entrance is a special tile of the island, not a park building: the run holds the
// entrance of the current island itself, looks again when the island changes, and stops when the
// island has none or its entrance leaves.
class HighlightZooEntranceTutorial final : public Tutorial {
 public:
  enum class TutorialState : int32_t { None = 0, HighlightZooEntrance = 1, HighlightInfoButton = 2 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::HighlightZooEntrance;
  static constexpr foundation::TutorialSequenceType Sequence =
      foundation::TutorialSequenceType::HighlightZooEntranceSequence;

  explicit HighlightZooEntranceTutorial(const TutorialArguments& arguments);
  ~HighlightZooEntranceTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  TutorialState State() const { return _state; }
  // The followed entrance; none before the run, after it, or once that entrance has gone.
  buildings::ZooEntranceBuilding* Building() const;
  void OnZooEntranceButtonOverlayVisibilityChanged(bool buttonsActive);

 protected:
  void Deinitialize() override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnIslandChanged(island::Island* island) override;

 private:
  void SetState(TutorialState state);
  void FollowEntrance(buildings::ZooEntranceBuilding& entrance);
  // Stops following the entrance and closes its overlay when it is still there.
  void LetGoOfEntrance();
  // The followed entrance left the grid: it is not touched again, and the run stops.
  void OnGridObjectRemoved(island::IGridObject& object);

  TutorialState _state = TutorialState::None;
  bool _begun = false;
  buildings::ZooEntranceBuilding* _followed = nullptr;
  host::EventSubscription<island::IGridObject&> _gridObjectRemoved;
  std::weak_ptr<const void> _followedAlive;
  host::EventSubscription<bool> _overlayChanged;
};

}  // namespace fernwake::tutorials
