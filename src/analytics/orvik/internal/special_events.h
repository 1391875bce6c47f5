#pragma once
// The events the package logs of its own: "first_open" once per install, "consent_changed" and
// "adjust_data" when what was last sent changes, and "engagement" with the time played each minute.
// Also the properties the package sets itself from the device and the app.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/orvik/orvik_adjust_data.h"
#include "foundation/routines/package_routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

class EventQueue;
class UserProperties;

class SpecialEventLogger {
 public:
  static constexpr const char* HasSentFirstOpenEventKey = "HasSentFirstOpenEvent";
  static constexpr const char* LastSentConsentStatusKey = "LastSentConsentStatus";
  static constexpr const char* LastSentConsentTimestampKey = "LastSentConsentTimestamp";
  static constexpr const char* LastSentAdjustDataKey = "LastSentAdjustData";

  // `saveNow` writes the package file; it runs right after the first-open flag is set, so a
  // process that dies before the next autosave does not log the event again.
  SpecialEventLogger(persistence::SaveObject storage, EventQueue& queue, std::function<void()> saveNow);

  void TrySendFirstOpen();
  void TrySendConsent(bool hasConsent, foundation::DateTime timestamp);
  void TrySendAdjustData(const OrvikAdjustData& adjustData);
  // "seconds" holds milliseconds, at most 60000.
  void SendEngagement(int64_t value);
  persistence::SaveObject Serialize() const;

  bool HasSentFirstOpen() const { return hasSentFirstOpen_; }

 private:
  persistence::SaveObject storage_;
  EventQueue& queue_;
  std::function<void()> saveNow_;
  bool hasSentFirstOpen_ = false;
  bool lastSentConsentStatus_ = false;
  foundation::DateTime lastSentConsentTimestamp_ = foundation::DateTime::MinValue();
  std::optional<OrvikAdjustData> lastSentAdjustData_;
};

class EngagementTracker;

// Hands the application's focus and quit notices to the tracker.
class EngagementNotices final : public host::Behaviour {
 public:
  EngagementTracker* tracker = nullptr;

 protected:
  void OnAppFocus(bool focused) override;
  void OnAppQuit() override;
};

class EngagementTracker {
 public:
  static constexpr double EventWaitTimeSeconds = 60.0;
  static constexpr double MaxEngagementMilliseconds = 60000.0;

  EngagementTracker(foundation::Routines::RoutineRunner& runner, SpecialEventLogger& logger);
  ~EngagementTracker();
  EngagementTracker(const EngagementTracker&) = delete;
  EngagementTracker& operator=(const EngagementTracker&) = delete;

  void StartEngagementRoutine();
  void OnFocusChanged(bool focused);
  void OnQuit();
  // Sends the time since the last event (capped), unless the clock went back; restarts the count.
  void SendEngagementEvent();

 private:
  host::Routine EngagementRoutine();

  foundation::Routines::RoutineRunner& runner_;
  SpecialEventLogger& logger_;
  foundation::DateTime lastEventSentTime_;
  std::optional<host::Routine> routine_;
  host::Ref<host::GameObject> noticesObject_;
};

// The properties the package defines itself.
class SpecialUserProperties {
 public:
  SpecialUserProperties(UserProperties& userProperties, const std::string& orvikId);
  // The device's and the app's facts, set again at every start.
  void SetDefaultUserProperties();
  // The Campaign properties of the attribution data, in their order; empty texts keep what was set.
  void SetAdjustCampaignUserProperties(const OrvikAdjustData& adjustData);

 private:
  UserProperties& userProperties_;
};

}  // namespace fernwake::analytics::internal
