#pragma once
// The two tutorials that teach tapping a building's profit icon: the first food of a food facility
// (CollectFirstFoodTutorial) and the first appeal of a habitat, then the HUD's appeal counter
// (CollectFirstAppealTutorial). The building kind comes from the story task whose quest names the
// tutorial's sequence (the latest such task wins). Steps are not saved; a player who collected
// before the run could begin finishes it at its Begin.
//
// The food run makes one stack at once when none waits, so there is always something to collect,
// and ends on the last stack. When its facility leaves the island (stored or demolished) or the
// island changes, the run starts again on another facility of the kind, with a stack of its own, or
// stops when there is none; a facility moved in place is pointed at again where it stands now.
// The appeal run follows its habitat the same way while it waits at the profit pin.

#include <cstdint>

#include "app/records/building_properties.h"
#include "buildings/facility_building.h"
#include "habitats/habitat_building.h"
#include "host/core/event_subscription.h"
#include "tutorials/building_tutorial.h"

namespace fernwake::quests {
class StoryChaptersManager;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

// The building record of the last story task quest naming the sequence; none without one.
const app::TARNBuildingProperties* FindTriggerBuildingProperties(const quests::StoryChaptersManager& story,
                                                                 foundation::TutorialSequenceType sequence);

class CollectFirstFoodTutorial final : public BuildingTutorial<buildings::FacilityBuilding> {
 public:
  enum class TutorialState : int32_t { None = 0, HighlightFood = 1 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::CollectFirstFood;
  static constexpr foundation::TutorialSequenceType Sequence = foundation::TutorialSequenceType::CollectFirstFoodSequence;

  // The story must outlive the tutorial.
  CollectFirstFoodTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);
  ~CollectFirstFoodTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  TutorialState State() const { return _state; }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }

 protected:
  bool BuildingPredicate(buildings::FacilityBuilding& building) override;
  void Deinitialize() override;
  void ReleaseBuilding() override { Unsubscribe(); }
  void OnIslandChanged(island::Island* island) override;
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) override;

 private:
  void SetState(TutorialState state);
  void StartOnFacility(buildings::FacilityBuilding& facility);
  void Restart();
  void Unsubscribe();
  void OnAvailableProfitChanged();
  void OnBuildingMoved(island::IGridObject& object);

  quests::StoryChaptersManager& _storyChaptersManager;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  TutorialState _state = TutorialState::None;
  bool _begun = false;
  host::EventSubscription<> _profitChanged;
  host::EventSubscription<island::IGridObject&> _buildingMoved;
};

class CollectFirstAppealTutorial final : public BuildingTutorial<habitats::HabitatBuilding> {
 public:
  enum class TutorialState : int32_t { None = 0, HighlightProfitPin = 1, HighlightAppeal = 2 };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::CollectFirstAppeal;
  static constexpr foundation::TutorialSequenceType Sequence =
      foundation::TutorialSequenceType::HighlightZooEntranceSequence;

  // The story must outlive the tutorial.
  CollectFirstAppealTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);
  ~CollectFirstAppealTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;
  // The continue of the closing dialog at the appeal counter: finishes the run.
  void Continue();

  TutorialState State() const { return _state; }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }

 protected:
  bool BuildingPredicate(habitats::HabitatBuilding& building) override;
  void Deinitialize() override;
  void ReleaseBuilding() override { _profitChanged.Reset(); }
  void OnIslandChanged(island::Island* island) override;
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) override;

 private:
  void SetState(TutorialState state);
  void StartOnHabitat(habitats::HabitatBuilding& habitat);
  void Restart();
  void OnAvailableProfitChanged();

  quests::StoryChaptersManager& _storyChaptersManager;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  TutorialState _state = TutorialState::None;
  bool _begun = false;
  host::EventSubscription<> _profitChanged;
};

}  // namespace fernwake::tutorials
