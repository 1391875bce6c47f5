#pragma once
// The first breeding attempt in the breeding centre (BreedFirstAnimalTutorial) and the first
// feeding of a hungry habitat in feed mode (FeedFirstAnimalTutorial). Each takes its goal from the
// story task whose quest names its sequence (the latest such task wins) and begins only while that
// task is active. Steps are not saved.
//
// The breeding run follows the first breeding slot through the overview, selection and breed
// popups; it finishes at the explanation that an attempt may fail, when the slot's routine ends or
// when its chance changes. The feeding run points at the HUD's feed-mode button, then at dragging
// the food onto the habitat; once it is fed the habitat's running profit cycle ends within a second
// and the closing dialog explains appeal. When the missing food can no longer be paid the feeding
// is given up: the popups close and the closing dialog follows.
//
// A habitat (or centre) that leaves the island restarts the run from its first step on another
// one, or stops it when there is none. A continue outside a dialog step is logged and ignored.

#include <cstdint>
#include <memory>

#include "app/records/building_properties.h"
#include "app/records/quest_properties.h"
#include "buildings/breeding_center_building.h"
#include "economy/state/game_state.h"
#include "habitats/habitat_building.h"
#include "host/core/event_subscription.h"
#include "tutorials/breeding_story_target.h"
#include "tutorials/building_tutorial.h"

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

class BreedFirstAnimalTutorial final : public BuildingTutorial<buildings::BreedingCenterBuilding> {
 public:
  enum class TutorialState : int32_t {
    None = 0,
    HighlightBuilding = 1,
    HighlightEmptyBreedingSlot = 2,
    HighlightRequirementsMet = 3,
    HighlightBreedButton = 4,
    StartBreeding = 5,
    HighlightFilledBreedingSlot = 6,
    HighlightIncreaseChance = 7,
  };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::BreedFirstAnimal;
  static constexpr foundation::TutorialSequenceType Sequence = foundation::TutorialSequenceType::BreedFirstAnimalSequence;

  // The story and the breeding manager must outlive the tutorial.
  BreedFirstAnimalTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager,
                           habitats::BreedingManager& breedingManager);
  ~BreedFirstAnimalTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override { return false; }
  void Begin() override;

  // The continue of the two dialogs.
  void TextDismissed();

  TutorialState State() const { return _state; }
  // The watched slot; none when the manager has none or it has gone.
  habitats::BreedingSlot* BreedingSlot() const { return _target.Slot(); }
  const app::StoryChapterTaskQuestProperties* BreedingQuestProperties() const { return _target.Quest(); }
  std::optional<foundation::AnimalGender> TargetGender() const { return _target.Gender(); }
  // The first habitat where the quest's animal can be bred now; none without one.
  habitats::IBreedingHabitat* TargetHabitatBuilding() const;
  // The quest's animal is being bred in the watched slot.
  bool IsBreeding() const;

 protected:
  bool BuildingPredicate(buildings::BreedingCenterBuilding&) override { return true; }
  void Deinitialize() override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) override;

 private:
  void FindStoryTask();
  void SetState(TutorialState state);
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);
  void DropSlot();
  void OnBreedingRoutineEnded(habitats::BreedingSlot& slot);
  void OnBreedingChanceChanged();

  quests::StoryChaptersManager& _storyChaptersManager;
  habitats::BreedingManager& _breedingManager;
  BreedingStoryTarget _target;
  TutorialState _state = TutorialState::None;
  bool _showRequirementsMet = false;
  host::EventSubscription<habitats::BreedingSlot&> _routineEnded;
  host::EventSubscription<> _chanceChanged;
};

class FeedFirstAnimalTutorial final : public BuildingTutorial<habitats::HabitatBuilding> {
 public:
  enum class TutorialState : int32_t { None = 0, Intro = 1, HighlightFeedModeButton = 2, FeedAnimal = 3, Outro = 4 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::FeedFirstAnimal;
  static constexpr foundation::TutorialSequenceType Sequence = foundation::TutorialSequenceType::FeedFirstAnimalSequence;

  // The game state and the story must outlive the tutorial.
  FeedFirstAnimalTutorial(const TutorialArguments& arguments, economy::GameState& gameState,
                          quests::StoryChaptersManager& storyChaptersManager);
  ~FeedFirstAnimalTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  void Continue();

  TutorialState State() const { return _state; }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  quests::StoryChapterTask* StoryChapterTask() const { return _storyChapterTask; }
  // The missing food of the held habitat can be paid; false without a habitat.
  bool CanAffordFeedingHabitat() const;

 protected:
  bool BuildingPredicate(habitats::HabitatBuilding& building) override;
  void Deinitialize() override;
  void ReleaseBuilding() override { Unsubscribe(); }
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;
  void OnIslandChanged(island::Island* island) override;
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) override;

 private:
  void FindStoryTask();
  void SetState(TutorialState state);
  void StartOnHabitat(habitats::HabitatBuilding& habitat);
  void Restart();
  void Unsubscribe();
  void OnNeedsChanged();
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flying);

  economy::GameState& _gameState;
  quests::StoryChaptersManager& _storyChaptersManager;
  quests::StoryChapterTask* _storyChapterTask = nullptr;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  habitats::HabitatFoodNeedsBuildingModule* _needsModule = nullptr;
  habitats::HabitatProfitBuildingModule* _profitModule = nullptr;
  TutorialState _state = TutorialState::None;
  bool _begun = false;
  host::EventSubscription<> _needsChanged;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
};

}  // namespace fernwake::tutorials
