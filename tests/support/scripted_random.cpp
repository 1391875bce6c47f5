/*
 * Each draw is recorded before its queue is looked at, so an unscripted one appears in the record
 * too. An empty queue adds a test failure and answers with the lower bound, which lets the code
 * under test run on. Scripted answers are returned unchecked against the requested bounds.
 */
#include "support/scripted_random.h"

#include <gtest/gtest.h>

namespace fernwake::testing {

ScriptedRandom& ScriptedRandom::Ints(std::initializer_list<int> values) {
  ints_.insert(ints_.end(), values);
  return *this;
}

ScriptedRandom& ScriptedRandom::Floats(std::initializer_list<float> values) {
  floats_.insert(floats_.end(), values);
  return *this;
}

int ScriptedRandom::Range(int min, int max) {
  // Integer bounds are kept as floats, exact up to 16777216 in magnitude.
  draws_.push_back({DrawKind::Int, static_cast<float>(min), static_cast<float>(max)});
  if (ints_.empty()) {
    ADD_FAILURE() << "unscripted integer draw Range(" << min << ", " << max << ")";
    return min;
  }
  int value = ints_.front();
  ints_.pop_front();
  return value;
}

float ScriptedRandom::Range(float min, float max) {
  draws_.push_back({DrawKind::Float, min, max});
  if (floats_.empty()) {
    ADD_FAILURE() << "unscripted float draw Range(" << min << ", " << max << ")";
    return min;
  }
  float value = floats_.front();
  floats_.pop_front();
  return value;
}

// Takes from the queue the float ranges use: after Floats({0.5f, 3.0f}), Value() gives 0.5 and the
// next float Range gives 3.
float ScriptedRandom::Value() {
  draws_.push_back({DrawKind::Unit, 0.0f, 1.0f});
  if (floats_.empty()) {
    ADD_FAILURE() << "unscripted unit draw";
    return 0.0f;
  }
  float value = floats_.front();
  floats_.pop_front();
  return value;
}

std::vector<int> ScriptedRandom::IntUpperBounds() const {
  std::vector<int> bounds;
  for (const Draw& draw : draws_) {
    if (draw.kind == DrawKind::Int) bounds.push_back(static_cast<int>(draw.max));
  }
  return bounds;
}

}  // namespace fernwake::testing
