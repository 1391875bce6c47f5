/*
 * Runs a level bar as a cycle that shows one level at a time: fill to the end, play the level-up
 * animation, queue the popups, wait for the level-up popup to close, then start again from empty.
 * UpdateTweening chooses the next step, and FinishedTweening, the animation's end and the popup's
 * close each hand control on. The shown level may trail the real one from Level(), and the cycle
 * repeats until they meet. Reward requests are tracked separately until they are paid or passed to
 * the reward distributor. The two derived views supply level, progress and rewards.
 */
#include "views/hud/hud_level_views.h"

#include <algorithm>
#include <limits>

#include "app/rewards/reward.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::views {

using foundation::Localization;

template <class T>
void HUDBaseLevelView<T>::Initialize(economy::GameState& gameState, const app::Properties& properties,
                                     app::PopupManager& popupManager, popups::PopupModel& model) {
  _gameState = &gameState;
  _properties = &properties;
  _popupManager = &popupManager;
  _model = &model;
  _gameLifetime = popupManager.Lifetime();
  HUDCurrencyTweenHelper::Initialize(_iconTweener.get());

  // Level() and LevelProgress() go through GameState(), so the pointers and the token must be set
  // before this. Starting with both levels equal means levels gained earlier are not played again.
  _currentlyShowingLevel = _shouldShowLevel = Level();
  _currentProgress = decimal::FromDouble(LevelProgress());

  _popupClosed = host::EventSubscription<std::shared_ptr<app::PopupRequest>, bool>::WhileAlive(
      _gameLifetime, popupManager.PopupClosedEvent, {this, &HUDBaseLevelView::OnPopupClosed});
  _levelUpFinished.Reset();
  if (ui::tweening::Tweener* levelUp = _levelUpTweener.get()) {
    _levelUpFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *levelUp, levelUp->FinishedPlaying, {this, &HUDBaseLevelView::OnLevelUpAnimationEnded});
  }
  // Shows the progress at once and the level in the label.
  this->TweenTo(_currentProgress, _currentProgress, 0.0f);
}

// This and the next two accessors are the only way the code should reach the game's objects: they
// return null once the game has ended, although the raw pointers are still set.
template <class T>
economy::GameState* HUDBaseLevelView<T>::GameState() const {
  return _gameLifetime.expired() ? nullptr : _gameState;
}

template <class T>
const app::Properties* HUDBaseLevelView<T>::Properties() const {
  return _gameLifetime.expired() ? nullptr : _properties;
}

template <class T>
app::PopupManager* HUDBaseLevelView<T>::Manager() const {
  return _gameLifetime.expired() ? nullptr : _popupManager;
}

template <class T>
bool HUDBaseLevelView<T>::IsWaitingForLevelUp() const {
  // Without a game there is no real level to compare with, so only the flag counts.
  if (GameState() == nullptr) return _isLevelingUp;
  return _currentlyShowingLevel < Level() || _isLevelingUp;
}

template <class T>
void HUDBaseLevelView<T>::SetIsLevelingUp(bool isLevelingUp) {
  if (_isLevelingUp == isLevelingUp) return;
  // Stored before the event is raised, so a listener that asks IsWaitingForLevelUp gets the new
  // state.
  _isLevelingUp = isLevelingUp;
  IsLevelingUpChangedEvent.Raise(isLevelingUp);
}

// Example: 3 is shown and the real level is 5. The bar fills to 1 for level 4, and after that
// popup closes it fills from 0 to 1 for level 5. After the second popup it runs from 0 to the true
// progress and the levelling flag drops.
template <class T>
void HUDBaseLevelView<T>::UpdateTweening() {
  if (GameState() == nullptr) return;
  const ui::tweening::Tweener* levelUp = _levelUpTweener.get();
  // A call made while a step is running does nothing. The level is not lost, because the end of
  // the fill or the close of the popup compares the levels again.
  if (this->Running() || _waitingForPopup || (levelUp != nullptr && levelUp->IsPlaying())) return;
  if (_currentlyShowingLevel < Level()) {
    // Must be set before the fill, since OnLevelUpAnimationEnded ignores an animation that ends
    // without this flag.
    SetIsLevelingUp(true);
    _shouldShowLevel = _currentlyShowingLevel + 1;
    this->TweenTo(_currentProgress, decimal(1));
    return;
  }
  this->TweenTo(_currentProgress, decimal::FromDouble(LevelProgress()));
  SetIsLevelingUp(false);
}

template <class T>
void HUDBaseLevelView<T>::FinishedTweening() {
  HUDCurrencyTweenHelper::FinishedTweening();
  // UpdateTweening raises _shouldShowLevel only for a level-up fill, so a difference here tells
  // that fill from an ordinary one.
  const bool levelledUp = _currentlyShowingLevel < _shouldShowLevel;
  // Moved on before the popups are requested, because the derived views read the shown level to
  // choose the reward.
  if (levelledUp) _currentlyShowingLevel = _shouldShowLevel;
  if (ui::VRNText* label = _levelLabel.get()) label->SetLocalizedString(Localization::Integer(_currentlyShowingLevel));
  if (!levelledUp) {
    // A level reached while this fill ran (its flyer found the bar busy) starts its own fill now.
    if (_currentlyShowingLevel < Level()) UpdateTweening();
    return;
  }
  if (ui::tweening::Tweener* levelUp = _levelUpTweener.get()) {
    levelUp->StopAndReset(false);
    levelUp->Play();
    if (levelUp->IsPlaying()) return;
  }
  // Nothing to play (or it ended at once): the popups follow now.
  OnLevelUpTweenerFinished();
}

template <class T>
void HUDBaseLevelView<T>::OnLevelUpAnimationEnded(ui::tweening::Tweener&) {
  // The animation also ends when it is reset; only one that follows a fill asks for popups.
  if (!_isLevelingUp || _waitingForPopup || GameState() == nullptr) return;
  OnLevelUpTweenerFinished();
}

template <class T>
void HUDBaseLevelView<T>::RequestLevelUpPopups(std::shared_ptr<T> levelUpRequest, const app::Currencies& reward,
                                               foundation::CurrenciesEarnedReason reason) {
  app::PopupManager* manager = Manager();
  const app::Properties* properties = Properties();
  if (manager == nullptr || properties == nullptr) return;
  // The waiting flag and the kept request are set before the manager is called, so a close is
  // recognised however early it arrives.
  _waitingForPopup = true;
  _levelUpRequest = levelUpRequest;
  manager->RequestSinglePopup(std::move(levelUpRequest));

  // The flag is shared and captured by value, so the callback needs nothing from the view and can
  // still write to it after the view is destroyed.
  auto collected = std::make_shared<bool>(false);
  // The popup pays the reward and then tells this callback, which may outlive the view.
  auto rewardRequest = std::make_shared<app::ReceiveRewardPopupRequest>(
      app::Reward(reward), reason, foundation::WarehouseSource::Levelup, *properties, true,
      [collected](const app::Reward&) { *collected = true; }, true);
  _heldRewards.push_back(HeldReward{rewardRequest, collected});
  manager->RequestSinglePopup(std::move(rewardRequest));
}

template <class T>
void HUDBaseLevelView<T>::OnPopupClosed(std::shared_ptr<app::PopupRequest> request, bool) {
  // Only the close of this view's own level-up request continues; the reward popup pays itself.
  if (!_waitingForPopup || !request || request != _levelUpRequest) return;
  OnLevelUpPopupClosed();
}

template <class T>
void HUDBaseLevelView<T>::OnLevelUpPopupClosed() {
  // Has to be cleared before UpdateTweening, which does nothing while a popup is awaited. The zero
  // progress makes the next fill start from an empty bar.
  _waitingForPopup = false;
  _levelUpRequest = nullptr;
  _currentProgress = decimal(0);
  UpdateTweening();
}

// Polls for requests that left the manager without an event. It runs on enable and on each frame,
// so a dropped popup cannot hold up the level cycle for long.
template <class T>
void HUDBaseLevelView<T>::CheckRequests() {
  app::PopupManager* manager = Manager();
  if (manager == nullptr) return;
  if (_waitingForPopup && _levelUpRequest && !manager->IsPopupRequested(_levelUpRequest)) {
    // Dropped, removed or refused: no close will come.
    OnLevelUpPopupClosed();
  }
  if (_heldRewards.empty()) return;
  // Sorts the held rewards three ways: collected ones are forgotten, those still requested are
  // kept for the next check, and the rest go to the distributor. The unpaid ones leave the member
  // list before any is handed over, so a nested check could not pay them twice.
  std::vector<HeldReward> unpaid;
  std::vector<HeldReward> held = std::move(_heldRewards);
  _heldRewards.clear();
  for (HeldReward& reward : held) {
    if (*reward.collected) continue;
    if (manager->IsPopupRequested(reward.request)) {
      _heldRewards.push_back(std::move(reward));
    } else {
      unpaid.push_back(std::move(reward));
    }
  }
  for (const HeldReward& reward : unpaid) {
    const app::ReceiveRewardPopupRequest& request = *reward.request;
    economy::RewardDistributor* distributor = _model != nullptr ? _model->RewardDistributor() : nullptr;
    if (distributor == nullptr) {
      host::EngineLog::Error("[HUDBaseLevelView] No reward queue takes the level reward " + request.Reward.ToString());
      continue;
    }
    distributor->AddPendingReward(request.Reward, request.WarehouseSource, request.CurrenciesEarnedReason,
                                  foundation::BuildingObtainSource::Reward, decimal(1), nullptr);
  }
}

template <class T>
void HUDBaseLevelView<T>::FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency,
                                                        const app::Currency& currency, bool animateHudElement) {
  HUDCurrencyTweenHelper::FlyingCurrencyFinishedPlaying(flyingCurrency, currency, animateHudElement);
  if (GameState() == nullptr) return;
  if (animateHudElement) {
    UpdateTweening();
  } else {
    // Sets only the fill; the label changes in FinishedTweening.
    UpdateValue(decimal::FromDouble(LevelProgress()));
  }
}

template <class T>
void HUDBaseLevelView<T>::UpdateValue(const decimal& value) {
  // Remembers the fill now on screen, a share from 0 to 1, because the next tween starts from it.
  _currentProgress = value;
  if (host::Image* bar = _levelProgressBar.get()) bar->SetFillAmount(value.ToSingle());
}

template <class T>
void HUDBaseLevelView<T>::OnEnable() {
  HUDCurrencyTweenHelper::OnEnable();
  if (GameState() == nullptr) return;
  // Comes first, as a popup may have gone while the view was disabled, and handling that changes
  // the state read below.
  CheckRequests();
  // With a flyer still on its way, the bar is left alone until it lands and updates it.
  if (this->FlyingCurrencyIsPlaying()) return;
  // A level still to be shown puts the bar at full, so the fill that follows goes from 1 to 1 and
  // leads on to the animation.
  UpdateValue(_currentlyShowingLevel < Level() ? decimal(1) : decimal::FromDouble(LevelProgress()));
  UpdateTweening();
}

template <class T>
void HUDBaseLevelView<T>::OnFrame() {
  HUDCurrencyTweenHelper::OnFrame();
  CheckRequests();
}

template <class T>
void HUDBaseLevelView<T>::OnDestroy() {
  _popupClosed.Reset();
  _levelUpFinished.Reset();
  _popupManager = nullptr;
  // With the token dropped, the accessors return null even if the game itself goes on.
  _gameLifetime.reset();
  _gameState = nullptr;
  _properties = nullptr;
  // Gone with the scene: a request still queued is shown and paid by the next popup view, and the
  // player level's reward stays pending with the game state until it is paid.
  _heldRewards.clear();
  _levelUpRequest = nullptr;
  HUDCurrencyTweenHelper::OnDestroy();
}

// The template bodies are in this source file, so a view for another request type needs its own
// line here or it will not link.
template class HUDBaseLevelView<app::LevelUpPopupRequest>;
template class HUDBaseLevelView<app::AppealLevelUpPopupRequest>;

// ---- the player level ----

float HUDLevelView::LevelProgress() const {
  const economy::GameState* gameState = GameState();
  return gameState != nullptr ? gameState->LevelProgress() : 0.0f;
}

int32_t HUDLevelView::Level() const {
  const economy::GameState* gameState = GameState();
  // Falling back to the shown level makes "shown < real" false, so no level-up begins once the
  // game is gone.
  return gameState != nullptr ? gameState->Level() : CurrentlyShowingLevel();
}

void HUDLevelView::OnLevelUpTweenerFinished() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  // The level just filled, not the real one: a jump from 3 to 5 asks for the reward of 4 first and
  // for that of 5 in the next cycle.
  const int32_t level = CurrentlyShowingLevel();
  RequestLevelUpPopups(std::make_shared<app::LevelUpPopupRequest>(level), gameState->GetLevelReward(level),
                       foundation::CurrenciesEarnedReason::LevelUp);
}

void HUDLevelView::OnLevelUpPopupClosed() {
  // Read before the base call, which starts the next fill; a finished fill moves the shown level
  // on.
  const int32_t level = CurrentlyShowingLevel();
  HUDBaseLevelView::OnLevelUpPopupClosed();
  // Features that wait for the level-up to be seen follow this.
  if (economy::GameState* gameState = GameState()) gameState->VisuallyLevelledUp(level);
}

// ---- the zoo level ----

HUDAppealView::ZooLevelRewards HUDAppealView::GetZooLevelRewards(const app::GameStateProperties& properties,
                                                                 int32_t level) {
  const auto& records = properties.AllZooLevelProperties();
  if (records.empty()) return {};
  // The level is used directly as an index and held inside the table: with 10 records, level 12
  // uses record 9 and level -1 uses record 0. The empty table has to be ruled out first, as its
  // upper bound would be -1.
  const size_t index = static_cast<size_t>(std::clamp<int64_t>(level, 0, static_cast<int64_t>(records.size()) - 1));
  const app::ZooLevelProperties& record = records[index];
  ZooLevelRewards rewards;
  rewards.profitReward = record.ProfitPerStack().SumValues();
  // On overflow the builtin stores a wrapped number, which is replaced by the nearest limit. The
  // sign comes from the factors: 5e18 per stack with 3 stacks gives the maximum, -5e18 with 3
  // gives the minimum.
  if (__builtin_mul_overflow(rewards.profitReward, record.ProfitMaxStacks(), &rewards.capacityReward)) {
    const bool negative = (rewards.profitReward < 0) != (record.ProfitMaxStacks() < 0);
    rewards.capacityReward = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return rewards;
}

float HUDAppealView::LevelProgress() const {
  const economy::GameState* gameState = GameState();
  return gameState != nullptr ? gameState->ZooLevelProgress() : 0.0f;
}

int32_t HUDAppealView::Level() const {
  const economy::GameState* gameState = GameState();
  return gameState != nullptr ? gameState->ZooLevel() : CurrentlyShowingLevel();
}

void HUDAppealView::OnLevelUpTweenerFinished() {
  economy::GameState* gameState = GameState();
  if (gameState == nullptr) return;
  const int32_t level = CurrentlyShowingLevel();
  const ZooLevelRewards rewards = GetZooLevelRewards(gameState->Properties(), level);
  // The two zoo figures go only into the level-up request; the currencies to be paid come from
  // GetAppealLevelReward.
  RequestLevelUpPopups(std::make_shared<app::AppealLevelUpPopupRequest>(level, rewards.profitReward, rewards.capacityReward),
                       gameState->GetAppealLevelReward(level), foundation::CurrenciesEarnedReason::AppealLevelUp);
}

}  // namespace fernwake::views
