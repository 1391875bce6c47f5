#pragma once
// The player level as the daily bonus needs it from the game state: the level now, and the
// level-up event (old level, new level).

#include <cstdint>

#include "host/core/event.h"

namespace fernwake::economy {

class IPlayerLevel {
 public:
  virtual ~IPlayerLevel() = default;
  virtual int32_t Level() const = 0;
  virtual host::Event<int32_t, int32_t>& LevelUpEvent() = 0;
};

}  // namespace fernwake::economy
