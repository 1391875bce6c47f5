#pragma once
// A routine for the runner tests that counts its steps.

#include <memory>

#include "host/routines/routine.h"

namespace fernwake::foundation {

// Counts its steps; yields `yields` frames.
inline host::Routine Steps(std::shared_ptr<int> steps, int yields) {
  for (int i = 0; i < yields; ++i) {
    ++*steps;
    co_yield host::NextFrame{};
  }
  ++*steps;
}

}  // namespace fernwake::foundation
