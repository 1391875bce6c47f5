#pragma once
// The service's overrides of the queue settings: the last accepted answer is kept in the package
// file and applied at start, then one request per start asks for a fresh one.

#include <memory>
#include <optional>
#include <string>

#include "analytics/orvik/queue_settings.h"
#include "foundation/routines/package_routine_runner.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics::internal {

class Properties {
 public:
  static constexpr const char* LastResponseKey = "LastResponse";

  // Applies the stored answer, then (when an address is set) sends the request on the runner. The
  // runner must outlive this object or be released first.
  Properties(persistence::SaveObject storage, foundation::Routines::RoutineRunner& runner,
             const OrvikAnalyticsSettings& settings);

  // True when the text is a JSON object (its usable members are applied).
  bool TryApplyOverrides(const std::string& response);
  // Reads the three members of a JSON object; nullopt for anything else (logged).
  static std::optional<PropertyOverridesData> ParseOverrides(const std::string& response);

  EventQueueHandlerProperties& QueueProperties() { return properties_; }
  const std::optional<std::string>& LastResponse() const { return lastResponse_; }
  persistence::SaveObject Serialize() const;

 private:
  persistence::SaveObject storage_;
  EventQueueHandlerProperties properties_;
  std::optional<std::string> lastResponse_;
  // Cleared when this object goes, so a late answer changes nothing.
  std::shared_ptr<Properties*> alive_;
};

}  // namespace fernwake::analytics::internal
