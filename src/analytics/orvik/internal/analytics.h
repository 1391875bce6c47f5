#pragma once
// The package's core: its save file and the parts that keep their state there (the server
// overrides, the property maps, the event queue, the special-event memory), the package runner,
// the engagement tracker and the properties the package sets itself.

#include <memory>
#include <string>

#include "analytics/orvik/internal/event_queue.h"
#include "analytics/orvik/internal/properties.h"
#include "analytics/orvik/internal/special_events.h"
#include "analytics/orvik/internal/user_properties.h"
#include "foundation/routines/package_routine_runner.h"
#include "persistence/savegame/auto_saver.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::analytics::internal {

class Analytics final : public persistence::IStorageController {
 public:
  static constexpr const char* OrvikIdKey = "OrvikId";
  static constexpr const char* PropertiesKey = "Properties";
  static constexpr const char* UserPropertiesKey = "UserProperties";
  static constexpr const char* EventQueueKey = "EventQueue";
  static constexpr const char* SpecialEventLoggerKey = "SpecialEventLogger";

  // Loads the file at Utilities::SaveFilePath (an unreadable one starts anew, logged; its bytes are
  // set aside by the next save). Throws InvalidDataError without usable settings.
  Analytics();
  ~Analytics() override;

  std::shared_ptr<persistence::SaveFile> Serialize() override;
  // Serialises and writes the file now; logs a failure.
  void SaveNow();

  const std::string& OrvikId() const { return orvikId_; }
  foundation::Routines::RoutineRunner& Runner() { return *runner_; }
  Properties& ServerProperties() { return *properties_; }
  UserProperties& Users() { return *userProperties_; }
  EventQueue& Queue() { return *eventQueue_; }
  SpecialEventLogger& SpecialEvents() { return *specialEventLogger_; }
  SpecialUserProperties& SpecialProperties() { return *specialUserProperties_; }
  EngagementTracker& Engagement() { return *engagementTracker_; }

  // Stops the routines; nothing runs for the core afterwards.
  void ReleaseRunner();

 private:
  std::shared_ptr<persistence::SaveFile> saveFile_;
  std::unique_ptr<foundation::Routines::RoutineRunner> runner_;
  std::string orvikId_;
  std::unique_ptr<Properties> properties_;
  std::unique_ptr<UserProperties> userProperties_;
  std::unique_ptr<EventQueue> eventQueue_;
  std::unique_ptr<SpecialEventLogger> specialEventLogger_;
  std::unique_ptr<SpecialUserProperties> specialUserProperties_;
  std::unique_ptr<EngagementTracker> engagementTracker_;
};

}  // namespace fernwake::analytics::internal
