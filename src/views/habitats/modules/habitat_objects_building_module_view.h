#pragma once
// Binds a habitat's element views to their models (a view whose key names no model is turned off,
// logged), hides them with the island's tiles and while the habitat is built, shows the object
// balloons (ready for the helicopter, an item to buy, every item bought) and the object timer in
// Normal mode, plays the arrival and feeding effects, and answers the child pictures of the
// habitat's image: what has arrived, or for a record alone what its filter asks for.

#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties.h"
#include "buildings/building_state.h"
#include "economy/state/game_state.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/audio/audio_types.h"
#include "views/buildings/building_image_definition.h"
#include "views/buildings/grid_object_renderer.h"
#include "views/habitats/habitat_element_views.h"

namespace fernwake::views {

class GridTileIconManager;
class Overlay;
class OverlayManager;

class HabitatObjectsBuildingModuleView : public host::Behaviour {
 public:
  static constexpr ui::Clip FeedClips[] = {ui::Clip::FeedAnimal_01, ui::Clip::FeedAnimal_02, ui::Clip::FeedAnimal_03,
                                           ui::Clip::FeedAnimal_04, ui::Clip::FeedAnimal_05};
  // The text logged for an element view without a model.
  static constexpr const char* LogPrefix = "[HabitatBuildingView]: ";

  explicit HabitatObjectsBuildingModuleView(std::vector<host::Ref<HabitatElementBaseView>> elementViews = {})
      : _elementViews(std::move(elementViews)) {}

  void Initialize(habitats::HabitatBuilding& habitat, app::PopupManager* popupManager, OverlayManager* overlayManager,
                  GridTileIconManager& iconManager, island::IGameplayModeManager* gameplayModeManager,
                  economy::GameState* gameState);

  const std::vector<host::Ref<HabitatElementBaseView>>& HabitatElementViews() const { return _elementViews; }
  // Before Initialize, for a template that makes them from the record.
  void SetElementViews(std::vector<host::Ref<HabitatElementBaseView>> views) { _elementViews = std::move(views); }
  template <class T>
  std::vector<T*> GetElementViews() const {
    std::vector<T*> out;
    for (const auto& view : _elementViews)
      if (auto* typed = dynamic_cast<T*>(view.get())) out.push_back(typed);
    return out;
  }
  std::vector<BuildingImageChildDefinition> GetUnlockedHabitatObjectDefinitions(
      const habitats::HabitatBuilding& habitat, const app::HabitatBuildingProperties& record) const;
  std::vector<BuildingImageChildDefinition> GetAllHabitatObjectDefinitions(const app::HabitatBuildingProperties& record,
                                                                           bool fullyUnlocked) const;
  bool IsHabitatObjectRenderer(const GridObjectRenderer& renderer) const;
  host::RectTransform* HabitatItemReadyIconMaskTransform() const;

  void UpdateVisibility();
  void UpdateIcons();
  void UpdateProgressBar();
  bool HasProgressBar() const { return static_cast<bool>(_progressOverlay); }

  // (whether the object-ready icon shows)
  host::Event<bool> HabitatIconVisibilityChangedEvent;

 protected:
  void OnDestroy() override;

 private:
  habitats::HabitatBuilding* Habitat() const { return _lifetime.expired() ? nullptr : _habitat; }
  void BindElementViews();
  void OnObjectStateChanged(habitats::HabitatBaseObject& object);
  void OnSlotStateChanged(habitats::HabitatAnimalSlot::State state);
  void OnFeedingAttempted(habitats::FeedingResult result, foundation::CurrencyType type);
  void PlayDeliveredEffect();
  void OpenItemsTab();
  void DeliverFirstReadyObject();
  void Unsubscribe();

  std::vector<host::Ref<HabitatElementBaseView>> _elementViews;
  habitats::HabitatBuilding* _habitat = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::Ref<OverlayManager> _overlayManager;
  host::Ref<GridTileIconManager> _iconManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::LifetimePtr<economy::GameState> _gameState;
  host::Ref<Overlay> _progressOverlay;
  host::Ref<Overlay> _objectReadyIcon;
  std::vector<host::EventSubscription<habitats::HabitatBaseObject&>> _objectSubscriptions;
  std::vector<host::EventSubscription<habitats::HabitatAnimalSlot::State>> _slotSubscriptions;
  host::EventSubscription<bool> _tilesHiddenSubscription;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _constructionSubscription;
  host::EventSubscription<> _unlockStateSubscription;
  host::EventSubscription<habitats::FeedingResult, foundation::CurrencyType> _feedingSubscription;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceSubscription;
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
  host::EventSubscription<bool> _levelIconSubscription;
};

}  // namespace fernwake::views
