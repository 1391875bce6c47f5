/*
 * Imitates an analytics, cloud messaging and remote configuration service in memory. Tests edit
 * the behaviour returned by Script, and the calls read it to decide whether to throw, to return a
 * settled task or to return one that stays pending. Events, user data and consent are recorded in
 * one shared State and read back through getters. Remote values move in two steps, from the script
 * to the fetched list and from there to the active list that Keys and GetValue read. Token and
 * message handlers run on a separate thread that is joined before the call returns.
 */
#include "host/sdk/analytics_service.h"

#include <thread>

#include "host/core/log.h"

namespace host::sdk {
namespace {

struct State {
  std::recursive_mutex mutex;
  AnalyticsService::Behaviour script;
  bool appExists = false;
  bool tokenOnInit = false;
  std::vector<LoggedEvent> events;
  std::map<std::string, std::string> userProperties;
  // Empty until SetUserId is called, which keeps "never set" apart from an empty id; collection
  // and consent work the same way.
  std::optional<std::string> userId;
  std::optional<bool> collection;
  std::optional<std::map<ConsentType, ConsentStatus>> consent;
  // One counter serves both handler maps, so an id belongs to at most one of them.
  int nextSubscription = 1;
  std::map<int, std::function<void(const std::string&)>> tokenHandlers;
  std::map<int, std::function<void(const MessageData&)>> messageHandlers;
  // What the last completed fetch brought; readers do not see it until ActivateAsync copies it to
  // the active list.
  std::vector<RemoteValue> fetched;
  std::vector<RemoteValue> active;
  bool lastFetchSuccessful = false;
};

State& S() {
  static State state;
  return state;
}

void Log(const std::string& text) { EngineLog::Log("[AnalyticsService] " + text); }

// Integers print plainly, doubles through std::to_string with six decimals (0.5 becomes 0.500000),
// and strings in quotes without escaping.
std::string ParameterText(const EventParameter& p) {
  if (const auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&p.value)) return std::to_string(*d);
  return "\"" + std::get<std::string>(p.value) + "\"";
}

template <class T>
std::shared_ptr<ServiceTask<T>> Answer(TaskAnswer answer, T result, std::string_view what) {
  // The task is settled before the caller gets it, except for Never, where it stays pending. The
  // result is used only for Complete.
  auto task = std::make_shared<ServiceTask<T>>();
  switch (answer) {
    case TaskAnswer::Complete: task->Complete(std::move(result)); break;
    case TaskAnswer::Cancel: task->Cancel(); break;
    case TaskAnswer::Fault:
      task->Fault(std::string(what) + " failed: the service cannot be reached", "\tat host.sdk.AnalyticsService");
      break;
    case TaskAnswer::Never: break;
  }
  return task;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  // Any status other than Available gets the second name.
  return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

// Hands out the live object, so an edit counts from the next call that reads it. ResetForTesting
// assigns to the same object, and a reference kept from here stays valid.
AnalyticsService::Behaviour& AnalyticsService::Script() { return S().script; }

// Failure has three forms that callers meet in different places: an exception from the call
// itself, a faulted task, and a task that completes normally with UnavailableOther.
std::shared_ptr<ServiceTask<DependencyStatus>> AnalyticsService::CheckAndFixDependenciesAsync() {
  std::lock_guard lock(S().mutex);
  const Behaviour& b = S().script;
  if (b.dependencyCheckThrows)
    throw ServiceException("The dependency check cannot start", "\tat host.sdk.AnalyticsService.CheckDependencies");
  auto task = std::make_shared<ServiceTask<DependencyStatus>>();
  switch (b.dependencies) {
    case DependencyAnswer::Available: task->Complete(DependencyStatus::Available); break;
    case DependencyAnswer::Unavailable: task->Complete(DependencyStatus::UnavailableOther); break;
    case DependencyAnswer::Cancelled: task->Cancel(); break;
    case DependencyAnswer::Failed:
      task->Fault("The services package is missing", "\tat host.sdk.AnalyticsService.CheckDependencies");
      break;
    case DependencyAnswer::Never: break;
  }
  return task;
}

// When the script makes this throw, appExists keeps its earlier value; repeated calls return the
// same name.
std::string AnalyticsService::CreateDefaultApp() {
  std::lock_guard lock(S().mutex);
  if (S().script.instanceThrows)
    throw ServiceException("The app's configuration is missing", "\tat host.sdk.AnalyticsService.CreateDefaultApp");
  S().appExists = true;
  return DefaultAppName;
}

bool AnalyticsService::DefaultAppExists() {
  std::lock_guard lock(S().mutex);
  return S().appExists;
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
  // An event "level" with the integer n=3 and the string mode="easy" is logged as: event level
  // n=3, mode="easy".
  std::string text = "event " + name;
  for (size_t i = 0; i < parameters.size(); ++i)
    text += (i == 0 ? " " : ", ") + parameters[i].name + "=" + ParameterText(parameters[i]);
  {
    std::lock_guard lock(S().mutex);
    S().events.push_back({name, parameters});
  }
  Log(text);
}

void AnalyticsService::SetUserId(const std::string& id) {
  {
    std::lock_guard lock(S().mutex);
    S().userId = id;
  }
  Log("user id " + id);
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  {
    std::lock_guard lock(S().mutex);
    S().userProperties[name] = value;
  }
  Log("user property " + name + "=" + value);
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
  }
  Log(std::string("collection ") + (enabled ? "on" : "off"));
}

// Replaces the stored map as a whole; types missing from the new one are not carried over.
void AnalyticsService::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
  // Serves the log line only. It says "granted" when the map has entries and each is Granted; an
  // empty map or a single other status gives "denied", while the stored map keeps the details.
  bool granted = !consent.empty();
  for (const auto& [type, status] : consent) granted = granted && status == ConsentStatus::Granted;
  {
    std::lock_guard lock(S().mutex);
    S().consent = consent;
  }
  Log(std::string("consent ") + (granted ? "granted" : "denied"));
}

std::vector<LoggedEvent> AnalyticsService::Events() {
  std::lock_guard lock(S().mutex);
  return S().events;
}
std::map<std::string, std::string> AnalyticsService::UserProperties() {
  std::lock_guard lock(S().mutex);
  return S().userProperties;
}
std::optional<std::string> AnalyticsService::UserId() {
  std::lock_guard lock(S().mutex);
  return S().userId;
}
std::optional<bool> AnalyticsService::CollectionEnabled() {
  std::lock_guard lock(S().mutex);
  return S().collection;
}
std::optional<std::map<ConsentType, ConsentStatus>> AnalyticsService::Consent() {
  std::lock_guard lock(S().mutex);
  return S().consent;
}

void AnalyticsService::SetTokenRegistrationOnInitEnabled(bool enabled) {
  std::lock_guard lock(S().mutex);
  S().tokenOnInit = enabled;
}

int AnalyticsService::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
  std::string token;
  int id = 0;
  {
    std::lock_guard lock(S().mutex);
    id = S().nextSubscription++;
    // Stores a copy, so the local handler can still be called below.
    S().tokenHandlers.emplace(id, handler);
    // Checked once, at subscription: the app must exist and registration on init must be on by now
    // for the token to be handed over here.
    if (S().appExists && S().tokenOnInit) token = S().script.token;
  }
  // A registered app hands its token to a new subscriber at once, from the SDK's thread.
  if (!token.empty()) std::thread([&] { handler(token); }).join();
  return id;
}

int AnalyticsService::SubscribeMessageReceived(std::function<void(const MessageData&)> handler) {
  std::lock_guard lock(S().mutex);
  const int id = S().nextSubscription++;
  S().messageHandlers.emplace(id, std::move(handler));
  return id;
}

void AnalyticsService::Unsubscribe(int subscription) {
  std::lock_guard lock(S().mutex);
  // The id is in one map at most, so the other erase does nothing, as do both for an unknown id.
  S().tokenHandlers.erase(subscription);
  S().messageHandlers.erase(subscription);
}

// Returns how many handlers were called, 0 if there are none. The caller waits for them, so it
// must not hold a lock that a handler needs.
int AnalyticsService::InjectMessage(const MessageData& data) {
  std::vector<std::function<void(const MessageData&)>> handlers;
  {
    std::lock_guard lock(S().mutex);
    // Handlers are copied in ascending id order and called without the lock. One that is
    // unsubscribed by an earlier handler still gets this message.
    for (const auto& [id, handler] : S().messageHandlers) handlers.push_back(handler);
  }
  std::string text;
  for (const auto& [key, value] : data) text += " " + key + "=" + value;
  Log("cloud message" + text);
  std::thread([&] {
    for (const auto& handler : handlers) handler(data);
  }).join();
  return static_cast<int>(handlers.size());
}

// Creates nothing; it only gives the script the chance to throw where the instance is first asked
// for.
void AnalyticsService::RemoteConfigInstance() {
  std::lock_guard lock(S().mutex);
  if (S().script.remoteConfigThrows)
    throw ServiceException("The remote configuration is not part of this app", "\tat host.sdk.RemoteConfig.DefaultInstance");
}

std::shared_ptr<ServiceTask<bool>> AnalyticsService::FetchAsync() {
  std::lock_guard lock(S().mutex);
  const Behaviour& b = S().script;
  if (b.fetchThrows) throw ServiceException("The fetch cannot start", "\tat host.sdk.RemoteConfig.FetchAsync");
  // Reached only when the call did not throw, so a throwing fetch leaves the previous result
  // standing, while a cancelled, faulted or pending one sets it to false.
  S().lastFetchSuccessful = b.fetch == TaskAnswer::Complete;
  // An unsuccessful fetch keeps the values fetched earlier, and ActivateAsync can still activate
  // them.
  if (b.fetch == TaskAnswer::Complete) S().fetched = b.remoteValues;
  return Answer(b.fetch, true, "The fetch");
}

std::shared_ptr<ServiceTask<bool>> AnalyticsService::ActivateAsync() {
  std::lock_guard lock(S().mutex);
  const Behaviour& b = S().script;
  // Replaces the active list completely, so activating before any fetch leaves it empty. The
  // task's result is true even if no value changed.
  if (b.activation == TaskAnswer::Complete) S().active = S().fetched;
  return Answer(b.activation, true, "The activation");
}

bool AnalyticsService::LastFetchSuccessful() {
  std::lock_guard lock(S().mutex);
  return S().lastFetchSuccessful;
}

std::vector<std::string> AnalyticsService::Keys() {
  std::lock_guard lock(S().mutex);
  std::vector<std::string> keys;
  for (const RemoteValue& v : S().active) keys.push_back(v.key);
  return keys;
}

RemoteValue AnalyticsService::GetValue(const std::string& key) {
  std::lock_guard lock(S().mutex);
  // Comes before the lookup, so the scripted key throws even when it is not among the active
  // values.
  if (S().script.unreadableKey == key)
    throw ServiceException("The value of " + key + " cannot be read", "\tat host.sdk.RemoteConfig.GetValue");
  for (const RemoteValue& v : S().active)
    if (v.key == key) return v;
  // An unknown key is no error: the caller gets a value with source None. If a key occurs twice in
  // the active list, the loop above returns the first.
  return RemoteValue{key, {}, ValueSource::None};
}

void AnalyticsService::ResetForTesting() {
  std::lock_guard lock(S().mutex);
  State& s = S();
  // nextSubscription is left out of this reset on purpose of uniqueness: if ids 1 and 2 were given
  // out before, the next is 3, and a late Unsubscribe(1) cannot remove a new handler.
  s.script = Behaviour{};
  s.appExists = false;
  s.tokenOnInit = false;
  s.events.clear();
  s.userProperties.clear();
  s.userId.reset();
  s.collection.reset();
  s.consent.reset();
  s.tokenHandlers.clear();
  s.messageHandlers.clear();
  s.fetched.clear();
  s.active.clear();
  s.lastFetchSuccessful = false;
}

}  // namespace host::sdk
