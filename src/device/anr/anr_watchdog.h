#pragma once
// The bridge to the native ANR watchdog, which notices when the main thread stops answering. The
// watchdog calls back on its own thread with a report object; the bridge copies the process and
// thread details out of it there, then hands the rest to the main thread, which adds the game's
// context and the breadcrumb trail of that moment: a report arrives only once the hang is over.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/routines/package_routine_runner.h"
#include "host/native/java.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::anr {

struct ANRProcessData {
  std::string Condition, ShortMessage, LongMessage, StackTrace;
  int32_t Pid = 0;
  std::string Tag;
  int32_t Uid = 0;
};

struct ThreadData {
  std::string Name;
  int64_t Id = 0;
  bool IsAlive = false;
  bool IsInterrupted = false;
  std::string State, StackTrace;
};

struct ANRData {
  // Counts the report claims beyond this are cut (with one warning): a report is a few dozen entries.
  static constexpr int32_t MaxEntries = 256;

  std::vector<ANRProcessData> AnrProcessData;
  std::vector<ThreadData> Threads;

  // Copies a native report; none when any of its methods fails (logged), with every handle released.
  static std::optional<ANRData> Create(const host::java::Object& report);
};

struct GameData {
  std::string GameVersion;
  std::string UserKey;
  std::vector<std::string> ScreenViews;
};

struct ANRWatchdogData {
  std::string UserKey;
  std::string GameVersion;
  std::vector<std::string> ScreenViewBreadcrumbs;
  std::vector<persistence::PluginBreadcrumb> PluginBreadcrumbs;
  ANRData Data;

  // One compact JSON object, keys in the report's order; a breadcrumb without metadata has null.
  std::string ToJson() const;
};

class IANRWatchdog {
 public:
  virtual ~IANRWatchdog() = default;
  virtual bool SupportedOnPlatform() const = 0;
  virtual void Release() = 0;
};

class ANRWatchdogStub final : public IANRWatchdog {
 public:
  bool SupportedOnPlatform() const override { return false; }
  void Release() override {}
};

class ANRWatchdogAndroid final : public IANRWatchdog {
 public:
  static constexpr const char* NativeClassName = "net.brevanta.anrwatchdog.ANRWatchdog";
  static constexpr const char* CallbackInterface = "net.brevanta.anrwatchdog.ANRWatchdogCallbackInterface";
  static constexpr const char* CreateBreadcrumb = "anr_watchdog_create";

  // `onAnr` runs on the watchdog's thread with each report it could copy.
  ANRWatchdogAndroid(std::function<void(ANRData)> onAnr, int timeoutInterval, int dataPollingInterval);
  ~ANRWatchdogAndroid() override { Release(); }
  bool SupportedOnPlatform() const override { return true; }
  void Release() override;

 private:
  std::optional<host::java::Object> _watchdog;
};

class ANRWatchdog {
 public:
  static constexpr const char* RunnerName = "ANR Watchdog";
  using CreateGameDataDelegate = std::function<GameData()>;
  using OnANRDelegate = std::function<void(const ANRWatchdogData&)>;

  ANRWatchdog(CreateGameDataDelegate createGameData, OnANRDelegate onAnr, int timeoutInterval, int dataPollingInterval);
  ~ANRWatchdog();
  bool SupportedOnPlatform() const { return _watchdog && _watchdog->SupportedOnPlatform(); }
  void Release();

 private:
  // From the watchdog's thread.
  void OnANR(ANRData data);

  struct Shared {
    CreateGameDataDelegate createGameData;
    OnANRDelegate onAnr;
  };
  std::shared_ptr<Shared> _shared;
  std::unique_ptr<foundation::Routines::RoutineRunner> _runner;
  std::unique_ptr<IANRWatchdog> _watchdog;
};

}  // namespace fernwake::device::anr
