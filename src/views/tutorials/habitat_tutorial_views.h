#pragma once
// The views of the habitat tutorials: adding the first animal and the first item through the
// habitat's building popup, the first breeding attempt in the breeding centre and the first
// feeding in feed mode. Each step is one advisor dialog or one pointer at the next control, drawn
// only while the popup the step is about is on top (or none shows, for the island steps).
//
// Island camera input is off while a step points at the island or talks, and comes back at every
// redraw and at unbind; the animal view hides the HUD for the whole run and turns all island input
// off while the bought animal is on its way; the item view hides the HUD while the bought item is
// on its way and shows it again at the appeal's explanation. The base view gives every request
// back when the run ends, however it ends.

#include <optional>

#include "app/popups/hud_region.h"
#include "app/scenes/input_disable_port.h"
#include "buildings/building_popup_request.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "tutorials/breed_feed_tutorials.h"
#include "tutorials/habitat_tutorials.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class BaseIslandView;
class BreedPopup;
class BreedingCenterOverviewPopup;
class BreedingSelectionPopup;
class FeedModePopup;
class GridObjectView;
class HabitatAddFamilyMemberPopup;
class HabitatAddObjectPopup;
class HabitatBuildingView;
class TARNBuildingPopup;
class TutorialManagerView;

// What the four views share: the island view and the building's view on it, the camera's scroll and
// the arrow over a building.
template <class T>
class HabitatTutorialViewBase : public TutorialView<T> {
 public:
  static constexpr float ScrollSeconds = 0.6f;
  static constexpr const char* CharacterNameKey = "character_corvel";

 protected:
  BaseIslandView* ShownIsland() const;
  GridObjectView* BuildingView(const island::IGridObject* building) const;
  void ScrollTo(const island::IGridObject* building) const;
  // The arrow over the building's sprite on the island.
  void PointAtBuilding(const island::IGridObject* building, std::optional<host::Vector3> offset);
  bool TopPopupIs(app::PopupType type) const;
  bool NoPopupShows() const;
  void ShowDialog(foundation::LocalizedString text, bool overlay,
                  std::optional<foundation::TutorialCharacterType> character, std::function<void()> onContinue,
                  bool quit);
};

class AddHabitatAnimalTutorialView final : public HabitatTutorialViewBase<tutorials::AddHabitatAnimalTutorial> {
 public:
  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;
  void OnContinueClicked();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void OnContentChanged(buildings::BuildingInfoTab tab);

  TARNBuildingPopup* _buildingPopup = nullptr;
  host::Ref<host::Object> _buildingPopupObject;
  HabitatAddFamilyMemberPopup* _addFamilyMemberPopup = nullptr;
  host::Ref<host::Object> _addFamilyMemberPopupObject;
  host::EventSubscription<buildings::BuildingInfoTab> _contentChanged;
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
  app::InputDisableRequest _cameraInputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                      app::InputHandlerFlags::IslandCamera};
  app::InputDisableRequest _allInputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                   app::InputHandlerFlags::Island};
};

class AddHabitatItemTutorialView final : public HabitatTutorialViewBase<tutorials::AddHabitatItemTutorial> {
 public:
  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;
  void OnContinueClicked();
  // The held habitat's view on the current island, followed from its first use.
  HabitatBuildingView* HabitatView();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void OnContentChanged(buildings::BuildingInfoTab tab);
  void OnHabitatIconVisibilityChanged(bool isActive);
  void ForgetHabitatView();

  TARNBuildingPopup* _buildingPopup = nullptr;
  host::Ref<host::Object> _buildingPopupObject;
  HabitatAddObjectPopup* _addObjectPopup = nullptr;
  host::Ref<host::Object> _addObjectPopupObject;
  host::Ref<HabitatBuildingView> _habitatView;
  host::EventSubscription<buildings::BuildingInfoTab> _contentChanged;
  host::EventSubscription<bool> _iconVisibilityChanged;
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class BreedFirstAnimalTutorialView final : public HabitatTutorialViewBase<tutorials::BreedFirstAnimalTutorial> {
 public:
  static constexpr host::Vector3 HighlightPointerOffset{0, 200, 0};

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void PointAt(host::GameObject* target, bool hideArrow);
  void ScrollSelection();

  BreedingCenterOverviewPopup* _overviewPopup = nullptr;
  host::Ref<host::Object> _overviewPopupObject;
  BreedingSelectionPopup* _selectionPopup = nullptr;
  host::Ref<host::Object> _selectionPopupObject;
  BreedPopup* _breedPopup = nullptr;
  host::Ref<host::Object> _breedPopupObject;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class FeedFirstAnimalTutorialView final : public HabitatTutorialViewBase<tutorials::FeedFirstAnimalTutorial> {
 public:
  static constexpr float SwipeRotation = -30.0f;
  static constexpr float SwipeSeconds = 1.5f;
  static constexpr float SwipeLoopDelay = 0.66f;

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;
  void OnContinueClicked();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  host::Ref<host::RectTransform> _feedModeButtonMaskTransform;
  FeedModePopup* _feedModePopup = nullptr;
  host::Ref<host::Object> _feedModePopupObject;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

// The four views under `parent`, listed in the manager view for their types.
void AddHabitatTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
