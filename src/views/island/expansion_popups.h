#pragma once
// The two popups' parts of the land-expansion flow: one requirement row of the buy-expansion popup
// (a zoo level, or an amount of a currency with the player's balance, its progress and a discount
// badge), and the popup that speeds up the timer of a block being opened, with gold or a video and
// a badge while an event shortens expansion timers.

#include <cstdint>
#include <memory>

#include "app/ads/ads_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/feature_flag_properties.h"
#include "economy/state/game_state.h"
#include "foundation/time/event_query.h"
#include "foundation/time/timing.h"
#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "island/requests/expansion_popup_requests.h"
#include "popups/card_progress_bar.h"
#include "popups/popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/event_image.h"
#include "views/app/upspeedable_process_view.h"

namespace fernwake::views {

class ExpansionRequirementView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::GameObject> _currencyContainer;
  host::Ref<host::GameObject> _appealLevelContainer;
  host::Ref<host::GameObject> _button;
  host::Ref<host::GameObject> _checkmark;
  host::Ref<host::GameObject> _discountBadgeRoot;
  host::Ref<host::Image> _currencyIcon;
  host::Ref<host::Image> _progressBarFillImage;
  host::Ref<ui::VRNText> _appealLevelText;
  host::Ref<ui::VRNText> _discountPercentageText;
  host::Ref<popups::CardProgressBar> _progressBar;
  std::shared_ptr<host::Sprite> _progressBarFillSpriteNotFull;
  std::shared_ptr<host::Sprite> _progressBarFillSpriteFull;
  // The face of _button, whose click OnButtonPressed answers.
  host::Ref<ui::buttons::VRNButton> _buttonControl;

  // The managers must outlive the binding (or the view unsubscribes before they go).
  void Initialize(app::PopupManager* popupManager, economy::GameState* gameState);
  // Follows the balance until UnsubscribeEvents.
  void Activate();
  void UnsubscribeEvents();

  void UpdateVisuals(const app::Currency& requiredCurrency, int64_t currentAmount, foundation::decimal eventMultiplier);
  void UpdateVisuals(int32_t requiredAppealLevel, int32_t currentAppealLevel);

  void OnButtonPressed();
  bool MeetsRequirement() const { return _currentValue >= _requiredValue; }
  foundation::CurrencyType RequiredCurrencyType() const { return _requiredCurrencyType; }

  host::Event<> BuyClickedEvent;
  host::Event<> RequirementsMetChangedEvent;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SubscribeButton();
  void UpdateProgress();
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flying);

  app::PopupManager* _popupManager = nullptr;
  economy::GameState* _gameState = nullptr;
  foundation::CurrencyType _requiredCurrencyType = foundation::CurrencyType::Unknown;
  int64_t _requiredValue = 0;
  int64_t _currentValue = 0;
  bool _showingAppeal = false;
  // A currency without a picture is reported once per row, not on every refresh.
  bool _loggedMissingIcon = false;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<> _buttonClicked;
};

class SpeedupExpansionPopup : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::SpeedupExpansionPopup;
  static constexpr const char* TimerDurationImageKey = "PopupTimerDurationIcon";

  // Authored.
  host::Ref<UpspeedableProcessView> _upspeedableProcessView;
  host::Ref<host::GameObject> _watchVideoContainer;
  host::Ref<host::GameObject> _normalIconObject;
  host::Ref<ui::widgets::EventBadge> _timerEventBadge;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(island::SpeedupExpansionPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // The factor a timer-duration event's multiplier shows: 1 / m in single precision, halves to
  // even; none for a multiplier that is not a positive number.
  static std::optional<float> TimerFactor(foundation::decimal multiplier);

  static SpeedupExpansionPopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void UpdateVisuals();
  void OnEndTimeChanged();
  void OnActiveEventChanged(const foundation::EventBase* oldEvent);
  void Deinitialize();

  foundation::Timing* _timing = nullptr;
  const app::FeatureFlagProperties* _featureFlagProperties = nullptr;
  app::BaseVideoAdsManager* _videoAdsManager = nullptr;
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> _emergencyExpansionsEventQuery;
  std::shared_ptr<app::UpspeedableProcessBase> _upspeedableProcess;
  host::EventSubscription<> _endTimeChanged;
  bool _subscribedToEvents = false;
};

}  // namespace fernwake::views
