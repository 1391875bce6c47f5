#pragma once
// The small platform facades of the maker's packages. On this platform the ad-network attribution
// registration, the tracking-transparency permission and the Game Center bridge are placeholders
// that answer at once (the latter two are features of another platform); the installed-app check
// asks the device's package manager.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fernwake::app {

// ------------------------------------------------------------------ ad-network attribution
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void RegisterForAttribution() = 0;
  virtual void UpdateConversionValue(int conversionValue) = 0;
};

class DummyAdNetworkImplementation final : public IAdNetwork {
 public:
  void RegisterForAttribution() override {}
  void UpdateConversionValue(int) override {}
};

class AdNetwork {
 public:
  AdNetwork() = delete;
  static IAdNetwork& Instance();
};

// ------------------------------------------------------------------ installed-app check
class InstallChecker {
 public:
  InstallChecker() = delete;
  static constexpr std::string_view IsAppInstalledBreadcrumb = "app_installed_checker_is_app_installed";
  // The URL scheme serves another platform; here the package id alone decides.
  static bool IsAppInstalled(const std::string& appId, const std::string& urlScheme);
};

class AndroidInstallChecker {
 public:
  AndroidInstallChecker() = delete;
  // Whether a package of this id (trimmed, lower case) is installed; false on any failure.
  static bool IsAppInstalled(const std::string& appId);
};

// ------------------------------------------------------------------ tracking transparency
enum class TrackingConsentStatus { NotDetermined = 0, Authorized = 1, Denied = 2, Restricted = 3, Unknown = 4, UnavailableOnOSVersion = 5 };

namespace ATTUtils {
TrackingConsentStatus ResponseStringToConsentStatus(std::string_view response);
}

class IATTImplementation {
 public:
  virtual ~IATTImplementation() = default;
  virtual bool Available() = 0;
  virtual bool PermissionRequired() = 0;
  virtual TrackingConsentStatus ConsentStatus() = 0;
  virtual std::string IDFA() = 0;
  virtual std::string IDFV() = 0;
  virtual void RequestAppTrackingConsent(const std::function<void(TrackingConsentStatus)>& callback) = 0;
};

class ATTStubImplementation final : public IATTImplementation {
 public:
  static constexpr std::string_view ZeroGuid = "00000000-0000-0000-0000-000000000000";
  bool Available() override { return false; }
  bool PermissionRequired() override { return false; }
  TrackingConsentStatus ConsentStatus() override { return TrackingConsentStatus::Unknown; }
  std::string IDFA() override { return std::string(ZeroGuid); }
  std::string IDFV() override { return std::string(ZeroGuid); }
  void RequestAppTrackingConsent(const std::function<void(TrackingConsentStatus)>& callback) override;
};

class AppTrackingTransparencySDK {
 public:
  AppTrackingTransparencySDK() = delete;
  static bool Available();
  static bool PermissionRequired();
  static TrackingConsentStatus ConsentStatus();
  static std::string IDFA();
  static std::string IDFV();
  static void RequestAppTrackingConsent(const std::function<void(TrackingConsentStatus)>& callback);
};

// ------------------------------------------------------------------ Game Center bridge
class GameCenterSDK {
 public:
  GameCenterSDK() = delete;
  static constexpr std::string_view PlatformUnsupportedMessage =
      "BrevantGameCenterSDK is an iOS-only feature, and is not supported on this platform.";
  using Error = std::function<void(const std::string&)>;
  using SignatureSuccess = std::function<void(const std::string& publicKeyUrl, const std::string& signature,
                                              const std::string& salt, uint64_t timestamp)>;

  // Only the error callback runs, with PlatformUnsupportedMessage; the success callback never does.
  static void AuthenticatePlayer(const std::function<void()>& success, const Error& error);
  static void GetSignatureVerification(const SignatureSuccess& success, const Error& error);
  static std::string GetDisplayName() { return {}; }
  static std::string GetPlayerId() { return {}; }
  static bool GetIsAuthenticated() { return false; }
};
// The bridge under the maker's name, as the game-center service reaches it.
using BrevantGameCenterSDK = GameCenterSDK;

}  // namespace fernwake::app
