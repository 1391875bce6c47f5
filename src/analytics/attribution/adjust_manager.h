#pragma once
// The attribution as the game calls it: starts the attribution SDK on first use, reports the
// level-ups, validated purchases, the install id and ad revenue to it, and hands what it learns
// (its device id, then the install's attribution) to the user properties and the in-house
// pipeline. Installed behind app::AdjustManager. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/attribution/adjust_analytics.h"
#include "app/telemetry/telemetry.h"
#include "host/routines/routine.h"

namespace fernwake::analytics {

class AdjustManager final : public app::IAdjustManager {
 public:
  // The longest wait between two readings of the SDK's answers; doubling stops here, so a player
  // whose attribution never comes is still asked every few seconds and no count overflows.
  static constexpr int MaxPollWaitFrames = 256;

  using Factory = std::function<std::shared_ptr<IAdjustAnalytics>()>;
  // On this platform the implementation is always AdjustAnalytics, made on first use.
  AdjustManager();
  explicit AdjustManager(Factory factory);

  std::string AdjustId();
  bool IsStub();
  std::optional<OrvikAdjustData> GetOrvikAdjustData();

  void SetInstallId(const std::string& installId) override;
  host::Routine SetAdjustUserPropertiesRoutine() override;
  void LevelUp(int32_t level) override;
  void IAPValidated(const app::FERNStoreProduct& product, const std::string& transactionId) override;
  void AdMobVideoAdRevenue(int64_t value, const std::string& currency) override;

 private:
  IAdjustAnalytics& Implementation();
  // Holds the implementation itself, so it may outlive this manager on its runner.
  static host::Routine UserPropertiesRoutine(std::shared_ptr<IAdjustAnalytics> implementation);

  Factory _factory;
  std::shared_ptr<IAdjustAnalytics> _implementation;
};

}  // namespace fernwake::analytics
