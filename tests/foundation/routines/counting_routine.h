#pragma once
// A routine for the runner tests that counts its steps, and the checks both runners share.

#include <gtest/gtest.h>

#include <memory>

#include "host/core/log.h"
#include "host/routines/routine.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {

// Counts its steps; yields `yields` frames.
inline host::Routine Steps(std::shared_ptr<int> steps, int yields) {
  for (int i = 0; i < yields; ++i) {
    ++*steps;
    co_yield host::NextFrame{};
  }
  ++*steps;
}

// Someone else destroys the runner's object at the end of the frame, and the owner frees its runner
// before then: the runner's routines refer to it and must not run on in that frame.
template <class Runner>
void ExpectFreeingTheRunnerStopsItsRoutinesWhileItsObjectAwaitsDestroy(host::HeadlessHost& fx,
                                                                         std::unique_ptr<Runner> runner) {
  auto steps = std::make_shared<int>(0);
  runner->StartRoutine(Steps(steps, 5));
  ASSERT_EQ(fx.host.RootObjects().size(), 1u);
  host::Destroy(*fx.host.RootObjects()[0]);
  runner.reset();
  fx.Step(2);
  EXPECT_EQ(*steps, 1);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Warning), 0u);
  EXPECT_EQ(fx.host.RootObjects().size(), 0u);
}

}  // namespace fernwake::foundation
