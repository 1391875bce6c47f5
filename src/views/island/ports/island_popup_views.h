#pragma once
// What the building info elements use of views and models that other subsystems bring: one stat
// row of the building popup (the building views' BuildingStat, src/views/buildings/building_stat.h),
// and the movie theater's chain of video milestones (ads), which only tests supply until it lands.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/currency/currency.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "views/buildings/building_stat.h"

namespace fernwake::views {

// BuildingStat: one stat of the building popup; its parent node is the row it shows in.

class IMovieTheaterMilestone {
 public:
  virtual ~IMovieTheaterMilestone() = default;
  virtual app::Currency Reward() const = 0;
  virtual bool IsAchieved() const = 0;
  host::Event<> AchievedChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IMovieTheaterManager {
 public:
  virtual ~IMovieTheaterManager() = default;
  // The current chain (made when none and chains remain today); empty when there is none. The
  // milestones belong to the manager.
  virtual std::vector<IMovieTheaterMilestone*> GetCurrentRewardsChain() = 0;
  // Videos watched in the current chain.
  virtual int32_t VideosWatched() const = 0;
};

}  // namespace fernwake::views
