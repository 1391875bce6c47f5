#pragma once
// The two level views of the HUD: the player level (XP) and the zoo level (appeal), each a level
// number with a progress bar that receives its currency's flyers. When the level rose, the bar
// fills to the end, the level-up animation plays, the number goes up, the level-up popup and the
// level's reward popup are requested, and the view waits for the level-up popup to close before it
// shows the next level gained, one at a time.
//
// A level-up request that leaves the queue without a close (dropped, removed, refused) ends the
// wait as its close would. The reward request is kept until its collect callback has run; one that
// leaves the queue unpaid is queued with the reward distributor with the popup's own arguments, so
// every level's reward is paid exactly once either way.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/hud/hud_currency_tween_helper.h"
#include "popups/popup_model.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

template <class T>
class HUDBaseLevelView : public popups::HUDCurrencyTweenHelper {
 public:
  using decimal = foundation::decimal;

  // Authored; each may be absent. Without a level-up animation the popups follow the fill at once.
  host::Ref<ui::tweening::Tweener> _iconTweener;
  host::Ref<ui::VRNText> _levelLabel;
  host::Ref<host::Image> _levelProgressBar;
  host::Ref<ui::tweening::Tweener> _levelUpTweener;
  host::Ref<host::RectTransform> _maskTransform;

  // Once, by the HUD view. The game state, the balance and the queue go with the game; the view
  // checks the queue's lifetime before it touches any of them again. The reward distributor is
  // read from the model when a dropped reward is paid.
  void Initialize(economy::GameState& gameState, const app::Properties& properties, app::PopupManager& popupManager,
                  popups::PopupModel& model);

  bool IsLevelingUp() const { return _isLevelingUp; }
  host::Event<bool> IsLevelingUpChangedEvent;
  // The level shown is below the real one, or a level-up runs.
  bool IsWaitingForLevelUp() const;
  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }

  int32_t CurrentlyShowingLevel() const { return _currentlyShowingLevel; }
  const decimal& CurrentProgress() const { return _currentProgress; }
  bool IsWaitingForPopup() const { return _waitingForPopup; }
  // The reward requests whose collect callback has not run yet.
  size_t HeldRewardRequests() const { return _heldRewards.size(); }

  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  HUDBaseLevelView() = default;

  virtual float LevelProgress() const = 0;
  virtual int32_t Level() const = 0;
  // The level-up animation of the level shown has ended: request its popups.
  virtual void OnLevelUpTweenerFinished() = 0;
  virtual void OnLevelUpPopupClosed();

  // The level-up popup, then the reward popup of the currencies, both as single popups.
  void RequestLevelUpPopups(std::shared_ptr<T> levelUpRequest, const app::Currencies& reward,
                            foundation::CurrenciesEarnedReason reason);

  // None once the game is gone.
  economy::GameState* GameState() const;
  const app::Properties* Properties() const;
  app::PopupManager* Manager() const;

  void UpdateValue(const decimal& value) override;
  void FinishedTweening() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct HeldReward {
    std::shared_ptr<app::ReceiveRewardPopupRequest> request;
    std::shared_ptr<bool> collected;
  };

  void UpdateTweening();
  void SetIsLevelingUp(bool isLevelingUp);
  void OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool instant);
  void OnLevelUpAnimationEnded(ui::tweening::Tweener& tweener);
  // Ends a wait whose request left the queue without a close, and pays the rewards that left it
  // unpaid.
  void CheckRequests();

  economy::GameState* _gameState = nullptr;
  const app::Properties* _properties = nullptr;
  app::PopupManager* _popupManager = nullptr;
  popups::PopupModel* _model = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  int32_t _shouldShowLevel = 1;
  int32_t _currentlyShowingLevel = 1;
  decimal _currentProgress;
  bool _isLevelingUp = false;
  bool _waitingForPopup = false;
  std::shared_ptr<T> _levelUpRequest;
  std::vector<HeldReward> _heldRewards;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool> _popupClosed;
  host::EventSubscription<ui::tweening::Tweener&> _levelUpFinished;
};

// The player level.
class HUDLevelView final : public HUDBaseLevelView<app::LevelUpPopupRequest> {
 protected:
  float LevelProgress() const override;
  int32_t Level() const override;
  void OnLevelUpTweenerFinished() override;
  void OnLevelUpPopupClosed() override;
};

// The zoo level.
class HUDAppealView final : public HUDBaseLevelView<app::AppealLevelUpPopupRequest> {
 public:
  struct ZooLevelRewards {
    int64_t profitReward = 0;
    int64_t capacityReward = 0;
  };
  // What the zoo level record at index `level` (clamped to the last) adds: the sum of its profit per
  // stack, and that times its stacks (saturated).
  static ZooLevelRewards GetZooLevelRewards(const app::GameStateProperties& properties, int32_t level);

 protected:
  float LevelProgress() const override;
  int32_t Level() const override;
  void OnLevelUpTweenerFinished() override;
};

extern template class HUDBaseLevelView<app::LevelUpPopupRequest>;
extern template class HUDBaseLevelView<app::AppealLevelUpPopupRequest>;

}  // namespace fernwake::views
