// The in-house analytics queue's hot paths: LogEvent with 10 parameters while the four property maps
// hold 30 properties (target: under 5 µs an event in Release), and building and serialising a full
// batch of ChunkSize + 1 = 101 such events into the upload body (target: under 1 ms a batch).

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include <memory>
#include <string>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "analytics/orvik/internal/event_queue.h"
#include "analytics/orvik/internal/user_properties.h"
#include "analytics/orvik/utilities.h"
#include "foundation/routines/package_routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace {

namespace analytics = fernwake::analytics;
namespace foundation = fernwake::foundation;
using analytics::OrvikUserPropertyType;
using analytics::OrvikValue;

struct World {
  World() {
    host::EngineLog::SetEcho(false);
    // Offline: the queue keeps what it is given and sends nothing.
    analytics::Utilities::Settings() = analytics::OrvikSettings{"/tmp", ""};
    settingsFile.TablePrefix = "bench";
    for (int i = 0; i < 30; ++i) {
      const auto type = static_cast<OrvikUserPropertyType>(i % 4);
      const std::string key = "property_" + std::to_string(i);
      if (i % 3 == 0) users.SetUserProperty(type, key, OrvikValue(int64_t{i} * 1000));
      else if (i % 3 == 1) users.SetUserProperty(type, key, OrvikValue("value of " + key));
      else users.SetUserProperty(type, key, OrvikValue(i * 0.5));
    }
    for (int i = 0; i < 10; ++i) {
      const std::string key = "param_" + std::to_string(i);
      if (i % 2 == 0) params.insert_or_assign(key, OrvikValue(int32_t{i}));
      else params.insert_or_assign(key, OrvikValue("text " + key));
    }
  }
  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scope{clock};
  foundation::Routines::RoutineRunner runner{std::make_shared<foundation::Routines::RoutineRunnerStub>()};
  analytics::OrvikAnalyticsSettings settingsFile;
  analytics::internal::UserProperties users{fernwake::persistence::SaveObject()};
  analytics::OrvikParams params;
};

void BM_LogEvent(benchmark::State& state) {
  World world;
  analytics::EventQueueHandlerProperties settings(world.settingsFile);
  int batch = 0;
  auto queue = std::make_unique<analytics::internal::EventQueue>(fernwake::persistence::SaveObject(), world.runner,
                                                                 world.users, settings);
  for (auto _ : state) {
    queue->LogEvent("bench_event", &world.params);
    // A fresh queue now and then, so the cap never drops events inside the timing.
    if (++batch == 5000) {
      state.PauseTiming();
      queue = std::make_unique<analytics::internal::EventQueue>(fernwake::persistence::SaveObject(), world.runner,
                                                                world.users, settings);
      batch = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEvent);

void BM_BuildAndSerialiseFullBatch(benchmark::State& state) {
  World world;
  std::vector<analytics::internal::StoredEvent> events;
  for (int i = 0; i < 101; ++i) events.emplace_back("bench_event", &world.params, world.users);
  size_t bytes = 0;
  for (auto _ : state) {
    // As the queue builds it: one arena per batch.
    google::protobuf::Arena arena;
    TQAnalyticsContainer& container = *google::protobuf::Arena::CreateMessage<TQAnalyticsContainer>(&arena);
    container.set_table_prefix("bench");
    auto* list = container.mutable_tqanalyticsevents();
    list->Reserve(101);
    for (const auto& e : events) e.ToAnalyticsEvent(*list->Add());
    std::string body = container.SerializeAsString();
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["body_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildAndSerialiseFullBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
