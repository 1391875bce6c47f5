#pragma once
// Shows the player how to pick up and move the habitat a story task names (tap and hold on it);
// it ends when the build-confirm popup of the move closes, placed or not.
//
// The task is the last task of the story whose quest names this tutorial's sequence; the run
// begins only while that task is active and the current island has a habitat of the quest's kind.

#include <cstdint>

#include "app/records/building_properties.h"
#include "habitats/habitat_building.h"
#include "tutorials/building_tutorial.h"

namespace fernwake::quests {
class StoryChaptersManager;
class StoryChapterTask;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

class MoveFirstHabitatTutorial final : public BuildingTutorial<habitats::HabitatBuilding> {
 public:
  enum class TutorialState : int32_t { None = 0, HighlightBuilding = 1 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::MoveFirstHabitat;
  static constexpr foundation::TutorialSequenceType Sequence = foundation::TutorialSequenceType::MoveFirstHabitatSequence;

  // The story must outlive the tutorial.
  MoveFirstHabitatTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  TutorialState State() const { return _state; }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  quests::StoryChapterTask* StoryChapterTask() const { return _storyChapterTask; }

 protected:
  bool BuildingPredicate(habitats::HabitatBuilding& building) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;

 private:
  void FindStoryTask();
  void SetState(TutorialState state);

  quests::StoryChaptersManager& _storyChaptersManager;
  quests::StoryChapterTask* _storyChapterTask = nullptr;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  TutorialState _state = TutorialState::None;
};

}  // namespace fernwake::tutorials
