#pragma once
// Leads the player from the HUD's shop button through the building shop to buying and placing one
// particular building, the one the story task of the tutorial's sequence names, and (with
// forceOpenBuilding) on to finishing its construction with a tap.
//
// The task is the last task of the story whose quest names the sequence; the run begins only while
// that task is active (or when there is no task, for a tutorial given its building directly) and
// the building is unlocked at the player's level. Any other building placed on the island sends the
// player back to the shop button. When the player cannot pay at the build confirmation the run
// stops without completing, so that it begins again at the next chance. Nothing of the step is
// saved: a restart begins at the shop button, or at the building when it already stands.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/records/building_properties.h"
#include "buildings/ports/shop_placement.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event_subscription.h"
#include "tutorials/tutorial.h"

namespace fernwake::app {
class BuildingPropertiesList;
}  // namespace fernwake::app

namespace fernwake::buildings {
class BuildingBuilder;
class TARNBuilding;
}  // namespace fernwake::buildings

namespace fernwake::economy {
class GameState;
}  // namespace fernwake::economy

namespace fernwake::island {
class IslandBuilding;
}  // namespace fernwake::island

namespace fernwake::quests {
class StoryChaptersManager;
class StoryChapterTask;
}  // namespace fernwake::quests

namespace fernwake::tutorials {

class SpecificBuildingShopTutorial : public Tutorial {
 public:
  enum class TutorialState : int32_t {
    None = 0,
    OpenShop = 1,
    SelectTab = 2,
    SelectContentTab = 3,
    HighlightBuyButton = 4,
    ConfirmBuilding = 5,
    ConfirmBuild = 6,
    WaitForBuildingBuilt = 7,
    OpenBuilding = 8,
  };

  // The building comes from the story task naming the tutorial's sequence. The game state and the
  // story must outlive the tutorial.
  SpecificBuildingShopTutorial(const TutorialArguments& arguments, economy::GameState& gameState,
                               quests::StoryChaptersManager& storyChaptersManager, bool forceOpenBuilding);
  // The building is the list's record of the identifier (none when the list lacks it, logged); no
  // story task, and the run ends once the building is placed.
  SpecificBuildingShopTutorial(const TutorialArguments& arguments, economy::GameState& gameState,
                               const app::BuildingPropertiesList& buildings, std::string_view buildingIdentifier);
  ~SpecificBuildingShopTutorial() override;

  bool CanBegin() override;
  bool CanQuit() const override;
  void Begin() override;

  // The shop popup changed its tab (none when it shows no tab) or its content; from the building's
  // placement on, nothing.
  void UpdateTabSelected(std::optional<foundation::BuildingType> shopTab, foundation::BuildingType contentBuildingType);
  // Whether the bought building may stand on the preview's area; any area here.
  virtual bool CanPlace(const app::TARNBuildingProperties& buildingProperties, const foundation::GridArea& previewArea);

  TutorialState State() const { return _state; }
  bool ForceOpenBuilding() const { return _forceOpenBuilding; }
  // The placed building; none before it is placed.
  buildings::TARNBuilding* Building() const { return _building; }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  quests::StoryChapterTask* StoryChapterTask() const { return _storyChapterTask; }

 protected:
  // The build confirmation opened.
  virtual void SetConfirmBuild() { SetState(TutorialState::ConfirmBuild); }
  void SetBuilding(buildings::TARNBuilding* building);
  void SetState(TutorialState state);
  economy::GameState& GameState() const { return _gameState; }

  void Deinitialize() override;
  void OnIslandChanged(island::Island* island) override;
  void OnPopupOpened(const app::PopupManager::RequestPtr& request) override;
  void OnPopupClosed(const app::PopupManager::RequestPtr& request, bool instant) override;

 private:
  void FindStoryTask();
  void Unsubscribe();
  void OnBuildingAdded(island::IslandBuilding& building, foundation::IslandId islandId);
  void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId islandId);
  void OnBuildingFinished(buildings::TARNBuilding& building);
  void OnConstructionFinished();

  economy::GameState& _gameState;
  quests::StoryChaptersManager* _storyChaptersManager = nullptr;
  const bool _forceOpenBuilding;
  quests::StoryChapterTask* _storyChapterTask = nullptr;
  const app::TARNBuildingProperties* _buildingProperties = nullptr;
  buildings::TARNBuilding* _building = nullptr;
  TutorialState _state = TutorialState::None;
  buildings::BuildingBuilder* _subscribedToBuilder = nullptr;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _buildingAdded;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _buildingRemoved;
  host::EventSubscription<buildings::TARNBuilding&> _buildingFinished;
  host::EventSubscription<> _constructionFinished;
};

// The shop's placement question, answered by the running shop tutorial (any area when none runs).
// The manager must outlive it.
class ShopTutorialPlacementRules final : public buildings::IShopPlacementRules {
 public:
  explicit ShopTutorialPlacementRules(const TutorialManager& manager) : _manager(manager) {}
  bool CanPlace(const app::TARNBuildingProperties& buildingProperties,
                const foundation::GridArea& previewArea) const override;

 private:
  const TutorialManager& _manager;
};

}  // namespace fernwake::tutorials
