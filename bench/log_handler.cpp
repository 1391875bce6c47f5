// The error report paths that run often: an error the throttle drops because the same text was
// reported within the second (target: under 2 µs an error in Release), and scheduling 200
// notifications from 10 providers over the host's stand-in of the phone's scheduler (target: under
// 1 ms for all of them, sorting, badges and native calls included).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/reports/log_handler.h"
#include "device/notifications/notifications_manager.h"
#include "device/notifications/notifier.h"
#include "host/core/log.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace {

namespace analytics = fernwake::analytics;
namespace notifications = fernwake::device::notifications;

// One place that logs, so that every call has the same stack.
[[gnu::noinline]] void LogPriceMissing(analytics::LogHandler& handler) {
  handler.HandleLog("Shop: price missing for product gold_pack_3", "", analytics::LogType::Error, false, false);
}

void BM_ThrottledError(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  double now = 0;
  int reports = 0;
  analytics::LogHandler handler(nullptr, nullptr, [&now] { return now; });
  handler.SetSenderForTesting([&reports](analytics::LogHandler::Report) { ++reports; });
  // Only the loop's first one is reported; every later one within the second is dropped.
  for (auto _ : state) {
    LogPriceMissing(handler);
    now += 1e-9;
  }
  if (reports != 1) state.SkipWithError("the throttle let a repeat through");
}
BENCHMARK(BM_ThrottledError);

struct Provider final : notifications::INotificationProvider {
  std::vector<std::shared_ptr<notifications::INotificationData>> list;
  std::vector<std::shared_ptr<notifications::INotificationData>> GetNotifications() override { return list; }
};

class Manager final : public notifications::NotificationsManager {
 public:
  explicit Manager(const std::vector<std::shared_ptr<notifications::INotificationChannel>>& channels)
      : NotificationsManager(channels) {}
  bool NotificationsEnabled() const override { return true; }
};

void BM_Schedule200From10Providers(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::java::FakeRegistry::ResetForTesting();
  fernwake::persistence::PluginBreadcrumbs::ResetForTesting();
  notifications::Notifier::InstallForTesting(nullptr);
  host::sdk::LocalNotifications::Script().permission = static_cast<int32_t>(host::sdk::NotificationPermission::Allowed);
  std::vector<std::shared_ptr<notifications::INotificationChannel>> channels;
  for (const char* id : {"General", "ZooEntrance", "BreedingCenter", "Events"})
    channels.push_back(std::make_shared<notifications::SimpleNotificationChannel>(id, id, "", true));
  Manager manager(channels);
  std::vector<Provider> providers(10);
  for (int p = 0; p < 10; ++p) {
    for (int n = 0; n < 20; ++n) {
      auto data = std::make_shared<notifications::SimpleNotificationData>();
      data->id = p;
      data->channelId = channels[(p + n) % channels.size()]->ChannelId();
      data->seconds = 60 + ((p * 7919 + n * 104729) % 86400);
      data->title = "Fernwake";
      data->titleColor = notifications::Color{0, 0, 0, 1};
      data->description = "notification " + std::to_string(p) + "." + std::to_string(n);
      data->descriptionColor = notifications::Color{0, 0, 0, 1};
      providers[p].list.push_back(std::move(data));
    }
    manager.RegisterNotificationProvider(&providers[p]);
  }
  for (auto _ : state) manager.TryScheduleNotifications();
  if (host::sdk::LocalNotifications::Scheduled().size() != 200) state.SkipWithError("not all were scheduled");
  notifications::Notifier::InstallForTesting(nullptr);
  host::java::FakeRegistry::ResetForTesting();
}
BENCHMARK(BM_Schedule200From10Providers)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
