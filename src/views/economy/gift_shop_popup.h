#pragma once
// The gift shop of the entrance plaza. A round costs tickets, or is free after a rewarded video
// once per cooldown; six gift boxes drop, the player picks one, its reward is revealed through the
// gift-box and receive-reward popups, then the other boxes open to show what they held. The round
// itself is the gift shop manager's; the popup drives it and animates the boxes, one GiftBoxView
// each, kept for the next round. Closing the popup ends a round whose other boxes are open; any
// other round waits with the manager and is painted again at the next opening.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ads/rewarded/gift_shop_manager.h"
#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/popups/popup_types.h"
#include "app/records/feature_flag_properties.h"
#include "app/rewards/reward.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "host/anim/animator.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/currency/currency_views.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/hud/popup_currency_bars.h"
#include "views/shop/tarn_shop_popup.h"

namespace fernwake::views {
using namespace economy;

// One box of the gift shop: its look follows its state, whether it is the chosen one and whether
// it can be tapped.
class GiftBoxView final : public host::Behaviour {
 public:
  // Each state but None, ShowReward and HideReward sets an animator trigger.
  enum class State : int32_t { None = 0, Hidden = 1, Drop = 2, Open = 3, MoveUp = 4, ShowReward = 5, HideReward = 6 };
  using ClickCallback = std::function<void(int32_t index)>;

  // Authored.
  host::Ref<ui::buttons::VRNButton> _button;
  host::Ref<host::Image> _boxTopImage;
  host::Ref<host::Image> _boxBottomImage;
  host::Ref<host::GameObject> _boxContainer;
  host::Ref<ui::CurrencyView> _rewardCurrencyView;
  host::Ref<ui::VRNText> _rewardNameText;
  host::Ref<host::Animator> _animator;
  host::Ref<ui::tweening::Tweener> _rewardsTweener;
  host::Ref<host::ParticleSystem> _openingParticles;

  void Initialize(foundation::GiftBoxType giftBoxType, ClickCallback clicked, int32_t index, app::Reward reward,
                  const app::FeatureFlagProperties* featureFlags);
  void SetState(State state);
  void SetInteractable(bool interactable);
  void SetChosen(bool chosen);
  bool IsChosen() const { return _isChosen; }
  State CurrentState() const { return _currentState; }
  int32_t Index() const { return _index; }
  const app::Reward& Reward() const { return _reward; }
  bool Interactable() const { return _button && _button->interactable(); }

  void OnClicked();
  // The drop animation's event; nothing to do.
  void OnDropped() {}

  static std::shared_ptr<const host::AnimatorController> AnimatorController();
  static host::Template<GiftBoxView> Template();

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisuals();

  State _currentState = State::None;
  ClickCallback _clicked;
  int32_t _index = -1;
  app::Reward _reward;
  bool _isChosen = false;
  const app::FeatureFlagProperties* _featureFlags = nullptr;
  std::optional<host::EventSubscription<>> _click;
};

// The popup's bars: cash, gold, cranes and level, and the tickets a round costs.
class GiftShopPopupCurrencyBarsView final : public PopupCurrencyBarsView {
 public:
  host::Ref<StaticPopupCurrencyBarsCurrencyBarView> _ticketCurrencyBarView;

  void Initialize(app::PopupManager* popupManager, economy::GameState* gameState,
                  island::CraneManager* craneManager) override;
  void Show() override;
  void Hide() override;
};

// While open, the popup's bars receive the flyers of the currencies they show.
class GiftShopPopup final : public popups::Popup, public ui::ICurrencyAnimatorTargetFinder {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::GiftShopPopup;
  static constexpr int32_t FinderPriority = 1;
  static constexpr const char* ScreenName = "gift_shop_popup";
  static constexpr float TryAgainDelay = 0.25f;

  // Authored.
  int32_t _maxVisibleRewards = ads::GiftShopManager::RewardAmount;
  float _openBoxSequenceDuration = 1.5f;
  host::Ref<GiftShopPopupCurrencyBarsView> _currencyBarsView;
  host::Ref<host::GameObject> _boxContainer;
  std::optional<host::Template<GiftBoxView>> _giftBoxTemplate;
  host::Ref<ui::buttons::VRNButton> _startRoundButton;
  host::Ref<ui::CurrencyView> _giftCostView;
  host::Ref<ui::VRNText> _chooseGiftText;
  host::Ref<ui::buttons::VRNButton> _tryAgainButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  host::Ref<ui::buttons::WatchCooldownVideoButton> _watchVideoButton;
  host::Ref<ui::buttons::VRNButton> _watchVideoButtonButton;
  host::Ref<host::LayoutElement> _bottomLayoutElement;
  host::Ref<host::GameObject> _rightButtonSection;
  // Under the cash and gold bars, shown while a sale of that currency runs.
  std::vector<host::Ref<SaleEventBanner>> _saleBanners;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnStartRoundPressed();
  void OnWatchButtonClicked();
  void OnGiftboxClicked(int32_t index);
  void OnTryAgainPressed();

  const std::vector<host::Ref<GiftBoxView>>& GiftBoxViews() const { return _giftBoxViews; }

  int32_t Priority() const override { return FinderPriority; }
  bool IsActive() const override { return IsOpen(); }
  // The bars' target of the currency's type; none for a currency the bars do not show.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;

  static GiftShopPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  ads::GiftShopManager* Manager() const { return _giftShopManager.get(); }
  economy::GameState* GameState() const { return _gameLifetime.expired() ? nullptr : _gameState; }
  void OnStateChanged();
  void PaintControls();
  void SetUpBoxes();
  void Unsubscribe();
  host::Routine AfterDelay(float seconds, std::function<void()> then);

  const app::FeatureFlagProperties* _featureFlags = nullptr;
  host::LifetimePtr<ads::GiftShopManager> _giftShopManager;
  economy::GameState* _gameState = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  std::vector<host::Ref<GiftBoxView>> _giftBoxViews;
  std::optional<host::Routine> _sequence;
  std::optional<host::EventSubscription<>> _stateChanged;
  std::optional<host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                        const economy::OptionalFlyingData&>>
      _balanceChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
