/*
 * Builds the tagged text for a message and hands it to the engine log at the level chosen by the
 * method or by the log type.
 */
#include "foundation/build/debug_utility.h"

#include "host/core/log.h"

namespace fernwake::foundation {

std::string DebugUtility::Tagged(std::string_view message) const {
  std::string text;
  // The 3 extra characters are the two brackets and the space, so the appends below fit the
  // reserved buffer.
  text.reserve(_packageName.size() + message.size() + 3);
  text += '[';
  text += _packageName;
  text += "] ";
  text += message;
  return text;
}

void DebugUtility::Log(std::string_view message) const { host::EngineLog::Log(Tagged(message)); }
void DebugUtility::LogWarning(std::string_view message) const { host::EngineLog::Warning(Tagged(message)); }
void DebugUtility::LogError(std::string_view message) const { host::EngineLog::Error(Tagged(message)); }

void DebugUtility::Log(std::string_view message, LogType logType) const {
  switch (logType) {
    case LogType::Warning:
      LogWarning(message);
      break;
    case LogType::Error:
    case LogType::Exception:
      LogError(message);
      break;
    // These kinds are dropped before any text is built.
    case LogType::Log:
    case LogType::Assert:
      break;
  }
}

}  // namespace fernwake::foundation
