#pragma once
// The popups that confirm buying into a habitat: a family member (with its name) or an object, each
// as a timed helicopter delivery or instantly for gold, and the question asked when no helicopter
// is free. The purchases belong to the animal slot and the habitat object; these popups show what a
// purchase gives, start it, and close once it has succeeded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_sequence.h"
#include "app/records/name_suggestion_properties.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "habitats/helicopter_occupied_popup_request.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/habitats.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/building_stat.h"
#include "views/hud/hud_widgets.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {

class HabitatAddFamilyMemberPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = habitats::HabitatPopupTypes::HabitatAddFamilyMemberPopup;

  // Authored.
  host::Ref<ui::tweening::Tweener> _lightRayTweener;  // optional
  host::Ref<host::Image> _animalPortrait;
  host::Ref<ui::VRNText> _rarityBannerText;
  host::Ref<ui::VRNText> _durationText;
  host::Ref<ui::VRNText> _helicopterAmountText;
  host::Ref<BuildingStat> _foodNeedsStat;
  host::Ref<BuildingStat> _appealStat;
  host::Ref<BuildingStat> _rewardStat;
  host::Ref<ui::VRNText> _animalNameText;
  host::Ref<ui::CurrencyView> _instantCostView;
  host::Ref<ui::buttons::VRNButton> _timedAddButton;
  host::Ref<ui::buttons::VRNButton> _instantAddButton;
  host::Ref<ui::buttons::VRNButton> _editNameButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::HabitatAddFamilyMemberPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnTimedAddClicked() { Purchase(false); }
  void OnInstantAddClicked() { Purchase(true); }
  void OnEditNameClicked();

  // For tutorial highlights.
  host::RectTransform* TimedBuyButtonMaskTransform() const;
  const std::string& ChosenAnimalName() const { return _chosenAnimalName; }
  const std::vector<std::string>& PossibleNames() const { return _possibleNames; }
  bool IsPurchasePending() const { return _purchasePending; }

  static HabitatAddFamilyMemberPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnFocusChanged() override;
  void OnDestroy() override;

 private:
  void Purchase(bool instant);
  void OnPurchaseAnswered(uint64_t purchase, bool success);
  void ShowName();
  // Whether anything still open or waiting in the queue may yet answer the running purchase.
  bool AnswerMayStillCome() const;

  const app::NameSuggestionProperties* _nameSuggestionProperties = nullptr;
  habitats::HabitatBuilding* _habitat = nullptr;
  habitats::HabitatAnimalSlot* _animalSlot = nullptr;
  std::weak_ptr<const void> _slotAlive;
  std::shared_ptr<app::PopupSequence> _parentSequence;
  bool _closeAllPopups = false;
  std::string _chosenAnimalName;
  std::vector<std::string> _possibleNames;
  // Each opening and each purchase takes a new number, so that an answer or a chosen name meant for
  // an earlier one changes nothing.
  uint64_t _opening = 0;
  uint64_t _purchase = 0;
  bool _purchasePending = false;
  std::vector<host::EventSubscription<>> _clicks;
  host::LifetimeToken _lifetime;
};

class HabitatAddObjectPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = habitats::HabitatPopupTypes::HabitatAddObjectPopup;

  // Authored.
  host::Ref<ui::tweening::Tweener> _lightRayTweener;  // optional
  host::Ref<HabitatObjectView> _habitatObjectView;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _durationText;
  host::Ref<ui::VRNText> _helicopterAmountText;
  host::Ref<BuildingStat> _appealStat;
  host::Ref<BuildingStat> _rewardStat;
  host::Ref<host::GameObject> _breedingGroup;
  host::Ref<BuildingStat> _breedingStat;
  host::Ref<ui::CurrencyView> _instantCostView;
  host::Ref<ui::CurrencyView> _timedCostView;
  host::Ref<BasePopupCurrencyBarsCurrencyBarView> _goldBar;
  host::Ref<BasePopupCurrencyBarsCurrencyBarView> _cashBar;
  host::Ref<ui::buttons::VRNButton> _timedAddButton;
  host::Ref<ui::buttons::VRNButton> _instantAddButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  // The habitat element pictures; none leaves the object's picture empty.
  const ui::IHabitatElementViews* _elementViews = nullptr;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::HabitatAddObjectPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnTimedAddClicked() { Purchase(false); }
  void OnInstantAddClicked() { Purchase(true); }

  // For tutorial highlights: the timed-buy button's rectangle.
  host::RectTransform* GetMask() const;

  static HabitatAddObjectPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void Purchase(bool instant);

  habitats::HabitatBaseObject* _habitatObject = nullptr;
  std::weak_ptr<const void> _objectAlive;
  std::shared_ptr<app::PopupSequence> _parentSequence;
  uint64_t _opening = 0;
  std::vector<host::EventSubscription<>> _clicks;
  host::LifetimeToken _lifetime;
};

class HelicopterOccupiedPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = habitats::HabitatPopupTypes::HelicopterOccupiedPopup;

  // Authored.
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<ui::CurrencyView> _instantCostView;
  host::Ref<ui::buttons::VRNButton> _instantButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::HelicopterOccupiedPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  // The request closes, then hears true; any other close answers false.
  void OnInstantClicked();
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;

  static HelicopterOccupiedPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  // The request whose instant button was pressed, until it has closed.
  std::shared_ptr<app::PopupRequest> _instantChosen;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
