/*
 * Adds each kind's reward to the shared balloon life. Cash, XP and token balloons draw their
 * amount when collected, after the base class has recorded the collection, and pay through Pay.
 * The event balloon instead carries a reward fixed at creation and follows its boost by a
 * subscription, which it drops on expiry, on the boost's end or on destruction, whichever comes
 * first.
 */
#include "walkers/balloons/walker_balloon_kinds.h"

#include "host/math/random.h"

namespace fernwake::walkers {

using foundation::CurrenciesEarnedReason;

void CashWalkerBalloon::OnCollected() {
  WalkerBalloon::OnCollected();
  const int64_t a = LevelFactor();
  // The draw includes both ends, hence the -1: at level 37 a is 3 and the amount lies between 60
  // and 149; below level 20 it lies between 20 and 49.
  const int64_t amount = host::Random::RangeInclusive(20 * a, 50 * a - 1);
  Pay(app::Currency::CashCurrency(amount), CurrenciesEarnedReason::WalkerBalloon, BalloonClip::CollectCoinsCash);
}

bool XPWalkerBalloon::IsAvailable() const {
  return WalkerBalloon::IsAvailable() && !Services().GameState.ReachedMaxLevel();
}

void XPWalkerBalloon::OnCollected() {
  WalkerBalloon::OnCollected();
  const int64_t a = LevelFactor();
  // At level 37 this draws from 6 to 14, below level 20 from 2 to 4.
  const int64_t amount = host::Random::RangeInclusive(2 * a, 5 * a - 1);
  Pay(app::Currency::XPCurrency(amount) * foundation::decimal(1), CurrenciesEarnedReason::WalkerBalloon,
      BalloonClip::CollectXP);
}

BasicTokenWalkerBalloon::BasicTokenWalkerBalloon(WalkerBalloonData* data,
                                                 const app::BasicTokenBalloonProperties& properties,
                                                 const WalkerBalloonServices& services,
                                                 foundation::WalkerType walkerType)
    : WalkerBalloon(data, properties, services, walkerType),
      _minBasicTokenAmount(properties.MinBasicTokenAmount()),
      _maxBasicTokenAmount(properties.MaxBasicTokenAmount()) {}

void BasicTokenWalkerBalloon::OnCollected() {
  WalkerBalloon::OnCollected();
  // The level plays no part here; the amounts were taken from the record when the balloon was
  // made.
  const int64_t amount = host::Random::RangeInclusive(_minBasicTokenAmount, _maxBasicTokenAmount);
  Pay(app::Currency::BasicTokenCurrency(amount), CurrenciesEarnedReason::WalkerBalloon, BalloonClip::CollectCoinsCash);
}

EventWalkerBalloon::EventWalkerBalloon(WalkerBalloonData* data, const app::WalkerBalloonProperties& properties,
                                       const WalkerBalloonServices& services, foundation::WalkerType walkerType,
                                       CurrenciesEarnedReason earnedReason, IWalkerMilestonesEvent& milestonesEvent,
                                       IWalkerEventCurrencyBoost& walkerBoost, app::Currency reward)
    : WalkerBalloon(data, properties, services, walkerType),
      _earnedReason(earnedReason),
      _eventAsset(milestonesEvent.EventAsset()),
      _walkerBoost(walkerBoost),
      _boostEndedHandler(this, &EventWalkerBalloon::OnBoostEnded),
      _reward(std::move(reward)) {
  // Subscribed last, once every member the handler uses is set.
  walkerBoost.BoostEndedEvent().Subscribe(_boostEndedHandler);
}

EventWalkerBalloon::~EventWalkerBalloon() { LetGoOfBoost(); }

void EventWalkerBalloon::LetGoOfBoost() {
  // The pointer is empty when the boost is already gone or was let go of before, so repeated calls
  // do nothing.
  if (IWalkerEventCurrencyBoost* boost = _walkerBoost.get()) boost->BoostEndedEvent().Unsubscribe(_boostEndedHandler);
  _walkerBoost.reset();
}

void EventWalkerBalloon::OnClicked() {
  // Expired (collected, or its show time over): a second tap pays nothing.
  if (IsExpired()) return;
  // Expire may make the walker and the spawner drop the balloon, while the reward is still needed
  // for the raise after it.
  std::shared_ptr<WalkerBalloon> self = weak_from_this().lock();
  Services().GameState.EarnCurrencies(_reward, _earnedReason, economy::FlyingCurrenciesData(this, 1, 1.0f));
  WalkerBalloon::OnCollected();
  // Here the expired event comes before the collected one; kinds that use Pay raise them the other
  // way round.
  Expire();
  RaiseCurrenciesCollected(_reward, BalloonClip::CollectCoinsCash);
}

void EventWalkerBalloon::OnExpired() {
  LetGoOfBoost();
  WalkerBalloon::OnExpired();
}

void EventWalkerBalloon::OnBoostEnded() {
  // The boost may go right after its end: the balloon lets go of it now. It leaves its walker and
  // its spawner at once, but keeps counting as shown until its show time is over.
  std::shared_ptr<WalkerBalloon> self = weak_from_this().lock();
  LetGoOfBoost();
  // Raises the event without calling Expire, so the balloon is not marked expired and its routine
  // keeps waiting. When the show time is over, that routine calls Expire, which lowers the group
  // count and raises the event a second time; handlers must cope with both.
  ExpiredEvent.Raise(*this);
}

}  // namespace fernwake::walkers
