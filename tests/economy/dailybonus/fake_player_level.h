#pragma once
// A player level the test sets, and the level-up event it raises by hand. Header only, so that
// benchmarks and fuzz targets include it too (`#include "../tests/economy/dailybonus/fake_player_level.h"`).

#include <cstdint>

#include "economy/dailybonus/daily_bonus_ports.h"
#include "host/core/event.h"

namespace fernwake::economy::testing {

struct FakeLevel final : IPlayerLevel {
  explicit FakeLevel(int32_t level = 5) : level(level) {}
  int32_t level;
  host::Event<int32_t, int32_t> levelUp;
  int32_t Level() const override { return level; }
  host::Event<int32_t, int32_t>& LevelUpEvent() override { return levelUp; }
  // Moves to the level and raises the level-up from the old one.
  void Reach(int32_t next) {
    const int32_t old = level;
    level = next;
    levelUp.Raise(old, next);
  }
};

}  // namespace fernwake::economy::testing
