#pragma once
// The analytics service behind FirebaseManager: initialised after the SDK's dependency check, its
// cloud messages routed to the gift and popup holders, its remote configuration, and its app
// analytics, every call of which is skipped while the service is not available. Messages arrive on
// the SDK's thread and are routed on the main thread, at the next frame.

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/sdk/firebase_messaging.h"
#include "analytics/sdk/firebase_remote_config.h"
#include "app/sdk/firebase_manager.h"
#include "foundation/routines/package_routine_runner.h"

namespace fernwake::analytics {

class VRNFirebase;

class VRNFirebaseAnalytics final : public app::IFirebaseAnalytics {
 public:
  explicit VRNFirebaseAnalytics(const VRNFirebase& firebase) : _firebase(firebase) {}

  bool IsAnalyticsEnabled() const override { return _isAnalyticsEnabled; }
  std::string EventSpendVirtualCurrency() const override;
  std::string EventEarnVirtualCurrency() const override;
  std::string ParameterVirtualCurrencyName() const override;
  std::string ParameterItemName() const override;
  std::string ParameterValue() const override;
  // All four consent kinds granted, or all denied.
  void SetConsent(bool hasConsent) override;
  void LogEvent(const std::string& name, const std::vector<host::sdk::EventParameter>& parameters) override;
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& property) override;
  void SetAnalyticsEnabled(bool enabled) override;

 private:
  const VRNFirebase& _firebase;
  bool _isAnalyticsEnabled = false;
};

class VRNFirebase final : public app::IFirebase {
 public:
  static constexpr std::array<std::string_view, 3> MessageTypeKeys = {"messagetype", "typemessage", "type"};
  static constexpr std::string_view InitializeBreadcrumb = "firebase_initialize";
  static constexpr std::string_view CreateInstanceBreadcrumb = "firebase_create_instance";
  // A dependency check still running after this long counts as unavailable.
  static constexpr double DependencyCheckTimeoutSeconds = 30;

  // Gives the service the present consent (without effect until it is available) and follows its
  // changes.
  VRNFirebase();
  ~VRNFirebase() override;
  VRNFirebase(const VRNFirebase&) = delete;
  VRNFirebase& operator=(const VRNFirebase&) = delete;

  bool IsAvailable() const override;
  app::IFirebaseAnalytics& Analytics() override { return _analytics; }
  app::IFirebaseMessagingGifts& MessagingGifts() override { return _gifts; }
  app::IMessagingPopupRequest& MessagingPopupRequest() override { return _popupRequest; }
  app::IFirebaseRemoteConfig& RemoteConfig() override { return _remoteConfig; }
  FirebaseMessagingGifts& Gifts() { return _gifts; }
  FirebaseRemoteConfig& Remote() { return _remoteConfig; }
  std::string MessageToken() const override;
  bool IsInitializing() const { return _isInitializing; }
  // Ends at once while another runs or after a success; a failure leaves a later call to retry.
  host::Routine Initialize() override;
  host::Routine SyncWithServer() override;

  // Hands the message to the first holder its type names: the first entry whose key, in lower
  // case, is a type key and whose value is exactly "gift" or "openpopup". Once, even when the type
  // is named under several keys.
  static void RouteMessage(const MessageData& data, IFirebaseMessaging& gifts, IFirebaseMessaging& popupRequest);

 private:
  void CreateFirebaseInstance();
  void OnMessageReceived(const host::sdk::MessageData& data);
  host::Routine DeliverMessages(std::weak_ptr<int> alive);

  VRNFirebaseAnalytics _analytics{*this};
  FirebaseMessagingGifts _gifts;
  FirebaseMessagingPopupRequest _popupRequest;
  FirebaseRemoteConfig _remoteConfig;
  bool _initSuccess = false;
  bool _isInitializing = false;
  host::Event<bool>* _consentChanged = nullptr;
  uint64_t _consentSubscription = 0;
  std::vector<int> _serviceSubscriptions;
  std::unique_ptr<foundation::Routines::RoutineRunner> _runner;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);

  // Filled on the SDK's thread.
  mutable std::mutex _mutex;
  std::string _messageToken;
  std::vector<MessageData> _pendingMessages;
};

}  // namespace fernwake::analytics
