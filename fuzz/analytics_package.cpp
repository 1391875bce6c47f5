// Arbitrary bytes as the analytics package's file and as the service's settings answer: the package
// starts on them, applies the answer, logs events, saves and starts again from what it saved. After
// every step each pending event has a name, an id in range and its four property maps, and the queue
// is within its cap; a second save writes the same bytes as the first, and a start from them saves
// them again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analytics/orvik/internal/analytics.h"
#include "analytics/orvik/utilities.h"
#include "device_environment.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"

namespace analytics = fernwake::analytics;

namespace {

void Check(analytics::internal::Analytics& core) {
  auto& queue = core.Queue();
  const auto events = queue.PendingEvents();
  if (static_cast<int64_t>(events.size()) > core.ServerProperties().QueueProperties().QueueCap()) std::abort();
  for (const auto& e : events) {
    if (e.EventName.empty()) std::abort();
    if (e.UniqueEventId < 0 || e.UniqueEventId > analytics::Utilities::MaxUniqueEventId) std::abort();
    if (!e.UserProperties || !e.DeviceProperties || !e.AppProperties || !e.CampaignProperties) std::abort();
  }
}

std::vector<uint8_t> Saved(host::MemoryFileSystem& files, analytics::internal::Analytics& core) {
  core.SaveNow();
  std::vector<uint8_t> bytes;
  auto file = files.OpenRead(analytics::Utilities::SaveFilePath());
  if (!file) return bytes;
  uint8_t buffer[4096];
  for (size_t n; (n = file->Read(buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static host::HeadlessHost* fx = new host::HeadlessHost(1.0f);
  static const bool settings = [] {
    host::Resources::SetOverrideForTesting("OrvikAnalytics/OrvikAnalyticsSettings", R"({"tablePrefix": "fuzz"})");
    analytics::Utilities::Settings() = analytics::OrvikSettings{"/data", ""};
    analytics::Utilities::SeedEventIds(1);
    return true;
  }();
  (void)settings;

  // The first byte is the answer's length; the answer follows, then the package file.
  const size_t answerLength = size > 0 ? std::min<size_t>(data[0], size - 1) : 0;
  const std::string answer(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), answerLength);
  const size_t fileStart = size > 0 ? 1 + answerLength : 0;

  host::MemoryFileSystem files;
  host::ScopedFileSystem scope(files);
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope(prefs);
  files.CreateDirectories("/data/OrvikAnalytics");
  files.PutFile(analytics::Utilities::SaveFilePath(), std::span<const uint8_t>(data + fileStart, size - fileStart));

  std::vector<uint8_t> first;
  {
    analytics::internal::Analytics core;
    Check(core);
    core.ServerProperties().TryApplyOverrides(answer);
    Check(core);
    for (size_t i = fileStart; i < size && i < fileStart + 8; ++i) {
      analytics::OrvikParams params{{"b", analytics::OrvikValue(int32_t{data[i]})}, {"s", analytics::OrvikValue(answer)}};
      core.Queue().LogEvent("e" + std::to_string(data[i]), &params);
      Check(core);
    }
    core.SpecialEvents().TrySendFirstOpen();
    Check(core);
    first = Saved(files, core);
    if (Saved(files, core) != first) std::abort();
  }
  {
    analytics::internal::Analytics core;
    Check(core);
    if (Saved(files, core) != first) std::abort();
  }
  fx->Step(1);
  return 0;
}
