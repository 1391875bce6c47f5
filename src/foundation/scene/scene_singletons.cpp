/*
 * Writes the singleton bases' reports to the engine log and does nothing else: destroying an
 * object, returning null or carrying on is up to the templates that call these functions.
 */
#include "foundation/scene/scene_singletons.h"

namespace fernwake::foundation::detail {

// Register calls this just before it destroys the newcomer's object; the instance already in the
// slot stays.
void LogDuplicateInstance(const std::string& className) {
  host::EngineLog::Error("Another instance of '" + className + "' already exists! This object will be destroyed");
}

void LogMissingInstance(const std::string& className) {
  host::EngineLog::Warning("Make sure there is one instance of '" + className + "' in the current scene.");
}

void LogInstanceRequestedTooEarly(const std::string& className) {
  host::EngineLog::Error("The instance of '" + className +
                         "' exists but has not been created yet: do not request it from the creation or enable "
                         "callbacks of other components.");
}

void LogInstanceSlotLeftEmpty(const std::string& className) {
  host::EngineLog::Error("The instance slot of '" + className +
                         "' is empty: a subclass overrode the creation callback without calling the base.");
}

}  // namespace fernwake::foundation::detail
