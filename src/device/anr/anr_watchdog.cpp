/*
 * Carries a report from the native watchdog to the game and renders it as JSON. ANRWatchdogAndroid
 * receives the Java callback and ANRData::Create copies the report into plain values there, so no
 * Java handle crosses threads. ANRWatchdog::OnANR then queues an action on its runner, which adds
 * the game's data and the breadcrumbs and calls the owner's delegate. The delegates sit in a
 * shared block that the queued action holds only weakly, so releasing the watchdog turns waiting
 * reports into no-ops.
 */
#include "device/anr/anr_watchdog.h"

#include <exception>

#include "foundation/text/json_vrn.h"
#include "foundation/text/json_value.h"
#include "host/core/log.h"

namespace fernwake::device::anr {
namespace {

using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;
using host::java::Object;

// A count the report claims, within 0..MaxEntries; a cut is logged once per report.
int32_t Bounded(int32_t count, const char* what, bool& warned) {
  // A negative count becomes 0, so the reading loops simply do not run. For example, -1 gives 0,
  // 40 stays 40 and 300 gives 256.
  if (count < 0) return 0;
  if (count > ANRData::MaxEntries) {
    // The flag is shared by both counts of a report: if the processes were cut and logged, a cut
    // of the threads passes silently.
    if (!warned)
      host::EngineLog::Warning(std::string("[ANRWatchdog] The report claims ") + std::to_string(count) + " " + what +
                               "; only the first " + std::to_string(ANRData::MaxEntries) + " are read");
    warned = true;
    return ANRData::MaxEntries;
  }
  return count;
}

JsonValue BreadcrumbJson(const persistence::PluginBreadcrumb& crumb) {
  JsonObject o;
  o["name"] = crumb.Name;
  o["startTimeSinceStartup"] = crumb.StartTimeSinceStartup;
  o["completeTimeSinceStartup"] = crumb.CompleteTimeSinceStartup;
  if (crumb.Metadata) {
    JsonObject metadata;
    for (const auto& [key, value] : *crumb.Metadata) metadata[key] = value;
    o["metadata"] = std::move(metadata);
  } else {
    // The key is written even without metadata, so a reader can tell null (none recorded) from an
    // empty object.
    o["metadata"] = nullptr;
  }
  return o;
}

}  // namespace

// All or nothing: a single failing call on the report or one of its entries discards whatever was
// copied before it, and the caller gets no value instead of a partial report.
std::optional<ANRData> ANRData::Create(const Object& report) {
  try {
    ANRData data;
    bool warned = false;
    const int32_t processes = Bounded(report.Call<int32_t>("getAnrProcessCount"), "processes", warned);
    for (int32_t i = 0; i < processes; ++i) {
      // The process and thread handles live for one pass of their loop, so they do not pile up
      // over a long report.
      Object p = report.CallObject("getAnrProcessData", {i});
      data.AnrProcessData.push_back({p.Call<std::string>("getCondition"), p.Call<std::string>("getShortMessage"),
                                     p.Call<std::string>("getLongMessage"), p.Call<std::string>("getStackTrace"),
                                     p.Call<int32_t>("getPid"), p.Call<std::string>("getTag"), p.Call<int32_t>("getUid")});
    }
    const int32_t threads = Bounded(report.Call<int32_t>("getThreadCount"), "threads", warned);
    for (int32_t j = 0; j < threads; ++j) {
      Object t = report.CallObject("getThreadData", {j});
      ThreadData thread;
      thread.Name = t.Call<std::string>("getName");
      thread.Id = t.Call<int64_t>("getId");
      thread.IsAlive = t.Call<bool>("getIsAlive");
      thread.IsInterrupted = t.Call<bool>("getIsInterrupted");
      thread.State = t.Call<std::string>("getState");
      thread.StackTrace = t.Call<std::string>("getStackTrace");
      data.Threads.push_back(std::move(thread));
    }
    return data;
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[ANRWatchdog] The report could not be read and is dropped: ") + e.what());
  } catch (...) {
    // Catches what does not derive from std::exception, so no failure while reading leaves this
    // function.
    host::EngineLog::Error("[ANRWatchdog] The report could not be read and is dropped");
  }
  return std::nullopt;
}

// Builds the tree from the inside out, moving each finished array or object into its parent. Empty
// lists still appear, as empty arrays. The key names are what the receiver of the report parses,
// so renaming a field here changes the format.
std::string ANRWatchdogData::ToJson() const {
  JsonObject root;
  root["userKey"] = UserKey;
  root["gameVersion"] = GameVersion;
  JsonArray views;
  for (const std::string& view : ScreenViewBreadcrumbs) views.emplace_back(view);
  root["screenViewBreadcrumbs"] = std::move(views);
  JsonArray crumbs;
  for (const auto& crumb : PluginBreadcrumbs) crumbs.push_back(BreadcrumbJson(crumb));
  root["pluginBreadcrumbs"] = std::move(crumbs);
  JsonArray processes;
  for (const ANRProcessData& p : Data.AnrProcessData) {
    JsonObject o;
    o["condition"] = p.Condition;
    o["shortMessage"] = p.ShortMessage;
    o["longMessage"] = p.LongMessage;
    o["stackTrace"] = p.StackTrace;
    o["pid"] = p.Pid;
    o["tag"] = p.Tag;
    o["uid"] = p.Uid;
    processes.emplace_back(std::move(o));
  }
  JsonArray threads;
  for (const ThreadData& t : Data.Threads) {
    JsonObject o;
    o["name"] = t.Name;
    o["id"] = t.Id;
    o["isAlive"] = t.IsAlive;
    o["isInterrupted"] = t.IsInterrupted;
    o["state"] = t.State;
    o["stackTrace"] = t.StackTrace;
    threads.emplace_back(std::move(o));
  }
  JsonObject anr;
  anr["anrProcessData"] = std::move(processes);
  anr["threadData"] = std::move(threads);
  root["anrData"] = std::move(anr);
  return foundation::vrn::Json::Serialize(root);
}

ANRWatchdogAndroid::ANRWatchdogAndroid(std::function<void(ANRData)> onAnr, int timeoutInterval,
                                       int dataPollingInterval) {
  // The breadcrumb opens before any Java call and is completed as the last step, so a hang or
  // throw during creation leaves the constructor before Complete is reached.
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(CreateBreadcrumb);
  // The callback runs on the watchdog's thread: it touches no game state, and nothing it meets
  // escapes into the Java thread.
  host::java::ObjectRef callback = host::java::Proxy(
      CallbackInterface, {{"onANR", [onAnr = std::move(onAnr)](const std::vector<host::java::Value>& args) -> host::java::Value {
                             try {
                               // A call without arguments has no report to copy and is ignored.
                               if (args.empty()) return {};
                               std::optional<ANRData> data = ANRData::Create(Object::From(args[0]));
                               // A report that could not be read has already been logged by
                               // Create, so it is skipped here without another message.
                               if (data) onAnr(std::move(*data));
                             } catch (const std::exception& e) {
                               host::EngineLog::Error(std::string("[ANRWatchdog] A report was dropped: ") + e.what());
                             }
                             return {};
                           }}});
  host::java::Class cls = host::java::Class::ForName(NativeClassName);
  _watchdog.emplace(cls.NewObject({callback, int32_t{timeoutInterval}, int32_t{dataPollingInterval}}));
  if (crumb) crumb->Complete();
}

// Drops the handle to the Java object. Resetting an empty optional does nothing, so the destructor
// may call this again after an explicit release.
void ANRWatchdogAndroid::Release() { _watchdog.reset(); }

// The delegates and the runner exist before the native watchdog is made, because its callback uses
// both and may arrive from another thread once the object exists.
ANRWatchdog::ANRWatchdog(CreateGameDataDelegate createGameData, OnANRDelegate onAnr, int timeoutInterval,
                         int dataPollingInterval)
    : _shared(std::make_shared<Shared>(Shared{std::move(createGameData), std::move(onAnr)})),
      _runner(foundation::Routines::RoutineRunner::CreateRuntime(RunnerName)) {
  try {
    _watchdog = std::make_unique<ANRWatchdogAndroid>([this](ANRData data) { OnANR(std::move(data)); }, timeoutInterval,
                                                     dataPollingInterval);
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[ANRWatchdog] The native watchdog could not be made: ") + e.what());
    // With the stub in place the game runs on without reports, and SupportedOnPlatform answers
    // false.
    _watchdog = std::make_unique<ANRWatchdogStub>();
  }
}

ANRWatchdog::~ANRWatchdog() { Release(); }

void ANRWatchdog::OnANR(ANRData data) {
  std::weak_ptr<Shared> shared = _shared;
  // Held by pointer so that copying the action does not copy all the stack traces. The action
  // moves the data out, so it can deliver the report only once.
  auto pending = std::make_shared<ANRData>(std::move(data));
  _runner->Invoke(host::Action([shared, pending] {
                    // The lock keeps the delegates alive until the action ends, even if one of
                    // them releases the watchdog meanwhile. A failed lock means the watchdog was
                    // released after the report was queued.
                    std::shared_ptr<Shared> owner = shared.lock();
                    if (!owner || !owner->onAnr) return;
                    ANRWatchdogData report;
                    // Called inside the action and not on the watchdog's thread, because the
                    // delegate reads game state. Without a delegate the report goes out with empty
                    // game fields.
                    GameData game = owner->createGameData ? owner->createGameData() : GameData{};
                    report.UserKey = std::move(game.UserKey);
                    report.GameVersion = std::move(game.GameVersion);
                    report.ScreenViewBreadcrumbs = std::move(game.ScreenViews);
                    report.PluginBreadcrumbs = persistence::PluginBreadcrumbs::GetBreadcrumbs();
                    report.Data = std::move(*pending);
                    owner->onAnr(report);
                  }),
                  0.0f, true);
}

void ANRWatchdog::Release() {
  // The source of reports goes first, then the delegates, then the runner that would deliver them.
  // Every step tolerates an empty pointer, so the destructor can follow an explicit release.
  if (_watchdog) _watchdog->Release();
  _watchdog.reset();
  _shared.reset();
  if (_runner) _runner->Release();
  _runner.reset();
}

}  // namespace fernwake::device::anr
