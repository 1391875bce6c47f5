#pragma once
// The new game's starting Cash and Gold, each offered for doubling with a video, and the collect
// button that pays them. No video ready when the popup opens: both are doubled at once and no offer
// shows, so the player still gets the full amounts.
//
// Each reward's view runs its own doubling: the double button watches a video when one is ready
// and doubles for free when none is; a doubling plays the flying currency, waits for it in real
// time, then tells the popup, whose number counts up to the new amount.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/popup_sequence.h"
#include "app/popups/popup_types.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "economy/startingcurrencies/starting_currencies_manager.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "popups/tutorial_manager_port.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/number_tween_helper.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {
using namespace economy;

class StartingCurrenciesMultipliedRewardView : public host::Behaviour {
 public:
  static constexpr const char* BadgeKey = "times_x";
  static constexpr int32_t BadgeMultiplier = 2;

  // Authored.
  host::Ref<ui::buttons::VRNButton> _doubleButton;
  host::Ref<ui::VRNText> _badgeText;
  host::Ref<ui::tweening::Tweener> _doublingTweener;  // loops while the offer stands
  host::Ref<ui::tweening::Tweener> _flyingCurrencyTweener;
  host::Ref<ui::tweening::Tweener> _checkmarkTweener;

  // The reward outlives the view's binding (the manager owns it).
  void Initialize(VideoMultipliedReward& reward, std::function<void()> onRewardChanged);
  // The offer, or the doubled look when the reward is doubled already. The reward's video asks for
  // no confirmation, so the sequence is only kept for the signature the popups share.
  void Show(const std::shared_ptr<app::PopupSequence>& popupSequence);

  VideoMultipliedReward* Reward() const { return _reward; }
  bool IsRunningDoubledSequence() const { return _doubledSequence.has_value() && IsRunningRoutine(*_doubledSequence); }

 protected:
  void OnDestroy() override;

 private:
  void OnDoubleButtonClicked();
  void OnVideoWatched(bool watched);
  void StartDoubledSequence();
  host::Routine DoubledSequence();

  VideoMultipliedReward* _reward = nullptr;
  std::function<void()> _onRewardChanged;
  bool _doublingLoops = true;
  std::optional<host::Routine> _doubledSequence;
  host::EventSubscription<> _doubleClicked;
};

class StartingCurrenciesPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::StartingCurrenciesPopup;
  static constexpr const char* ScreenName = "starting_currencies";

  // Authored.
  host::Ref<StartingCurrenciesMultipliedRewardView> _cashRewardView;
  host::Ref<StartingCurrenciesMultipliedRewardView> _goldRewardView;
  host::Ref<host::Image> _tutorialCharacterImage;
  host::Ref<host::GameObject> _doublingContainer;
  host::Ref<host::GameObject> _subtitle;
  host::Ref<ui::NumberTweenHelper> _cashNumber;
  host::Ref<ui::NumberTweenHelper> _goldNumber;
  host::Ref<host::Image> _cashIcon;
  host::Ref<host::Image> _goldIcon;
  host::Ref<ui::tweening::Tweener> _cashIconTweener;
  host::Ref<ui::tweening::Tweener> _goldIconTweener;
  host::Ref<host::GameObject> _raysObject;
  host::Ref<ui::tweening::Tweener> _raysInTweener;
  host::Ref<ui::tweening::Tweener> _raysTweener;
  host::Ref<ui::tweening::Tweener> _collectButtonTweener;
  host::Ref<ui::buttons::VRNButton> _collectButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnCollectClicked();

  static StartingCurrenciesPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  void OnCashChanged();
  void OnGoldChanged();
  void OnRewardDoubled(VideoMultipliedReward& reward, ui::NumberTweenHelper* number, ui::tweening::Tweener* iconTweener,
                       host::Image* icon);
  void UpdateRaysAndCollectButton();

  StartingCurrenciesManager* _manager = nullptr;
  const popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  host::EventSubscription<> _collectClicked;
};

}  // namespace fernwake::views
