/*
 * Runs a balloon from being given out to its single end. Shown counts it with its kind's data and
 * starts a routine that holds a reference to it; when the show time is over, that routine leads to
 * Expire, unless a collection or the walker's leaving got there first. Collect runs the virtual
 * OnCollected before Expire, so a kind pays while the balloon is still unexpired.
 */
#include "walkers/balloons/walker_balloon.h"

#include <algorithm>

#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::walkers {

WalkerBalloon::WalkerBalloon(WalkerBalloonData* data, const app::WalkerBalloonProperties& properties,
                             const WalkerBalloonServices& services, foundation::WalkerType walkerType)
    : _data(data), _properties(properties), _services(services), _walkerType(walkerType) {}

WalkerBalloon::~WalkerBalloon() = default;

bool WalkerBalloon::IsAvailable() const { return _data == nullptr || _data->IsAvailable(); }

void WalkerBalloon::Shown() {
  if (_expiryStarted || _isExpired) return;
  // Needs a shared owner, because the expiry routine takes this reference along and keeps the
  // balloon alive while it waits.
  std::shared_ptr<WalkerBalloon> self = weak_from_this().lock();
  if (!self) {
    host::EngineLog::Error("[WalkerBalloon] A " + foundation::EnumExtensions::EnumName(WalkerBalloonType()) +
                           " balloon not made by the factory cannot be shown.");
    return;
  }
  if (_data) {
    _data->Shown();
    _isCounted = true;
  }
  _expiryStarted = true;
  _expiryRunning = true;
  _services.RoutineRunner.StartRoutine(ExpireRoutine(std::move(self), _properties.ShowDurationSeconds()));
}

host::Routine WalkerBalloon::ExpireRoutine(std::shared_ptr<WalkerBalloon> balloon, double seconds) {
  const foundation::DateTime end = foundation::TrustedClock::UtcNow().AddSeconds(seconds);
  co_yield std::make_shared<foundation::WaitUntilUTCDateTime>(end);
  // Expire and Release clear the flag, so a balloon that ended early is only let go of here.
  if (!balloon->_expiryRunning) co_return;
  balloon->_expiryRunning = false;
  balloon->ExpireRoutineCompleted();
}

void WalkerBalloon::CancelExpireRoutine() {
  // The waiting routine ends at its show time without touching the balloon.
  _expiryRunning = false;
}

void WalkerBalloon::Collect() {
  if (_isExpired) return;
  OnCollected();
  Expire();
}

void WalkerBalloon::Expire() {
  if (_isExpired) return;
  // A handler of ExpiredEvent may drop the last outside reference; this one keeps the balloon
  // alive until the raise returns.
  std::shared_ptr<WalkerBalloon> self = weak_from_this().lock();
  CancelExpireRoutine();
  // Marked expired before the raise, so a handler that calls Expire again returns at once.
  OnExpired();
  ExpiredEvent.Raise(*this);
}

void WalkerBalloon::OnCollected() {
  if (_data) _data->Collected();
  _services.StepLog.LogEvent(CollectedStepName);
  _services.GameStats.Islands().WalkerBalloonTapped(_walkerType);
}

void WalkerBalloon::OnExpired() {
  if (_data && _isCounted) {
    _data->Hidden();
    _isCounted = false;
  }
  _isExpired = true;
}

void WalkerBalloon::Pay(const app::Currency& currency, foundation::CurrenciesEarnedReason reason, BalloonClip sound) {
  _services.GameState.EarnCurrencies(currency, reason, economy::FlyingCurrenciesData(this, 1, 1.0f));
  RaiseCurrenciesCollected(currency, sound);
}

void WalkerBalloon::RaiseCurrenciesCollected(const app::Currency& currency, BalloonClip sound) {
  CurrenciesCollectedEvent.Raise(currency, foundation::decimal(1), sound);
}

int64_t WalkerBalloon::LevelFactor() const {
  // Level 9 divides to 0 and is lifted to 1; level 37 gives 3. With a factor of 0 the cash range
  // would be 0 to -1.
  return std::max<int64_t>(1, static_cast<int64_t>(_services.GameState.Level()) / 10);
}

}  // namespace fernwake::walkers
