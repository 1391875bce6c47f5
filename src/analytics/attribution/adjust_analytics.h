#pragma once
// The attribution behind AdjustManager: AdjustAnalytics over the attribution SDK (the host's
// stand-in), and the stub of platforms without the SDK. Every SDK call sits in a plug-in breadcrumb
// that is completed once the call returns; an SDK exception is logged as
// "[AdjustAnalytics] Failed to <operation>:\n<exception>", leaves the breadcrumb open and is not
// retried. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/orvik/orvik_adjust_data.h"
#include "app/shop/store_purchase.h"

namespace fernwake::analytics {

class IAdjustAnalytics {
 public:
  virtual ~IAdjustAnalytics() = default;
  // The SDK's device id; empty while not yet known.
  virtual std::string AdjustId() = 0;
  // The level is not passed to the SDK.
  virtual void LevelUp(int32_t level) = 0;
  virtual void IapValidated(const app::FERNStoreProduct& product, const std::string& transactionId) = 0;
  // In millionths of the currency unit.
  virtual void AdMobVideoAdRevenue(int64_t value, const std::string& currencyCode) = 0;
  virtual void SetInstallId(const std::string& installId) = 0;
  // None while the SDK's version or the install's attribution is not yet known.
  virtual std::optional<OrvikAdjustData> GetOrvikAdjustData() = 0;
};

class AdjustAnalytics final : public IAdjustAnalytics {
 public:
  static constexpr std::string_view Tag = "AdjustAnalytics";
  static constexpr std::string_view CallbackObjectName = "FERN_Adjust_Callbacks";
  static constexpr std::string_view AdMobAdRevenueSource = "admob_sdk";
  static constexpr std::string_view InstallIdParameter = "install_id";

  // Settings of the build, chosen with the SDK account.
  static std::string AdjustAppToken() { return "fernwake2601"; }
  static std::string AdjustEnvironment() { return "production"; }
  static std::string LogLevel() { return "error"; }

  // Starts the SDK with the build's settings.
  AdjustAnalytics();

  std::string AdjustId() override;
  void LevelUp(int32_t level) override;
  void IapValidated(const app::FERNStoreProduct& product, const std::string& transactionId) override;
  void AdMobVideoAdRevenue(int64_t value, const std::string& currencyCode) override;
  void SetInstallId(const std::string& installId) override;
  std::optional<OrvikAdjustData> GetOrvikAdjustData() override;

  void SendEvent(const std::string& eventId);
  void SendRevenueEvent(const std::string& eventId, double price, const std::string& currencyCode,
                        const std::string& transactionId);
  void SendAdRevenueEvent(const std::string& source, double value, const std::string& currencyCode);

  static void OnConversionValueUpdated(int conversionValue);
};

class AdjustAnalyticsStub final : public IAdjustAnalytics {
 public:
  static constexpr std::string_view StubAdjustId = "Stub Adjust Id";
  static constexpr std::string_view LevelEventNameFormat = "Level {0} event";
  static constexpr std::string_view IAPValidatedEventName = "IAP Validated";
  static constexpr std::string_view SentInstallIdEventName = "Sent install id";

  std::string AdjustId() override { return std::string(StubAdjustId); }
  void LevelUp(int32_t) override {}
  void IapValidated(const app::FERNStoreProduct&, const std::string&) override {}
  void AdMobVideoAdRevenue(int64_t, const std::string&) override {}
  void SetInstallId(const std::string&) override {}
  std::optional<OrvikAdjustData> GetOrvikAdjustData() override { return std::nullopt; }
};

}  // namespace fernwake::analytics
