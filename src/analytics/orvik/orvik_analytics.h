#pragma once
// The in-house analytics package: a process-wide facade over one core that keeps its whole state in
// its own file ("OrvikAnalytics/OrvikAnalytics.dat" in the data folder), queues every event with a
// copy of the four property maps and uploads the queue in protobuf batches. Every operation but
// Initialize does nothing until the core exists; events logged before are lost.

#include <memory>
#include <string>

#include "analytics/orvik/orvik_adjust_data.h"
#include "analytics/orvik/orvik_value.h"
#include "analytics/orvik/user_property_type.h"
#include "analytics/orvik/utilities.h"
#include "foundation/values/date_time.h"

namespace fernwake::analytics {

namespace internal {
class Analytics;
}

class OrvikAnalytics {
 public:
  OrvikAnalytics() = delete;

  static constexpr float AutoSaveIntervalSeconds = 60.0f;
  static constexpr const char* RunnerName = "OrvikAnalytics";

  static bool IsAvailable();
  static bool Enabled() { return true; }
  // Builds the core and its autosaver once; a failure is logged and leaves the package unavailable.
  static void Initialize();
  // Releases the autosaver (without a last save) and the core's runner, and forgets both.
  static void Release();

  // From any thread.
  static void LogEvent(const std::string& eventName, const OrvikParams* eventParams = nullptr);
  static void LogEvent(const std::string& eventName, const OrvikParams& eventParams) { LogEvent(eventName, &eventParams); }
  static void TrySendFirstOpen();
  static void TrySendConsent(bool hasConsent, foundation::DateTime timestamp);
  static void SetAdjustCampaignUserProperties(const OrvikAdjustData& adjustData);
  static void SetUserProperty(OrvikUserPropertyType type, const std::string& key, const OrvikValue& val);
  static void RemoveUserProperty(OrvikUserPropertyType type, const std::string& key);

  // The core, for tests and tools; nullptr while unavailable.
  static internal::Analytics* Core();
  // Forgets the core and the autosaver without saving (tests).
  static void ResetForTesting();
};

}  // namespace fernwake::analytics
