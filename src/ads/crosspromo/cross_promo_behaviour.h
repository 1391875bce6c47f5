#pragma once
// The cross-promotion package's component: its save file "promocache/promo", the counters and the
// held rules, the tick that asks the service for rules or sends a report, and the requests.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/crosspromo/cross_promo_constants.h"
#include "ads/crosspromo/cross_promo_rules.h"
#include "ads/crosspromo/cross_promo_statistics.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::ads {

// What the package reports as the device: its id, and the advertising id the platform answers
// later (the empty text when it has none). Given by the owner, which reaches the native bindings.
struct CrossPromoIdentity {
  std::string deviceId;
  std::function<void(std::function<void(std::string)>)> requestAdvertisingId;
};

class CrossPromoBehaviour {
 public:
  static constexpr const char* ObjectName = "CrossPromoBehaviour";
  static constexpr const char* ApiVer = "0.1";
  static constexpr const char* LibVer = "2.3.9";
  static constexpr double ServerReportCooldownSeconds = 3600.0;
  static constexpr double InternalTickTime = 300;
  static constexpr int RequestTimeoutSeconds = 60;
  static constexpr double AdvertisingIdWaitSeconds = 5;
  static constexpr const char* LastReportDateKey = "LastReportDate";
  static constexpr const char* StatisticsKey = "CrossPromoStatistics";
  static constexpr const char* AdsKey = "CrossPromoAds";

  using PostCallback = std::function<void(bool success, const std::string& text)>;

  // `apiUrl` is the service's base address; empty: every request fails at once (logged once).
  static std::unique_ptr<CrossPromoBehaviour> Create(const CrossPromoConfig& config, std::string apiUrl,
                                                     CrossPromoIdentity identity);
  ~CrossPromoBehaviour();
  CrossPromoBehaviour(const CrossPromoBehaviour&) = delete;
  CrossPromoBehaviour& operator=(const CrossPromoBehaviour&) = delete;

  CrossPromoAds* Ads() const { return ads_.get(); }
  const CrossPromoConfig& Config() const { return config_; }
  const std::string& ApiUrl() const { return apiUrl_; }
  CrossPromoStatistics& Statistics() { return *statistics_; }
  const std::shared_ptr<CrossPromoStatistics>& SharedStatistics() const { return statistics_; }
  bool WaitingForCallback() const { return waitingForCallback_; }
  const foundation::DateTime& LastReportDate() const { return lastReportDate_; }

  void Post(const std::string& url, const host::HttpForm& form, PostCallback callback);
  void CommunicateWithServer();
  void GetRules();
  void TrySendReport();
  std::string GenerateReport(bool extended) const;
  // `reported` is what the report carried (extended answers only).
  void ProcessResponse(bool success, const std::string& text, bool extended,
                       const CrossPromoStatistics::Snapshot* reported = nullptr);
  void Serialize();
  void Release();

 private:
  CrossPromoBehaviour() = default;
  void Initialize(const CrossPromoConfig& config, std::string apiUrl, CrossPromoIdentity identity);
  host::Routine TickRoutine();
  // True, logged once, when `url` is empty: a post to it fails at once.
  bool WithoutServiceAddress(const std::string& url);

  std::unique_ptr<foundation::RoutineRunner> runner_;
  host::Routine tickRoutine_;
  std::shared_ptr<persistence::SaveFile> saveFile_;
  CrossPromoConfig config_;
  std::string apiUrl_;
  std::string appId_;
  std::shared_ptr<CrossPromoStatistics> statistics_;
  std::unique_ptr<CrossPromoAds> ads_;
  std::string attrDeviceId_;
  std::string attrAdId_;
  foundation::DateTime lastReportDate_;
  bool waitingForCallback_ = false;
  bool offlineLogged_ = false;
  bool released_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The package's entry point.
class CrossPromoAPI {
 public:
  // None when the app id is empty.
  static std::unique_ptr<CrossPromoAPI> Create(const CrossPromoConfig& config, std::string apiUrl,
                                               CrossPromoIdentity identity);
  static bool CheckConfig(const CrossPromoConfig& config) { return !config.AppId.empty(); }
  ~CrossPromoAPI() { Release(); }

  std::shared_ptr<CrossPromoAd> GetInterstitial();
  // None when disabled or while no rules are held.
  std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> GetBanners();
  std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> GetIcons();
  void Release();
  // The component saves itself.
  void Serialize() {}
  CrossPromoBehaviour* Behaviour() const { return behaviour_.get(); }

 private:
  CrossPromoAPI() = default;
  std::unique_ptr<CrossPromoBehaviour> behaviour_;
};

}  // namespace fernwake::ads
