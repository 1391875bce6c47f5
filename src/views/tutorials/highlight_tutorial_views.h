#pragma once
// The views of the three highlight tutorials: the breeding centre, its first slot and the
// requirements of the habitat that will breed; the HUD's story chapter button with the rest of
// the HUD hidden but the level and the shop; and the park entrance, then the info button of its
// button overlay. Each step is drawn only while the popup it is about is on top (or none shows, for
// the island and HUD steps). The base view gives every HUD and input request back at unbind.

#include "app/popups/hud_region.h"
#include "app/scenes/input_disable_port.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "tutorials/highlight_tutorials.h"
#include "views/tutorials/habitat_tutorial_views.h"

namespace fernwake::views {

class BreedingCenterOverviewPopup;
class BreedingSelectionPopup;
class HUDStoryChapterButtonView;
class ZooEntranceBuildingView;

class HighlightBreedingRequirementsTutorialView final
    : public HabitatTutorialViewBase<tutorials::HighlightBreedingRequirementsTutorial> {
 public:
  static constexpr host::Vector3 HighlightPointerOffset{0, 200, 0};

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  BreedingCenterOverviewPopup* _breedingCenterOverviewPopup = nullptr;
  host::Ref<host::Object> _overviewPopupObject;
  BreedingSelectionPopup* _breedingSelectionPopup = nullptr;
  host::Ref<host::Object> _selectionPopupObject;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class HighlightStoryChapterTaskCompletedTutorialView final
    : public HabitatTutorialViewBase<tutorials::HighlightStoryChapterTaskCompletedTutorial> {
 public:
  // Every HUD region but the level, the shop button and the story chapter button.
  static constexpr app::HUDRegionFlags AllExceptShopAndChapterFlags =
      ~app::HUDRegionFlags{app::HUDRegionType::Level, app::HUDRegionType::ShopButton,
                           app::HUDRegionType::StoryChapterButton};

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool CanShow() override;
  void Show() override;

 private:
  host::Ref<HUDStoryChapterButtonView> _hudStoryChapterButtonView;
  app::HUDRegionHideRequest _hideAllExceptShopAndChapterRequest{app::HUDRegionHideRequestSource::Tutorial,
                                                                AllExceptShopAndChapterFlags};
  app::InputDisableRequest _disableIslandInput{app::InputDisableRequestSource::Tutorial,
                                               app::InputHandlerFlags::Island};
};

class HighlightZooEntranceTutorialView final : public HabitatTutorialViewBase<tutorials::HighlightZooEntranceTutorial> {
 public:
  static constexpr host::Vector3 HighlightPointerOffset{90, 220, 0};

  void Deinitialize() override;
  // The followed entrance's view on the current island, found on first use.
  ZooEntranceBuildingView* EntranceView();

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  void Forget();
  void OnOverlayVisibilityChanged(bool) { UpdateTutorialVisibility(); }

  host::Ref<ZooEntranceBuildingView> _zooEntranceBuildingView;
  host::EventSubscription<bool> _overlayChanged;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

// The three views under `parent`, listed in the manager view for their types.
void AddHighlightTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
