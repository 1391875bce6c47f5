#pragma once
// The analytics package's shared helpers: its version, the service's addresses, the save path, the
// clock its events are stamped with, its own event-id generator and its tagged logger.

#include <cstdint>
#include <string>

#include "foundation/build/debug_utility.h"
#include "foundation/values/date_time.h"

namespace fernwake::analytics {

namespace PluginVersion {
inline constexpr const char* Version = "1.3.0";
}

// Settings of the build and of the app's folders; read when the package initialises.
struct OrvikSettings {
  // The app's persistent data folder; the package file lives in its "OrvikAnalytics" folder.
  std::string PersistentDataPath = ".";
  // The analytics service's base address, ending in "/". Empty: offline (events are queued and
  // saved, nothing is sent).
  std::string BaseUrl;
};

namespace EndPoint {
// The base followed by "events" / "get_properties"; empty while offline.
std::string AnalyticsEndPoint();
std::string PropertiesEndPoint();
}  // namespace EndPoint

namespace Utilities {

inline constexpr const char* SaveFolder = "OrvikAnalytics";
inline constexpr const char* SaveFileName = "OrvikAnalytics.dat";
// Every request of the package ends within this bound, answered or not.
inline constexpr int RequestTimeoutSeconds = 30;
// The largest unique event id (ids run from 0).
inline constexpr int64_t MaxUniqueEventId = 2147483646;

OrvikSettings& Settings();
std::string SaveFilePath();
foundation::DateTime Epoch();
// Microseconds since 1970-01-01 UTC on the trusted clock.
int64_t GetCurrentUtcMicroseconds();
const foundation::DebugUtility& Logger();

// A uniform draw from 0 to MaxUniqueEventId from the package's own generator (never the engine's
// shared random source, whose sequence the game's draws rely on). Safe from any thread.
int64_t NextUniqueEventId();
// A repeatable sequence from now on (replayed runs); UnseedEventIds goes back to an OS seed.
void SeedEventIds(uint64_t seed);
void UnseedEventIds();

}  // namespace Utilities

}  // namespace fernwake::analytics
