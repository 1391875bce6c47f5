#pragma once
// One breeding attempt of one slot, in the mode its slot is in: preparing (chance increases that
// the start pays with its price, and the start), breeding (the timer with its speed-up, and chance
// increases paid at once) and the result (success or failure). The popup changes the models only
// through the breeding manager's and the slot's operations; every purchase acts in the success
// answer of the spend, which may come after the popup has closed or shows another request.
//
// A failed roll raised the baby's base chance when it was rolled; the result only shows the chance
// before and after. Closing a failed result frees its slot; closing a free slot drops the
// increases chosen for it (nothing was spent for them).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/animal_properties.h"
#include "economy/state/game_state.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/app/upspeedable_process_view.h"
#include "views/hud/hud_widgets.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {
using namespace popups;

class BreedPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = habitats::BreedingPopupTypes::BreedPopup;

  // Authored: the groups.
  host::Ref<host::GameObject> _chanceGroup;
  host::Ref<host::GameObject> _maximumChanceGroup;
  host::Ref<host::GameObject> _increaseChanceGroup;
  host::Ref<host::GameObject> _startGroup;
  host::Ref<host::GameObject> _timerGroup;
  host::Ref<host::GameObject> _breedingChanceTitle;
  host::Ref<host::GameObject> _resultsGroup;
  host::Ref<host::GameObject> _resultTitles;
  host::Ref<host::GameObject> _successContent;
  host::Ref<host::GameObject> _failureContent;
  host::Ref<host::GameObject> _transportText;
  host::Ref<host::GameObject> _tryAgainText;
  // Portrait and name.
  host::Ref<host::Image> _portraitImage;
  host::Ref<host::Image> _rarityBanner;
  host::Ref<ui::VRNText> _speciesNameText;
  std::shared_ptr<host::Sprite> _commonBannerSprite, _rareBannerSprite, _legendaryBannerSprite;
  // Chance.
  host::Ref<host::Image> _chanceForegroundFill;
  host::Ref<host::Image> _chanceBackgroundFill;
  host::Ref<ui::VRNText> _chanceText;
  host::Ref<ui::VRNText> _chanceStepText;
  host::Ref<ui::CurrencyView> _improveCostOneView;
  host::Ref<ui::CurrencyView> _improveCostTwoView;
  host::Ref<ui::buttons::VRNButton> _chanceButtonOne;
  host::Ref<ui::buttons::VRNButton> _chanceButtonTwo;
  // Start: duration, price and the increases it also pays.
  host::Ref<ui::VRNText> _durationText;
  host::Ref<ui::CurrencyView> _startCostView;
  host::Ref<host::GameObject> _pendingPriceGroup;
  std::vector<host::Ref<ui::CurrencyView>> _pendingPriceViews;
  host::Ref<ui::buttons::VRNButton> _startButton;
  // Timer.
  host::Ref<UpspeedableProcessView> _timerView;
  // Result.
  host::Ref<ui::VRNText> _resultTitleText;
  host::Ref<ui::VRNText> _resultSubtitleText;
  host::Ref<ui::VRNText> _resultNameText;
  host::Ref<CardCurrencyView> _cardView;
  host::Ref<host::Image> _baseChanceForegroundFill;
  host::Ref<host::Image> _baseChanceBackgroundFill;
  host::Ref<ui::VRNText> _baseChanceText;
  host::Ref<ui::VRNText> _chanceChangedText;
  host::Ref<ui::buttons::VRNButton> _resultsButton;
  host::Ref<host::GameObject> _lightRay;
  host::Ref<ui::tweening::Tweener> _lightRayTweener;
  std::vector<host::Ref<host::GameObject>> _fireworks;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  // Bars.
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _goldBar;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _cashBar;
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _gemBar;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return std::string(habitats::BreedPopupRequest::AnalyticsScreenName); }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // The chance the popup shows: the slot's while it breeds or has finished, else the base chance
  // with the increases chosen.
  float SuccessChance() const;
  // The base chance: the slot's, or the baby's while the slot is free.
  float BaseChance() const;
  // Chance increases chosen before the start (0 on every opening).
  int32_t NumberOfTimesIncreased() const;

  void OnChanceButtonOneClicked() { BuyChanceIncrease(false); }
  void OnChanceButtonTwoClicked() { BuyChanceIncrease(true); }
  void OnStartClicked();
  void OnResultsClicked();

  // Whole popup from the slot: groups, bars, timer and result.
  void Refresh();

  // For tutorials.
  host::GameObject* StartBreedingButtonMaskTransform() const { return _startButton ? &_startButton->gameObject() : nullptr; }
  host::GameObject* ChanceContainerMaskTransform() const { return _chanceGroup.get(); }

  static BreedPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;
  void OnFocusChanged() override;
  void OnDestroy() override;

 private:
  habitats::BreedingSlot* Slot() const;
  habitats::IBreedingHabitat* Habitat() const;
  const app::AnimalBreedingProperties* Properties() const;
  void BuyChanceIncrease(bool second);
  void RefreshChance();
  void RefreshResult();
  void BindTimer(bool breeding);
  void Unbind();
  static void SetActive(const host::Ref<host::GameObject>& object, bool active);

  habitats::BreedingManager* _breedingManager = nullptr;
  economy::GameState* _gameState = nullptr;
  const foundation::Timing* _timing = nullptr;
  app::BaseVideoAdsManager* _videoAdsManager = nullptr;
  bool _speedupWithVideoButtonEnabled = false;
  std::weak_ptr<const void> _gameLifetime;

  std::shared_ptr<habitats::BreedPopupRequest> _shown;
  const app::AnimalBreedingProperties* _breedingProperties = nullptr;
  // Kept while the timer view shows it, so the view never outlives its process.
  std::shared_ptr<app::NormalUpspeedableProcess> _boundProcess;
  host::EventSubscription<habitats::BreedingSlot&> _routineEnded;
  host::EventSubscription<> _chanceChanged;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  std::vector<host::EventSubscription<>> _clicks;
  // Expires with the view, so that a spend answered after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views
