#pragma once
// What the gift shop tile and its view use of the gift shop (the ads subsystem's GiftShopManager):
// its unlock level, whether it can be used, its round and its state. Until that subsystem lands the
// game hands none in: the gift shop tile is then not enabled, as with its feature flag off, so a tap
// opens nothing and no level notice invites one.

#include <cstdint>
#include <memory>

#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

enum class GiftShopState : int32_t {
  PreStart = 0,
  ChooseGift = 1,
  GiftChosen = 2,
  ShowReward = 3,
  OpenOtherBoxes = 4,
  ShowOtherRewards = 5,
};

class IGiftShopManager {
 public:
  virtual ~IGiftShopManager() = default;
  // The player level at which the gift shop unlocks.
  virtual int32_t UnlockLevel() const = 0;
  // The level is reached, the feature flag is on and the balance holds a reward.
  virtual bool IsEnabled() const = 0;
  // True in state PreStart.
  virtual bool CanStartRound() const = 0;
  // The player can pay for a gift.
  virtual bool CanAffordRound() const = 0;
  // The ad button is on and the next free round is due.
  virtual bool CanWatchAd() const = 0;
  virtual GiftShopState State() const = 0;

  host::Event<> StateChangedEvent;
  // Expires with the manager: views that follow it may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings
