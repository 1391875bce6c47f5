#pragma once
// The analytics service's SDK as this host stands it in: its dependency check, app analytics
// (events, user properties, the user id, the collection switch and consent), cloud messaging (the
// registration token and data messages) and remote configuration (fetch, activation and values
// with their source). Nothing leaves the machine: every analytics call is recorded and logged as
// "[AnalyticsService]". Tests and play scripts script the answers; data messages are injected by a
// test or a play script's "cloud message key=value …" and delivered on a thread of their own, as
// the phone's SDK delivers them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host::sdk {

// A piece of work the SDK runs on its own; the game polls it once per frame.
enum class TaskStatus { Running, Completed, Cancelled, Faulted };

template <class T>
class ServiceTask {
 public:
  TaskStatus Status() const {
    std::lock_guard lock(_mutex);
    return _status;
  }
  bool IsCompleted() const { return Status() == TaskStatus::Completed; }
  T Result() const {
    std::lock_guard lock(_mutex);
    return _result;
  }
  // The failure's message and stack text, for a faulted task.
  std::pair<std::string, std::string> Error() const {
    std::lock_guard lock(_mutex);
    return {_error, _stackTrace};
  }
  void Complete(T result) {
    std::lock_guard lock(_mutex);
    _result = std::move(result);
    _status = TaskStatus::Completed;
  }
  void Cancel() {
    std::lock_guard lock(_mutex);
    _status = TaskStatus::Cancelled;
  }
  void Fault(std::string message, std::string stackTrace) {
    std::lock_guard lock(_mutex);
    _error = std::move(message);
    _stackTrace = std::move(stackTrace);
    _status = TaskStatus::Faulted;
  }

 private:
  mutable std::mutex _mutex;
  TaskStatus _status = TaskStatus::Running;
  T _result{};
  std::string _error, _stackTrace;
};

// What the SDK's own calls throw.
class ServiceException : public std::runtime_error {
 public:
  ServiceException(std::string message, std::string stackTrace)
      : std::runtime_error(std::move(message)), _stackTrace(std::move(stackTrace)) {}
  const std::string& StackTrace() const { return _stackTrace; }

 private:
  std::string _stackTrace;
};

enum class DependencyStatus { Available, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

// How a scripted task of the SDK answers.
enum class TaskAnswer { Complete, Cancel, Fault, Never };
// The dependency check's answers, as tests and play scripts name them.
enum class DependencyAnswer { Available, Unavailable, Cancelled, Failed, Never };

// An analytics event's parameter: 64-bit integers and decimals as numbers, everything else a text.
struct EventParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

struct LoggedEvent {
  std::string name;
  std::vector<EventParameter> parameters;
};

enum class ConsentType { AdPersonalization, AdStorage, AnalyticsStorage, AdUserData };
enum class ConsentStatus { Granted, Denied };

// Where a remote value came from.
enum class ValueSource { Remote, Default, Static, None };
struct RemoteValue {
  std::string key;
  std::string text;
  ValueSource source = ValueSource::Remote;
};

using MessageData = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
 public:
  AnalyticsService() = delete;

  static constexpr const char* DefaultAppName = "[DEFAULT]";
  static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* ParameterItemName = "item_name";
  static constexpr const char* ParameterValue = "value";

  struct Behaviour {
    DependencyAnswer dependencies = DependencyAnswer::Available;
    bool dependencyCheckThrows = false;
    bool instanceThrows = false;
    bool remoteConfigThrows = false;
    TaskAnswer fetch = TaskAnswer::Complete;
    bool fetchThrows = false;
    TaskAnswer activation = TaskAnswer::Complete;
    // The service's values: a fetch takes them, an activation makes the fetched ones current.
    std::vector<RemoteValue> remoteValues;
    // A value whose text cannot be read makes reading the configuration throw.
    std::optional<std::string> unreadableKey;
    std::string token = "host-messaging-token";
  };
  // The script; change it from the main thread, before the calls it shapes.
  static Behaviour& Script();

  // App instance.
  static std::shared_ptr<ServiceTask<DependencyStatus>> CheckAndFixDependenciesAsync();
  // Creates the default app (throws ServiceException when scripted so); then it exists.
  static std::string CreateDefaultApp();
  static bool DefaultAppExists();

  // Analytics; each call is recorded and logged.
  static void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters);
  static void SetUserId(const std::string& id);
  static void SetUserProperty(const std::string& name, const std::string& value);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);

  static std::vector<LoggedEvent> Events();
  // Each property's last value.
  static std::map<std::string, std::string> UserProperties();
  static std::optional<std::string> UserId();
  static std::optional<bool> CollectionEnabled();
  static std::optional<std::map<ConsentType, ConsentStatus>> Consent();

  // Cloud messaging. Handlers run on the SDK's delivery thread.
  static void SetTokenRegistrationOnInitEnabled(bool enabled);
  static int SubscribeTokenReceived(std::function<void(const std::string&)> handler);
  static int SubscribeMessageReceived(std::function<void(const MessageData&)> handler);
  static void Unsubscribe(int subscription);
  // Delivers a data message to every message handler on a thread of its own, joined before the
  // call returns; answers how many handlers heard it.
  static int InjectMessage(const MessageData& data);

  // Remote configuration (throws ServiceException when the instance is scripted unavailable).
  static void RemoteConfigInstance();
  static std::shared_ptr<ServiceTask<bool>> FetchAsync();
  static std::shared_ptr<ServiceTask<bool>> ActivateAsync();
  static bool LastFetchSuccessful();
  // The keys of the activated values, in the service's order.
  static std::vector<std::string> Keys();
  // An activated value; none has no source (throws for the scripted unreadable key).
  static RemoteValue GetValue(const std::string& key);

  // No app, no records, no subscribers, the default script.
  static void ResetForTesting();
};

}  // namespace host::sdk
