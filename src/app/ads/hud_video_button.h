#pragma once
// What the HUD's video button reads of the rewarded-video offers (declared here, below the ads
// model that implements them and the views that show them; the views know them as
// ui::IHUDVideoButtonOffer and ui::IHUDVideoButtonManager).

#include <memory>

#include "app/currency/currency.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::app {

// One rewarded-video offer of the HUD.
class IHUDVideoButtonOffer {
 public:
  virtual ~IHUDVideoButtonOffer() = default;
  virtual Currency Reward() const = 0;
  // On the trusted clock.
  virtual foundation::DateTime StartTime() const = 0;
  virtual foundation::DateTime ExpireTime() const = 0;
  // Not expired and a rewarded video is ready.
  virtual bool IsVisible() const = 0;
  // Ignored once the reward was claimed; otherwise logs the click and plays the video after a
  // confirmation, granting the reward when it was watched.
  virtual void WatchVideo() = 0;
  // (visible).
  host::Event<bool> IsVisibleChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IHUDVideoButtonManager {
 public:
  virtual ~IHUDVideoButtonManager() = default;
  // None while no offer runs.
  virtual IHUDVideoButtonOffer* CurrentOffer() const = 0;
  // Start and stop the offer schedule (while the HUD's button exists).
  virtual void StartTiming() = 0;
  virtual void StopTiming() = 0;
  // (offer or none).
  host::Event<IHUDVideoButtonOffer*> OfferChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::app
