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
};

}  // namespace fernwake::economy::testing
