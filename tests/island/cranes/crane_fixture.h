#pragma once
// The crane tests' ground: a headless host, a trusted clock moved by hand (every game clock follows
// it), the real step log and popup queue, and the parts of a crane manager.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"
#include "island/cranes/crane_manager.h"
#include "island/cranes/crane_pool_parts.h"

namespace fernwake::island::testing {

class CraneTest : public ::testing::Test {
 protected:
  std::unique_ptr<CraneManager> Cranes(persistence::StorageDictionary node = {}) {
    return std::make_unique<CraneManager>(std::move(node), timing, popups, steps, parts->abTests, parts->properties,
                                          parts->store);
  }
  void UseBalance(const std::string& balance) { parts = std::make_unique<CranePoolParts>(balance); }

  // The logged steps' names, and their parameters' values.
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    if (!steps.ActiveSequence()) return out;
    for (const auto& step : steps.ActiveSequence()->Steps()) {
      std::string text = step.EventName();
      for (const auto& p : step.Parameters()) text += " " + p.ParameterValueString();
      out.push_back(text);
    }
    return out;
  }

  host::HeadlessHost fx{0.05f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{50, 3},
                                      runner, "FRIEND-1"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  std::unique_ptr<CranePoolParts> parts = std::make_unique<CranePoolParts>();
};

}  // namespace fernwake::island::testing
