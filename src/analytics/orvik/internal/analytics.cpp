/*
 * Builds the package core from one save file: each stateful part is restored from its own record
 * under the root, and Serialize puts the records back there. The construction order follows the
 * dependencies: the properties supply the queue's settings, the queue also needs the user
 * properties, the special-event logger needs the queue, and the engagement tracker needs the
 * logger.
 */
#include "analytics/orvik/internal/analytics.h"

#include "analytics/orvik/internal/record_reads.h"
#include "analytics/orvik/queue_settings.h"
#include "analytics/orvik/utilities.h"
#include "host/math/guid.h"

namespace fernwake::analytics::internal {

using persistence::SaveError;
using persistence::SaveFile;
using persistence::SaveObject;

Analytics::Analytics() {
  const std::string path = Utilities::SaveFilePath();
  SaveError error = SaveError::Unknown;
  try {
    error = SaveFile::TryLoad(path, saveFile_);
  } catch (const std::exception& e) {
    // After an exception the error is still Unknown, so the check below starts a new file here
    // too.
    Utilities::Logger().LogError(std::string("Could not read ") + path + ": " + e.what());
  }
  if (error != SaveError::None || !saveFile_ || !saveFile_->Root()) {
    // The unread bytes are set aside as the file's "_damaged" copy by the next save.
    Utilities::Logger().LogError("The package file " + path + " cannot be read; the package starts anew.");
    saveFile_ = SaveFile::New(path);
  }
  runner_ = foundation::Routines::RoutineRunner::CreateRuntime("OrvikAnalytics");
  SaveObject& root = *saveFile_->Root();
  const auto storedId = ReadOr<std::optional<std::string>>(root, OrvikIdKey, std::nullopt);
  // A missing or empty id is replaced by a new one, which enters the save file's root in
  // Serialize.
  orvikId_ = storedId && !storedId->empty() ? *storedId : host::NewGuid();

  const std::optional<OrvikAnalyticsSettings> settings = OrvikAnalyticsSettings::Load();
  if (!settings) {
    throw InvalidDataError(
        "Failed to load OrvikAnalyticsSettings from resources. Make sure the scriptable object has been created.");
  }
  properties_ = std::make_unique<Properties>(ReadRecord(root, PropertiesKey), *runner_, *settings);
  userProperties_ = std::make_unique<UserProperties>(ReadRecord(root, UserPropertiesKey));
  eventQueue_ = std::make_unique<EventQueue>(ReadRecord(root, EventQueueKey), *runner_, *userProperties_,
                                             properties_->QueueProperties());
  // The callback lets the logger have the whole file written at once. SaveNow serialises every
  // part, this logger included, so it must not run before the constructor has assigned them all.
  specialEventLogger_ = std::make_unique<SpecialEventLogger>(ReadRecord(root, SpecialEventLoggerKey), *eventQueue_,
                                                             [this] { SaveNow(); });
  specialUserProperties_ = std::make_unique<SpecialUserProperties>(*userProperties_, orvikId_);
  engagementTracker_ = std::make_unique<EngagementTracker>(*runner_, *specialEventLogger_);
  specialUserProperties_->SetDefaultUserProperties();
  engagementTracker_->StartEngagementRoutine();
}

Analytics::~Analytics() {
  // The tracker goes first, while the runner and the logger it refers to still exist. Releasing
  // the runner then stops the remaining routines before the parts they use are destroyed.
  engagementTracker_.reset();
  ReleaseRunner();
}

void Analytics::ReleaseRunner() {
  if (runner_) runner_->Release();
}

// Updates the file object in memory and returns it; writing to disk is left to the caller.
std::shared_ptr<SaveFile> Analytics::Serialize() {
  SaveObject& root = *saveFile_->Root();
  root.Set(OrvikIdKey, orvikId_);
  root.Set(PropertiesKey, properties_->Serialize());
  root.Set(UserPropertiesKey, userProperties_->Serialize());
  root.Set(EventQueueKey, eventQueue_->Serialize());
  root.Set(SpecialEventLoggerKey, specialEventLogger_->Serialize());
  return saveFile_;
}

void Analytics::SaveNow() {
  const SaveError error = Serialize()->Save();
  if (error != SaveError::None) {
    Utilities::Logger().LogError("Could not write " + saveFile_->FilePath() + " (error " +
                                 std::to_string(static_cast<int>(error)) + ")");
  }
}

}  // namespace fernwake::analytics::internal
