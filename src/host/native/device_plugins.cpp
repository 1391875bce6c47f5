/*
 * Builds fake Java classes out of closures and puts them in the fake registry, where code calling
 * through the Java layer finds them by name. Most closures read the scripted behaviour afresh on
 * each call, so a test can change an answer or switch on a failure between calls. A few values are
 * read once, at registration. One mutex guards the copies taken of the script and the list of
 * watchdogs, which holds them weakly so that the list does not keep them alive.
 */
#include "host/native/device_plugins.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "host/core/log.h"
#include "host/native/java.h"

namespace host {
namespace {

using java::Value;
using Args = std::vector<Value>;

// Not recursive: code holding it must not call Now(), nor run a callback that might.
std::mutex& ScriptMutex() {
  static std::mutex mutex;
  return mutex;
}

// Built on first use, which is when the default country is read from the environment.
DevicePlugins::Behaviour& BehaviourState() {
  static DevicePlugins::Behaviour behaviour;
  return behaviour;
}

// A copy under the lock: a fake may be called from another thread than the one scripting it.
DevicePlugins::Behaviour Now() {
  std::lock_guard lock(ScriptMutex());
  return BehaviourState();
}

// The watchdogs the game made and still holds; each keeps its callback in its field "callback".
std::vector<std::weak_ptr<java::FakeObject>>& Watchdogs() {
  static std::vector<std::weak_ptr<java::FakeObject>> watchdogs;
  return watchdogs;
}

// Atomic because the fakes that raise them may run on another thread than the test reading them.
std::atomic<int> countryReads{0};
std::atomic<int> referrerInits{0};

// Throws what a failed Java call gives: the message and one stack line, such as "at
// java.util.Locale.getCountry(java.util.Locale.java)". It never returns, so callers need no value
// after it.
[[noreturn]] void Fail(std::string_view cls, std::string_view method, std::string_view what) {
  throw java::NativeException(std::string(what),
                              "\tat " + std::string(cls) + "." + std::string(method) + "(" + std::string(cls) + ".java)");
}

// A missing argument, or one that is not a string, reads as empty, so a fake called with too few
// arguments does not index past the end.
std::string Text(const Args& args, size_t i) {
  if (i < args.size())
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
  return {};
}

java::ObjectRef PackageManager() {
  auto pm = std::make_shared<java::FakeObject>();
  pm->className = "android.content.pm.PackageManager";
  pm->methods.emplace_back("getPackageInfo", [](const Args& args) -> Value {
    const std::string id = Text(args, 0);
    // An id outside the scripted set throws, as the platform does for an app that is not
    // installed; callers learn of absence by the exception, not by a null. The match is exact,
    // including case.
    if (!Now().installedPackages.contains(id))
      Fail("android.app.ApplicationPackageManager", "getPackageInfo",
           "android.content.pm.PackageManager$NameNotFoundException: " + id);
    auto info = std::make_shared<java::FakeObject>();
    info->className = "android.content.pm.PackageInfo";
    info->fields.emplace_back("packageName", id);
    return info;
  });
  return pm;
}

// The activity's methods build a new resolver or package manager on each call, so callers must not
// compare those objects by identity.
java::ObjectRef Activity() {
  auto activity = std::make_shared<java::FakeObject>();
  activity->className = "com.fernwake.host.HostActivity";
  activity->methods.emplace_back("getContentResolver", [](const Args&) -> Value {
    auto resolver = std::make_shared<java::FakeObject>();
    resolver->className = "android.content.ContentResolver";
    return resolver;
  });
  activity->methods.emplace_back("getPackageManager", [](const Args&) -> Value { return PackageManager(); });
  return activity;
}

void RegisterPlatform() {
  java::FakeClass holder;
  holder.name = DevicePlugins::ActivityHolderClass;
  // Made once per registration, so each read of the field sees the same activity.
  holder.staticFields.emplace_back("currentActivity", Activity());
  java::FakeRegistry::Register(std::move(holder));

  java::FakeClass locale;
  locale.name = DevicePlugins::LocaleClass;
  locale.staticMethods.emplace_back("getDefault", [](const Args&) -> Value {
    auto object = std::make_shared<java::FakeObject>();
    object->className = "java.util.Locale";
    object->methods.emplace_back("getCountry", [](const Args&) -> Value {
      // Counted before the scripted failure, so reads that throw are counted too.
      ++countryReads;
      DevicePlugins::Behaviour b = Now();
      if (b.countryThrows) Fail("java.util.Locale", "getCountry", "java.lang.RuntimeException: no default locale");
      return b.country;
    });
    return object;
  });
  java::FakeRegistry::Register(std::move(locale));

  java::FakeClass secure;
  secure.name = DevicePlugins::SecureSettingsClass;
  secure.staticMethods.emplace_back("getString", [](const Args& args) -> Value {
    DevicePlugins::Behaviour b = Now();
    if (b.androidIdThrows)
      Fail(DevicePlugins::SecureSettingsClass, "getString", "java.lang.SecurityException: settings unavailable");
    // The setting's name is the second argument; the first is not looked at. Other names give an
    // empty string, while the scripted failure above applies whatever the name.
    if (Text(args, 1) == "android_id") return b.androidId;
    return std::string();
  });
  java::FakeRegistry::Register(std::move(secure));

  java::FakeClass version;
  version.name = DevicePlugins::BuildVersionClass;
  // A field holds a value, not a closure: the release is fixed here, and a script that changes it
  // later has no effect until the classes are registered again.
  version.staticFields.emplace_back("RELEASE", Now().osRelease);
  java::FakeRegistry::Register(std::move(version));

  // Also decided at registration: without the flag the class is not registered by this function at
  // all, which differs from a class that is there and throws. The id itself is still read on each
  // call.
  if (Now().hasAdvertisingClient) {
    java::FakeClass client;
    client.name = DevicePlugins::AdvertisingIdClientClass;
    client.staticMethods.emplace_back("getAdvertisingIdInfo", [](const Args&) -> Value {
      auto info = std::make_shared<java::FakeObject>();
      info->className = "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info";
      info->methods.emplace_back("getId", [](const Args&) -> Value { return Now().advertisingId; });
      return info;
    });
    java::FakeRegistry::Register(std::move(client));
  }
}

void RegisterPlugins() {
  java::FakeClass spinner;
  spinner.name = DevicePlugins::SpinnerClass;
  for (const char* method : {"AddSpinner", "RemoveSpinner"}) {
    // The pointer is captured, not the text; that is fine as it points to a string literal, which
    // lives as long as the program. A scripted failure throws before anything is logged, for
    // showing and hiding alike.
    spinner.staticMethods.emplace_back(method, [method](const Args&) -> Value {
      if (Now().spinnerThrows) Fail(DevicePlugins::SpinnerClass, method, "java.lang.IllegalStateException: no window");
      EngineLog::Log(std::string("[Spinner] ") + (std::string_view(method) == "AddSpinner" ? "shown" : "hidden"));
      return {};
    });
  }
  java::FakeRegistry::Register(std::move(spinner));

  java::FakeClass referrer;
  referrer.name = DevicePlugins::InstallReferrerClass;
  // Shared by the referrer's methods, each of which calls it first and passes its own name for the
  // stack line. The closures copy it, so it may go out of scope when this function returns.
  auto failing = [](const char* method) {
    if (Now().referrerThrows)
      Fail(DevicePlugins::InstallReferrerClass, method, "java.lang.IllegalStateException: store service unavailable");
  };
  referrer.staticMethods.emplace_back("initialize", [failing](const Args&) -> Value {
    failing("initialize");
    // Raised only after the failure check: unlike the country reads, this counts the
    // initializations that succeeded.
    ++referrerInits;
    return {};
  });
  referrer.staticMethods.emplace_back("getReferrerUrl", [failing](const Args&) -> Value {
    failing("getReferrerUrl");
    return Now().referrerUrl;
  });
  referrer.staticMethods.emplace_back("getReferrerClickTime", [failing](const Args&) -> Value {
    failing("getReferrerClickTime");
    // Typed as 64 bits so that the Value holds a long, not an int, for callers that ask for one.
    return int64_t{0};
  });
  referrer.staticMethods.emplace_back("getAppInstallTime", [failing](const Args&) -> Value {
    failing("getAppInstallTime");
    return int64_t{0};
  });
  referrer.staticMethods.emplace_back("getInstantExperienceLaunched", [failing](const Args&) -> Value {
    failing("getInstantExperienceLaunched");
    return false;
  });
  java::FakeRegistry::Register(std::move(referrer));

  java::FakeClass sharing;
  sharing.name = DevicePlugins::SharingAdapterClass;
  sharing.staticMethods.emplace_back("ShareText", [](const Args& args) -> Value {
    EngineLog::Log("[NativeSharing] The share sheet opens with the text: " + Text(args, 0));
    return {};
  });
  sharing.staticMethods.emplace_back("ShareScreenshotAndText", [](const Args& args) -> Value {
    EngineLog::Log("[NativeSharing] The share sheet opens with the picture " + Text(args, 1) + " and the text: " +
                   Text(args, 0));
    return {};
  });
  java::FakeRegistry::Register(std::move(sharing));

  java::FakeClass watchdog;
  watchdog.name = DevicePlugins::AnrWatchdogClass;
  watchdog.constructor = [](const Args& args) -> Value {
    const auto* callback = args.empty() ? nullptr : std::get_if<java::ObjectRef>(&args[0]);
    // Refuses no arguments, a first argument that is not an object, and a null object, so a stored
    // callback is never null.
    if (callback == nullptr || !*callback)
      Fail(DevicePlugins::AnrWatchdogClass, "<init>", "java.lang.NullPointerException: callback");
    auto object = std::make_shared<java::FakeObject>();
    object->className = DevicePlugins::AnrWatchdogClass;
    object->fields.emplace_back("callback", *callback);
    // Arguments 1 and 2 are kept as fields only; no timer is started from them. One left out
    // becomes 0: a callback and 5000 give a timeoutInterval of 5000 and a dataPollingInterval of
    // 0.
    for (size_t i = 1; i < 3; ++i)
      object->fields.emplace_back(i == 1 ? "timeoutInterval" : "dataPollingInterval",
                                  i < args.size() ? args[i] : Value{int32_t{0}});
    std::lock_guard lock(ScriptMutex());
    // Drops the released watchdogs at each new one, so the list does not grow with those long
    // gone.
    std::erase_if(Watchdogs(), [](const auto& w) { return w.expired(); });
    Watchdogs().push_back(object);
    return object;
  };
  java::FakeRegistry::Register(std::move(watchdog));
}

// An object whose methods return fixed values and ignore their arguments. Each value moves into
// its closure, so the answers outlive the list they came in.
java::ObjectRef Answers(std::string className, std::vector<std::pair<std::string, Value>> answers) {
  auto object = std::make_shared<java::FakeObject>();
  object->className = std::move(className);
  for (auto& [method, value] : answers)
    object->methods.emplace_back(method, [value = std::move(value)](const Args&) -> Value { return value; });
  return object;
}

// What the phone's watchdog reports of a main thread that stopped answering.
java::ObjectRef AnrReport() {
  const std::string package = "org.fernwake.game";
  // The process and user ids are those of the running host; the rest is fixed text, the same in
  // each report.
  java::ObjectRef process = Answers(
      "android.app.ActivityManager$ProcessErrorStateInfo",
      {{"getCondition", std::string("NOT_RESPONDING")},
       {"getShortMessage", "ANR in " + package},
       {"getLongMessage", "ANR in " + package + " (" + package +
                              "/.HostActivity)\nReason: Input dispatching timed out (\"Waited 5000ms for "
                              "MotionEvent\")\nLoad: 2.1 / 1.8 / 1.5"},
       {"getStackTrace", std::string()},
       {"getPid", static_cast<int32_t>(::getpid())},
       {"getTag", package + "/.HostActivity"},
       {"getUid", static_cast<int32_t>(::getuid())}});
  java::ObjectRef mainThread =
      Answers("java.lang.Thread", {{"getName", std::string("main")},
                                   {"getId", int64_t{2}},
                                   {"getIsAlive", true},
                                   {"getIsInterrupted", false},
                                   {"getState", std::string("BLOCKED")},
                                   {"getStackTrace", std::string("com.fernwake.host.HostPlayer.nativeRender(Native Method)\n"
                                                                 "com.fernwake.host.HostPlayer.onDrawFrame(HostPlayer.java:412)\n"
                                                                 "android.opengl.GLSurfaceView$GLThread.run(\"GLThread 12\")")}});
  // The counts must match the data below: one process and one thread, returned whatever index is
  // asked for.
  auto report = Answers("net.brevanta.anrwatchdog.ANRReport", {{"getAnrProcessCount", int32_t{1}}, {"getThreadCount", int32_t{1}}});
  report->methods.emplace_back("getAnrProcessData", [process](const Args&) -> Value { return process; });
  report->methods.emplace_back("getThreadData", [mainThread](const Args&) -> Value { return mainThread; });
  return report;
}

}  // namespace

std::string DevicePlugins::EnvironmentCountry() {
  const char* all = std::getenv("LC_ALL");
  const char* lang = std::getenv("LANG");
  // An empty LC_ALL counts as unset and falls through to LANG.
  std::string_view locale = all && *all ? all : (lang ? lang : "");
  // Cuts the encoding and modifier: "sr_RS.UTF-8@latin" becomes "sr_RS". With neither mark the
  // search gives npos and the whole name stays.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view country = locale.substr(underscore + 1);
  // Only two capital letters pass, so "en_419" gives none. The casts matter because isupper is
  // undefined for negative char values.
  if (country.size() != 2 || !std::isupper(static_cast<unsigned char>(country[0])) ||
      !std::isupper(static_cast<unsigned char>(country[1])))
    return {};
  return std::string(country);
}

DevicePlugins::Behaviour& DevicePlugins::Script() { return BehaviourState(); }
int DevicePlugins::CountryReads() { return countryReads; }
int DevicePlugins::InstallReferrerInitializations() { return referrerInits; }

int DevicePlugins::ReportAnr() {
  // Strong references, gathered under the lock and called after it is released. A callback may
  // then make a watchdog or read the script, both of which take the lock, without a deadlock, and
  // stays alive even if its watchdog is released meanwhile.
  std::vector<java::ObjectRef> callbacks;
  {
    std::lock_guard lock(ScriptMutex());
    for (const auto& weak : Watchdogs())
      if (java::ObjectRef watchdog = weak.lock())
        for (const auto& [name, value] : watchdog->fields)
          if (name == "callback")
            if (const auto* callback = std::get_if<java::ObjectRef>(&value)) callbacks.push_back(*callback);
  }
  for (const java::ObjectRef& callback : callbacks) {
    std::thread watchdogThread([callback] {
      // An exception that leaves a thread's function ends the process, so a failing callback is
      // logged here instead.
      try {
        java::Object::From(callback).CallValue("onANR", {AnrReport()});
      } catch (const std::exception& e) {
        EngineLog::Error(std::string("[ANRWatchdog] The callback failed: ") + e.what());
      }
    });
    // Joined inside the loop, so callbacks run one after another, never side by side.
    watchdogThread.join();
  }
  // Counts the callbacks called, including those that failed.
  return static_cast<int>(callbacks.size());
}

void DevicePlugins::Register() {
  RegisterPlatform();
  RegisterPlugins();
}

// Does not touch the registry: values fixed at registration stay until Register runs again.
// Watchdogs still held by the game are forgotten too, and later reports no longer reach them.
void DevicePlugins::ResetForTesting() {
  {
    std::lock_guard lock(ScriptMutex());
    BehaviourState() = Behaviour{};
    Watchdogs().clear();
  }
  countryReads = 0;
  referrerInits = 0;
}

}  // namespace host
