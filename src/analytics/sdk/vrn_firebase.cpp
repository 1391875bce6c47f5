/*
 * Starts the analytics service after a dependency check and makes the analytics, consent and
 * remote configuration calls depend on its success. Initialize polls the check frame by frame,
 * then CreateFirebaseInstance subscribes to the SDK's events and starts message delivery. A
 * message passes through three steps: OnMessageReceived queues it, DeliverMessages drains the
 * queue once per frame, and RouteMessage picks the holder. The mutex guards the token and the
 * queue, which are the state the SDK's callbacks write.
 */
#include "analytics/sdk/vrn_firebase.h"

#include <algorithm>
#include <utility>

#include "analytics/ports/ad_consent.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/text/ascii.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::analytics {
namespace {

using host::sdk::AnalyticsService;
using host::sdk::TaskStatus;

}  // namespace

// ---- analytics ------------------------------------------------------------------------------------

std::string VRNFirebaseAnalytics::EventSpendVirtualCurrency() const {
  // The SDK's name is used only while the service is available; until then callers get an empty
  // text, here and in the four getters below.
  return _firebase.IsAvailable() ? AnalyticsService::EventSpendVirtualCurrency : "";
}
std::string VRNFirebaseAnalytics::EventEarnVirtualCurrency() const {
  return _firebase.IsAvailable() ? AnalyticsService::EventEarnVirtualCurrency : "";
}
std::string VRNFirebaseAnalytics::ParameterVirtualCurrencyName() const {
  return _firebase.IsAvailable() ? AnalyticsService::ParameterVirtualCurrencyName : "";
}
std::string VRNFirebaseAnalytics::ParameterItemName() const {
  return _firebase.IsAvailable() ? AnalyticsService::ParameterItemName : "";
}
std::string VRNFirebaseAnalytics::ParameterValue() const {
  return _firebase.IsAvailable() ? AnalyticsService::ParameterValue : "";
}

void VRNFirebaseAnalytics::SetConsent(bool hasConsent) {
  // A consent given too early is dropped, not remembered, which is why CreateFirebaseInstance
  // sends the present one again.
  if (!_firebase.IsAvailable()) return;
  using host::sdk::ConsentStatus;
  using host::sdk::ConsentType;
  const ConsentStatus status = hasConsent ? ConsentStatus::Granted : ConsentStatus::Denied;
  AnalyticsService::SetConsent({{ConsentType::AdPersonalization, status},
                                {ConsentType::AdStorage, status},
                                {ConsentType::AnalyticsStorage, status},
                                {ConsentType::AdUserData, status}});
}

void VRNFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<host::sdk::EventParameter>& parameters) {
  // Events logged before the service is available are lost; nothing queues them for later.
  if (_firebase.IsAvailable()) AnalyticsService::LogEvent(name, parameters);
}

void VRNFirebaseAnalytics::SetUserId(const std::string& userId) {
  if (_firebase.IsAvailable()) AnalyticsService::SetUserId(userId);
}

void VRNFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
  if (_firebase.IsAvailable()) AnalyticsService::SetUserProperty(name, property);
}

void VRNFirebaseAnalytics::SetAnalyticsEnabled(bool enabled) {
  // Without the service the flag goes to false even when true was asked for, so IsAnalyticsEnabled
  // does not report a collection that was never switched on.
  if (!_firebase.IsAvailable()) {
    _isAnalyticsEnabled = false;
    return;
  }
  _isAnalyticsEnabled = enabled;
  AnalyticsService::SetAnalyticsCollectionEnabled(enabled);
}

// ---- the service ----------------------------------------------------------------------------------

VRNFirebase::VRNFirebase() {
  // Without effect: the service is not available yet. The instance's creation gives it again.
  _analytics.SetConsent(AdConsentManager::HasConsent());
  // The destructor goes through this pointer, so the event must outlive this object.
  _consentChanged = &AdConsentManager::ConsentChangedEvent();
  _consentSubscription = _consentChanged->Subscribe(
      host::Delegate<void(bool)>([this](bool hasConsent) { _analytics.SetConsent(hasConsent); }));
}

VRNFirebase::~VRNFirebase() {
  // From the event subscribed to, even when another consent manager was installed since.
  _consentChanged->Unsubscribe(_consentSubscription);
  // The SDK's callbacks capture this object, so they have to be gone before its mutex and queue
  // are destroyed.
  for (int subscription : _serviceSubscriptions) AnalyticsService::Unsubscribe(subscription);
  // The runner goes with its member, which stops the delivery (also when the host went first).
}

bool VRNFirebase::IsAvailable() const {
  // Tested first, so the SDK is not asked about its app before an instance was created
  // successfully.
  if (!_initSuccess) return false;
  try {
    return AnalyticsService::DefaultAppExists();
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[Firebase] ") + e.what());
    return false;
  }
}

std::string VRNFirebase::MessageToken() const {
  // The SDK's callback may replace the token meanwhile, so the copy is made under the lock. It is
  // empty until a first token arrives.
  std::lock_guard lock(_mutex);
  return _messageToken;
}

host::Routine VRNFirebase::Initialize() {
  // _isInitializing covers the frames in which this routine is suspended, _initSuccess the time
  // after it. An exit that left _isInitializing set would make each later call end here.
  if (_initSuccess || _isInitializing) co_return;
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(InitializeBreadcrumb);
  _isInitializing = true;
  _initSuccess = false;
  std::shared_ptr<host::sdk::ServiceTask<host::sdk::DependencyStatus>> check;
  try {
    // Starting the check can itself throw, which is separate from a started check that later
    // reports Faulted.
    check = AnalyticsService::CheckAndFixDependenciesAsync();
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[Firebase] Failed to Check & Fix Dependencies Async: ") + e.what());
    _isInitializing = false;
    co_return;
  }
  // The timeout counts from here. With a start at 12.5, a check still running is given up in the
  // first frame at 42.5 or later; the status is read before the time, so a check that has ended by
  // that frame still counts.
  const double started = host::Host::Get().clocks().unscaledTime;
  while (true) {
    switch (check->Status()) {
      case TaskStatus::Completed: {
        const host::sdk::DependencyStatus status = check->Result();
        if (status != host::sdk::DependencyStatus::Available) {
          host::EngineLog::Warning("[Firebase] FirebaseApp dependencies are unavailable (Deps Status: " +
                                   std::string(host::sdk::DependencyStatusName(status)) +
                                   "). -> Not initializing Firebase.");
        } else {
          CreateFirebaseInstance();
        }
        // Marks the end of the check, not a working service: it is also reached when the
        // dependencies are unavailable or the instance could not be created.
        if (crumb) crumb->Complete();
        _isInitializing = false;
        co_return;
      }
      case TaskStatus::Cancelled:
        host::EngineLog::Warning("[Firebase] Check & Fix Dependencies Task was canceled!");
        _isInitializing = false;
        co_return;
      case TaskStatus::Faulted:
        host::EngineLog::Error("[Firebase] Failed to Check & Fix Dependencies.\n" + check->Error().first);
        _isInitializing = false;
        co_return;
      case TaskStatus::Running:
        // Leaves the switch only; the loop goes on to the timeout test and the wait for the next
        // frame.
        break;
    }
    // A check that never ends would keep the service off and the start-up waiting for good.
    if (host::Host::Get().clocks().unscaledTime - started >= DependencyCheckTimeoutSeconds) {
      host::EngineLog::Warning("[Firebase] Check & Fix Dependencies did not end within 30 s: the service counts as "
                               "unavailable until the next initialisation.");
      _isInitializing = false;
      co_return;
    }
    co_yield host::NextFrame{};
  }
}

// An exception from any step in the try block is logged and leaves _initSuccess false, so a later
// Initialize goes through the steps again.
void VRNFirebase::CreateFirebaseInstance() {
  try {
    auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(CreateInstanceBreadcrumb);
    const std::string appName = AnalyticsService::CreateDefaultApp();
    host::EngineLog::Log("[FirebaseManager] Initializing: " + appName);
    AnalyticsService::SetTokenRegistrationOnInitEnabled(true);
    // When a later step such as _remoteConfig.Initialize throws, the retry finds these ids already
    // stored. Subscribing again would queue each message twice.
    if (_serviceSubscriptions.empty()) {
      _serviceSubscriptions.push_back(AnalyticsService::SubscribeTokenReceived([this](const std::string& token) {
        std::lock_guard lock(_mutex);
        _messageToken = token;
      }));
      _serviceSubscriptions.push_back(AnalyticsService::SubscribeMessageReceived(
          [this](const host::sdk::MessageData& data) { OnMessageReceived(data); }));
    }
    _remoteConfig.Initialize();
    if (!_runner) {
      // Messages arrive in every scene: the runner that delivers them outlives scene changes.
      host::GameObject& object = host::GameObject::Create("Firebase");
      host::KeepAcrossScenes(object);
      _runner = foundation::Routines::RoutineRunner::CreateRuntime(object);
      // The routine gets _alive as a weak pointer, so it can notice this object's end without
      // prolonging its life.
      _runner->StartRoutine(DeliverMessages(_alive));
    }
    if (crumb) crumb->Complete();
    // Set after the steps that may throw, and before the calls below, because IsAvailable answers
    // false without it.
    _initSuccess = true;
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[FirebaseManager] Failed to Init: ") + e.what());
  }
  // Also runs after a failure, where IsAvailable is false and the analytics flag is switched off.
  _analytics.SetAnalyticsEnabled(IsAvailable());
  // A consent given before the service was available reaches it now.
  _analytics.SetConsent(AdConsentManager::HasConsent());
}

void VRNFirebase::OnMessageReceived(const host::sdk::MessageData& data) {
  MessageData map;
  for (const auto& [key, value] : data) map.insert({key, value});  // a repeated key keeps its first value
  // The map is built before the lock is taken, so the main thread waits for no more than the push.
  std::lock_guard lock(_mutex);
  _pendingMessages.push_back(std::move(map));
}

host::Routine VRNFirebase::DeliverMessages(std::weak_ptr<int> alive) {
  // Checked again after each resume and before any member is touched, since the object may have
  // gone during the wait.
  while (!alive.expired()) {
    std::vector<MessageData> messages;
    {
      std::lock_guard lock(_mutex);
      // Takes the whole queue and leaves it empty. Routing happens after the lock is released, so
      // a holder that asks for MessageToken does not deadlock, and messages arriving meanwhile
      // wait for the next frame.
      messages.swap(_pendingMessages);
    }
    for (const MessageData& data : messages) RouteMessage(data, _gifts, _popupRequest);
    co_yield host::NextFrame{};
  }
}

host::Routine VRNFirebase::SyncWithServer() {
  // Ends before the remote configuration is touched, so its flags and values stay as the previous
  // sync left them.
  if (!IsAvailable()) {
    host::EngineLog::Warning("[Firebase RemoteConfig] FirebaseApp is unavailable. -> Not syncing.");
    co_return;
  }
  co_yield _remoteConfig.SyncWithServer();
}

void VRNFirebase::RouteMessage(const MessageData& data, IFirebaseMessaging& gifts, IFirebaseMessaging& popupRequest) {
  for (const auto& [key, value] : data) {
    const std::string lower = host::ToLowerAscii(key);
    // Only the key ignores case: "Type" with "gift" is routed, "type" with "Gift" is not. A type
    // key with another value does not end the search, so "type" = "news" beside "messagetype" =
    // "gift" still reaches the gifts.
    if (std::find(MessageTypeKeys.begin(), MessageTypeKeys.end(), lower) == MessageTypeKeys.end()) continue;
    if (value == "gift") {
      gifts.OnMessageReceived(data);
      return;
    }
    if (value == "openpopup") {
      popupRequest.OnMessageReceived(data);
      return;
    }
  }
}

}  // namespace fernwake::analytics
