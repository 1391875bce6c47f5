#pragma once
// What the shell uses of the analytics, messaging and remote-configuration service wrapper. The
// analytics subsystem implements the port with the service itself and installs it; until then the
// service counts as absent, which the wrapper defines: it is not available, its initialisation ends
// with the warning that the dependencies are unavailable, its sync with the warning that it is not
// syncing, the remote configuration has no overrides, and no gift or popup request ever arrives.
//
// Main thread only, like every caller.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/property_override_provider.h"
#include "foundation/collections/ordered_map.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "host/sdk/analytics_service.h"

namespace fernwake::app {

// The remote configuration as one of the balance override providers.
class IFirebaseRemoteConfig : public IPropertyOverrideProvider {
 public:
  // Whether the service handed over its remote-configuration instance.
  virtual bool IsAvailable() const = 0;
  // Whether the last activation of fetched values was read without error; false at start.
  virtual bool LastSyncSuccess() const = 0;
  std::string ContextName() const override { return "FirebaseRemoteConfig"; }
};

// Gifts that arrived in push messages, held until the game claims them.
class IFirebaseMessagingGifts {
 public:
  using MessageData = OrderedMap<std::string, std::string>;
  virtual ~IFirebaseMessagingGifts() = default;
  virtual bool HasUnclaimedGift() const = 0;
  // The data of every held gift message, oldest first; the queue is empty afterwards. The economy
  // turns each into a reward and adds them up.
  virtual std::vector<MessageData> ClaimGiftMessages() = 0;
  // Raised after a gift message was queued.
  virtual host::Event<>& ReceivedGiftEvent() = 0;
};

// The service's app analytics; every call is skipped, and every name is empty, while the service
// is not available.
class IFirebaseAnalytics {
 public:
  virtual ~IFirebaseAnalytics() = default;
  virtual bool IsAnalyticsEnabled() const = 0;
  virtual std::string EventSpendVirtualCurrency() const = 0;
  virtual std::string EventEarnVirtualCurrency() const = 0;
  virtual std::string ParameterVirtualCurrencyName() const = 0;
  virtual std::string ParameterItemName() const = 0;
  virtual std::string ParameterValue() const = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<host::sdk::EventParameter>& parameters) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
  virtual void SetAnalyticsEnabled(bool enabled) = 0;
};

// The analytics of a service that is not there.
class AbsentFirebaseAnalytics final : public IFirebaseAnalytics {
 public:
  bool IsAnalyticsEnabled() const override { return false; }
  std::string EventSpendVirtualCurrency() const override { return {}; }
  std::string EventEarnVirtualCurrency() const override { return {}; }
  std::string ParameterVirtualCurrencyName() const override { return {}; }
  std::string ParameterItemName() const override { return {}; }
  std::string ParameterValue() const override { return {}; }
  void SetConsent(bool) override {}
  void LogEvent(const std::string&, const std::vector<host::sdk::EventParameter>&) override {}
  void SetUserId(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetAnalyticsEnabled(bool) override {}
};

class IFirebase {
 public:
  virtual ~IFirebase() = default;
  // Whether the service initialised with its dependencies.
  virtual bool IsAvailable() const = 0;
  // None of the service's analytics unless the implementation has them.
  virtual IFirebaseAnalytics& Analytics();
  virtual IFirebaseMessagingGifts& MessagingGifts() = 0;
  // What the popup manager asks at its start for a popup named by a push message.
  virtual IMessagingPopupRequest& MessagingPopupRequest() = 0;
  virtual IFirebaseRemoteConfig& RemoteConfig() = 0;
  // The last cloud-messaging registration token; empty before one arrived.
  virtual std::string MessageToken() const { return {}; }
  // Routines that end when done.
  virtual host::Routine Initialize() = 0;
  virtual host::Routine SyncWithServer() = 0;
};

// The service as it is while this build has none.
class AbsentFirebase final : public IFirebase {
 public:
  static constexpr const char* DependenciesUnavailableWarning =
      "[Firebase] FirebaseApp dependencies are unavailable (Deps Status: Absent). -> Not "
      "initializing Firebase.";
  static constexpr const char* NotSyncingWarning = "[Firebase RemoteConfig] FirebaseApp is unavailable. -> Not syncing.";

  bool IsAvailable() const override { return false; }
  IFirebaseMessagingGifts& MessagingGifts() override { return _gifts; }
  IMessagingPopupRequest& MessagingPopupRequest() override { return _popupRequest; }
  IFirebaseRemoteConfig& RemoteConfig() override { return _remoteConfig; }
  host::Routine Initialize() override;
  host::Routine SyncWithServer() override;

 private:
  class NoGifts final : public IFirebaseMessagingGifts {
   public:
    bool HasUnclaimedGift() const override { return false; }
    std::vector<MessageData> ClaimGiftMessages() override { return {}; }
    host::Event<>& ReceivedGiftEvent() override { return _received; }

   private:
    host::Event<> _received;
  };
  class NoPopupRequest final : public IMessagingPopupRequest {
   public:
    bool HasPopupRequest() const override { return false; }
    std::shared_ptr<PopupRequest> ClaimPopupRequest() override { return nullptr; }
  };
  class NoRemoteConfig final : public IFirebaseRemoteConfig {
   public:
    bool IsAvailable() const override { return false; }
    bool LastSyncSuccess() const override { return false; }
    std::optional<PropertyOverrides> GetPropertyOverrides() const override { return PropertyOverrides(); }
  };

  NoGifts _gifts;
  NoPopupRequest _popupRequest;
  NoRemoteConfig _remoteConfig;
};

// The process-wide entry. Install returns the previous implementation; nullptr puts the absent
// service back.
class FirebaseManager {
 public:
  FirebaseManager() = delete;

  static bool IsAvailable();
  static IFirebaseAnalytics& Analytics();
  static IFirebaseMessagingGifts& MessagingGifts();
  static IMessagingPopupRequest& MessagingPopupRequest();
  static IFirebaseRemoteConfig& RemoteConfig();
  static std::string MessageToken();
  static host::Routine Initialize();
  static host::Routine SyncWithServer();

  static IFirebase& Implementation();
  static IFirebase* Install(IFirebase* implementation);
};

}  // namespace fernwake::app
