#pragma once
// The views of the building sequences' advisor lines and of the road tutorials.
//
// Each line is the tutorial dialog with the advisor on the right, the overlay on, the continue
// button, the quit button when the tutorial may be quit and the chosen character named as the
// park's advisor; a line shows only while no popup does. The introductions hide the whole HUD
// while bound; the epilogue hides it anew on every showing. The road view leaves the shop and
// roads buttons and points at the roads button; when the road bar opens, the camera goes to the
// building that needs the road.

#include "app/popups/hud_region.h"
#include "foundation/text/localization.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/build_sequence_tutorials.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class TutorialManagerView;

// The common part: the line shows, the continue button moves the tutorial on.
template <class T>
class BuildSequenceDialogTutorialView : public TutorialView<T> {
 public:
  static constexpr const char* CharacterNameKey = "character_corvel";
  static constexpr float ScrollSeconds = 0.6f;

  // The dialog's continue callback.
  void OnContinueClicked() {
    if (T* tutorial = this->Tutorial()) tutorial->Continue();
  }

 protected:
  bool CanShow() override;
  // With `continues` the continue button moves the tutorial on; without, it only closes the line.
  void ShowLine(foundation::LocalizedString text, bool continues);
  // A step the view does not know: logged once, nothing shown.
  void UnknownStep(int32_t step);

 private:
  bool _unknownStepLogged = false;
};

// Hides the whole HUD from binding to unbinding.
template <class T>
class HudHidingDialogTutorialView : public BuildSequenceDialogTutorialView<T> {
 public:
  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override {
    if (!BuildSequenceDialogTutorialView<T>::Initialize(tutorial, dependencies)) return false;
    this->HideHudRegion(_hideAllRequest, true);
    return true;
  }
  void Deinitialize() override {
    this->ShowHiddenHudRegion();
    BuildSequenceDialogTutorialView<T>::Deinitialize();
  }

 private:
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
};

class BuildHabitatIntroductionTutorialView final
    : public HudHidingDialogTutorialView<tutorials::BuildHabitatIntroductionTutorial> {
 public:
  static constexpr const char* FirstLineKey = "dialog_fern_habitat_1";
  static constexpr const char* SecondLineKey = "dialog_fern_habitat_2";

 protected:
  void Show() override;
  // Closing the story chapter popup moves the tutorial on (and ends it from the second line).
  void OnPopupHidden(popups::Popup& popup) override;
};

class BuildFirstFoodStorageIntroductionTutorialView final
    : public HudHidingDialogTutorialView<tutorials::BuildFirstFoodStorageIntroductionTutorial> {
 public:
  static constexpr const char* LineKey = "dialog_facilities_1";

 protected:
  void Show() override;
};

class BuildFirstEmployeeLoungeIntroductionTutorialView final
    : public HudHidingDialogTutorialView<tutorials::BuildFirstEmployeeLoungeIntroductionTutorial> {
 public:
  static constexpr const char* LineKey = "dialog_facilities_2";
  static constexpr const char* LoungeNameKey = "employee_lounge";

  // The camera goes to the island's food storage, when there is one.
  void FocusOnVegetableBuilding();

 protected:
  void Show() override;
};

class BuildFacilityIntroductionTutorialView final
    : public HudHidingDialogTutorialView<tutorials::BuildFacilityIntroductionTutorial> {
 public:
  static constexpr const char* FirstLineKey = "dialog_facilities_3";
  static constexpr const char* SecondLineKey = "dialog_facilities_4";
  static constexpr const char* GardenNameKey = "building_vegetable_garden";

 protected:
  void Show() override;
};

class BuildFacilitiesEpilogueTutorialView final
    : public BuildSequenceDialogTutorialView<tutorials::BuildFacilitiesEpilogueTutorial> {
 public:
  void Deinitialize() override;

 protected:
  void Show() override;
  // Any popup hidden shows the line once more, whether or not it may show.
  void OnPopupHidden(popups::Popup& popup) override;

 private:
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
};

class BuildRoadTutorialView final : public TutorialView<tutorials::BuildRoadTutorial> {
 public:
  static constexpr const char* LineKey = "reward_build_a_road_description";
  static constexpr float ScrollSeconds = 0.6f;

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  // Not over a popup: over the road bar the arrow's mask would take the taps meant for the island.
  bool CanShow() override;
  void Show() override;
  // The road bar opening shows where the road is needed.
  void OnPopupShown(popups::Popup& popup) override;

 private:
  host::Ref<host::RectTransform> _roadsButton;
  app::HUDRegionHideRequest _hudRegionHideRequest{
      app::HUDRegionHideRequestSource::Tutorial,
      ~app::HUDRegionFlags{app::HUDRegionType::ShopButton, app::HUDRegionType::RoadsButton}};
};

// The lounge tutorial's line at the build confirmation while the island has a facility: "move it
// towards" until a placement was tested, then "move it closer to".
struct EmployeeLoungePlacementLine {
  static constexpr const char* CloserKey = "tutorial_move_x_closer_to_y";
  static constexpr const char* TowardsKey = "tutorial_move_x_towards_y";
  static constexpr const char* LoungeNameKey = "employee_lounge";
  static constexpr const char* FacilityNameKey = "facility$1";
  static constexpr const char* EmployeesNameKey = "employees";
  static foundation::LocalizedString Text(bool rangeChecked);
};

// The views above under `parent`, each listed in the manager view for its types.
void AddBuildSequenceTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
