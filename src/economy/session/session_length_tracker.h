#pragma once
// How long this session has run, in real time since the game was built, and which session it is
// (the number of times played when the tracker was built).

#include <cstdint>

#include "economy/stats/game_stats.h"

namespace fernwake::economy {

class SessionLengthTracker {
 public:
  explicit SessionLengthTracker(GameStats& gameStats);

  int32_t Session() const { return _session; }
  float SecondsSinceStartup() const;

 private:
  int32_t _session;
  double _startTime;
};

}  // namespace fernwake::economy
