#pragma once
// The breeding options of the park for one free slot: the list of options (one per habitat and
// gender whose baby still needs breeding) and, beside it, what the selected option still lacks,
// its chance, and a button that opens the breed popup or takes the player to the habitat. The
// popup closes itself when breeding starts in its slot, and follows every breeding state change of
// the park while it is open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "views/habitats/breeding/breeding_option_views.h"

namespace fernwake::views {
using namespace popups;

class BreedingSelectionPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = habitats::BreedingPopupTypes::BreedingSelectionPopup;

  // Authored.
  host::Ref<BreedingOptionsRecyclerScrollRect> _optionsList;
  host::Ref<host::GameObject> _detailGroup;
  host::Ref<host::Image> _portraitImage;
  host::Ref<host::Image> _frameGradient;
  host::Ref<host::GameObject> _rarityBorder;
  std::shared_ptr<host::Sprite> _commonGradientSprite, _rareGradientSprite, _legendaryGradientSprite;
  std::vector<host::Ref<FamilyMemberRequirementSlot>> _familyMemberRequirementSlots;
  host::Ref<HabitatObjectRequirementSlot> _objectRequirementSlot;
  host::Ref<ui::buttons::VRNButton> _actionButton;
  host::Ref<ui::VRNText> _actionText;
  host::Ref<host::GameObject> _checkMark;
  host::Ref<ui::VRNText> _chanceText;
  host::Ref<ui::buttons::VRNButton> _infoButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  // For tutorials.
  host::Ref<host::GameObject> _requirementsMaskTransform;
  host::Ref<host::GameObject> _actionButtonMaskTransform;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::BreedingSelectionPopupRequest::AnalyticsScreenName);
  }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  void ScrollToElement(const habitats::IBreedingHabitat& habitat, std::optional<foundation::AnimalGender> gender);
  void OnActionClicked();
  void OnInfoClicked();

  const std::shared_ptr<BreedingOptionElement>& SelectedElement() const { return _selectedElement; }
  host::GameObject* RequirementsMaskTransform() const { return _requirementsMaskTransform.get(); }
  host::GameObject* ActionButtonMaskTransform() const { return _actionButtonMaskTransform.get(); }

  static BreedingSelectionPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  habitats::BreedingSlot* Slot() const { return _breedingSlot.get(); }
  void UpdateContent();
  void ShowSelected(const std::shared_ptr<BreedingOptionElement>& element);
  void Unbind();

  habitats::BreedingManager* _breedingManager = nullptr;
  island::IslandsManager* _islandsManager = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::LifetimePtr<habitats::BreedingSlot> _breedingSlot;
  std::shared_ptr<BreedingOptionElement> _selectedElement;
  host::EventSubscription<> _breedingStarted;
  host::EventSubscription<> _stateUpdated;
  host::EventSubscription<const std::shared_ptr<BreedingOptionElement>&> _itemSelected;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
