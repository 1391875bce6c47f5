#pragma once
// The balloon kinds. Cash, XP and basic tokens pay a drawn amount with the reason WalkerBalloon
// (cash 20a to 50a − 1, XP 2a to 5a − 1, a = max(1, level / 10); tokens the record's minimum to
// maximum, both included); the XP kind is never offered at the maximum level. The event kind pays
// the reward of its milestone event's walker boost with the event's reason; when that boost ends it
// leaves its walker at once, yet keeps counting as shown until its show time is over.

#include <memory>

#include "walkers/balloons/walker_balloon.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::walkers {

class CashWalkerBalloon final : public WalkerBalloon {
 public:
  using WalkerBalloon::WalkerBalloon;

 protected:
  void OnCollected() override;
};

class XPWalkerBalloon final : public WalkerBalloon {
 public:
  using WalkerBalloon::WalkerBalloon;
  // Also: the player is below the maximum level.
  bool IsAvailable() const override;

 protected:
  void OnCollected() override;
};

class BasicTokenWalkerBalloon final : public WalkerBalloon {
 public:
  BasicTokenWalkerBalloon(WalkerBalloonData* data, const app::BasicTokenBalloonProperties& properties,
                          const WalkerBalloonServices& services, foundation::WalkerType walkerType);

 protected:
  void OnCollected() override;

 private:
  int32_t _minBasicTokenAmount;
  int32_t _maxBasicTokenAmount;
};

class EventWalkerBalloon final : public WalkerBalloon {
 public:
  // The event and the boost are followed while they last (the boost through its lifetime).
  EventWalkerBalloon(WalkerBalloonData* data, const app::WalkerBalloonProperties& properties,
                     const WalkerBalloonServices& services, foundation::WalkerType walkerType,
                     foundation::CurrenciesEarnedReason earnedReason, IWalkerMilestonesEvent& milestonesEvent,
                     IWalkerEventCurrencyBoost& walkerBoost, app::Currency reward);
  ~EventWalkerBalloon() override;

  // The tap of its icon, and (so that the reward shown is the reward paid) of its walker: pays the
  // boost's reward with the event's reason and records the collection, once; nothing after it
  // expired.
  void OnClicked();
  void Collect() override { OnClicked(); }

  const app::Currency& Reward() const { return _reward; }
  foundation::CurrenciesEarnedReason EarnedReason() const { return _earnedReason; }
  // The event's art for the icon; may be none.
  const economy::RequestableAsset* EventAsset() const { return _eventAsset; }
  // Whether it still follows its boost (false once the boost ended or the balloon expired).
  bool FollowsBoost() const { return static_cast<bool>(_walkerBoost); }

 protected:
  void OnExpired() override;

 private:
  void OnBoostEnded();
  void LetGoOfBoost();

  foundation::CurrenciesEarnedReason _earnedReason;
  const economy::RequestableAsset* _eventAsset;
  host::LifetimePtr<IWalkerEventCurrencyBoost> _walkerBoost;
  host::Delegate<void()> _boostEndedHandler;
  app::Currency _reward;
};

}  // namespace fernwake::walkers
