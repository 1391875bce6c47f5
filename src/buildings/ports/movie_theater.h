#pragma once
// What the movie theater building uses of the rewarded-video features: whether a video can be
// watched now, and when that changes. The ads subsystem's MovieTheaterManager implements it when it
// lands; until then the game hands none in, so no theater offers a video and a tap on one opens
// only its building popup.

#include "host/core/event.h"

namespace fernwake::buildings {

class IMovieTheaterManager {
 public:
  virtual ~IMovieTheaterManager() = default;
  virtual bool CanWatchVideo() const = 0;
  virtual host::Event<>& CanWatchVideoChangedEvent() = 0;
};

}  // namespace fernwake::buildings
