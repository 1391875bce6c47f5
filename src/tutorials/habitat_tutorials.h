#pragma once
// The tutorials that lead the player through a habitat's building popup: buying its first animal
// (AddHabitatAnimalTutorial) and buying and receiving its first item, then the appeal it brings
// (AddHabitatItemTutorial). Each follows the popups the player opens and moves its step; its view
// points at the next control to tap.
//
// The habitat kind comes from the story task whose quest names the tutorial's sequence (the latest
// such task wins). Steps are not saved: a new run starts again, at the waiting or delivery step the
// habitat is in, or finishes at once when the goal is already reached.
//
// When the held habitat leaves the island (removed or stored) or the island changes, the run starts
// again from its first step on another habitat of the kind, or stops when there is none. Once the
// goal is reached (the closing dialog), popups and tabs no longer move the step back: nothing would
// lead on from there. A continue outside a dialog step (a late double tap) is logged and ignored.

#include <cstdint>
#include <optional>

#include "app/records/building_properties.h"
#include "buildings/building_popup_request.h"
#include "habitats/habitat_building.h"
#include "host/core/event_subscription.h"
#include "tutorials/building_tutorial.h"

namespace fernwake::quests {
class StoryChaptersManager;
class StoryChapterTask;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

// What both habitat popup tutorials share: the story task and record, and the restart of the run
// on another habitat when the held one goes.
class HabitatPopupTutorial : public BuildingTutorial<habitats::HabitatBuilding> {
 public:
  bool CanQuit() const override;

  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  quests::StoryChapterTask* StoryChapterTask() const { return _storyChapterTask; }
  // The tab of the building popup the run needs.
  virtual buildings::BuildingInfoTab TargetBuildingInfoTab() const = 0;

 protected:
  // The story must outlive the tutorial.
  HabitatPopupTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);

  void FindStoryTask();
  bool IsHeldHabitat(const habitats::HabitatBuilding* habitat) const;
  // The request's habitat for a building popup or an add popup of this tutorial's habitat.
  bool IsHeldBuildingPopup(const app::PopupManager::RequestPtr& request) const;

  // Follows the held habitat's events; StartOnHabitat chooses the first step.
  virtual void Subscribe(habitats::HabitatBuilding& habitat) = 0;
  virtual void Unsubscribe() = 0;
  virtual void StartOnHabitat(habitats::HabitatBuilding& habitat) = 0;

  void Begin() override;
  void Deinitialize() override;
  void ReleaseBuilding() override { Unsubscribe(); }
  void OnIslandChanged(island::Island* island) override;
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId) override;

 private:
  void Restart();

  quests::StoryChaptersManager& _storyChaptersManager;
  quests::StoryChapterTask* _storyChapterTask = nullptr;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  bool _begun = false;
};

class AddHabitatAnimalTutorial final : public HabitatPopupTutorial {
 public:
  enum class TutorialState : int32_t {
    None = 0,
    Dialog1 = 1,
    HighlightBuilding = 2,
    SelectTab = 3,
    OpenAddFamilyMember = 4,
    BuyFamilyMember = 5,
    Dialog3 = 6,
    Dialog2 = 7,
    WaitForAnimal = 8,
  };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::AddFirstHabitatAnimal;
  static constexpr foundation::TutorialSequenceType Sequence =
      foundation::TutorialSequenceType::AddFirstHabitatAnimalSequence;

  AddHabitatAnimalTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);
  ~AddHabitatAnimalTutorial() override;

  bool CanBegin() override;
  buildings::BuildingInfoTab TargetBuildingInfoTab() const override { return buildings::BuildingInfoTab::FamilyMembers; }

  // The dialogs' continue.
  void Continue();
  // The building popup of the held habitat shows this tab.
  void UpdateTabSelected(buildings::BuildingInfoTab tab);

  TutorialState State() const { return _state; }
  // A habitat is held and an animal lives there or is on its way.
  bool HasFamilyMember() const;
  // The species name key of the target record; none when it is no habitat record.
  std::optional<std::string> SpeciesStringReference() const;

 protected:
  bool BuildingPredicate(habitats::HabitatBuilding& building) override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;
  void Subscribe(habitats::HabitatBuilding& habitat) override;
  void Unsubscribe() override { _slotStateChanged.Reset(); }
  void StartOnHabitat(habitats::HabitatBuilding& habitat) override;

 private:
  void SetState(TutorialState state);
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);
  void OnAnimalSlotStateChanged();

  TutorialState _state = TutorialState::None;
  host::EventSubscription<> _slotStateChanged;
};

class AddHabitatItemTutorial final : public HabitatPopupTutorial {
 public:
  enum class TutorialState : int32_t {
    None = 0,
    AddDecorationDialog = 1,
    HighlightBuilding = 2,
    SelectTab = 3,
    OpenItems = 4,
    BuyItem = 5,
    WaitForDelivery = 6,
    Delivery = 7,
    WaitForDeliveryComplete = 8,
    PopularityExplanationDialog = 9,
  };
  static constexpr foundation::TutorialType Type = foundation::TutorialType::AddFirstHabitatItem;
  static constexpr foundation::TutorialSequenceType Sequence =
      foundation::TutorialSequenceType::AddFirstHabitatItemSequence;

  AddHabitatItemTutorial(const TutorialArguments& arguments, quests::StoryChaptersManager& storyChaptersManager);
  ~AddHabitatItemTutorial() override;

  bool CanBegin() override;
  buildings::BuildingInfoTab TargetBuildingInfoTab() const override { return buildings::BuildingInfoTab::Items; }

  void Continue();
  void UpdateTabSelected(buildings::BuildingInfoTab tab);
  // The habitat's item icon became visible: the item waits to be tapped.
  void SetItemDelivered();

  TutorialState State() const { return _state; }

 protected:
  bool BuildingPredicate(habitats::HabitatBuilding& building) override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;
  void Subscribe(habitats::HabitatBuilding& habitat) override;
  void Unsubscribe() override { _objectStateChanged.Reset(); }
  void StartOnHabitat(habitats::HabitatBuilding& habitat) override;

 private:
  void SetState(TutorialState state);
  void UpdatePopupState(const app::PopupManager::RequestPtr& request);
  void OnObjectStateChanged(habitats::HabitatBaseObject& object);

  TutorialState _state = TutorialState::None;
  host::EventSubscription<habitats::HabitatBaseObject&> _objectStateChanged;
};

}  // namespace fernwake::tutorials
