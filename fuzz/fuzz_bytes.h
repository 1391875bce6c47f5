#pragma once
// The fuzz input read a byte at a time, for the targets that turn it into a sequence of steps, and
// the step loop those targets share.
#include <cstddef>
#include <cstdint>

#include "host/core/log.h"

// Gives 0 once the input has run out, so a step can read what it needs without checking.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  bool Empty() const { return _at >= _size; }
  uint8_t Next() { return _at < _size ? _data[_at++] : 0; }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};

// The engine log's echo switched off once for the whole run (the log itself still runs).
inline void QuietFuzzLog() {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
}

// A fresh World runs steps from the input, up to 200 while bytes are left, and checks itself after
// each, with the log quiet.
template <class World>
int RunFuzzSteps(const uint8_t* data, size_t size) {
  QuietFuzzLog();
  World world;
  FuzzBytes in(data, size);
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
