/*
 * Runs the cross-promotion package: loads its save file, then ticks to keep the rules fresh and
 * the counters reported. Each tick either asks for rules, when none are held or they have expired,
 * or tries to send a report; both answers pass through ProcessResponse, which may replace the held
 * rules, and a successful request ends in Serialize. One flag allows a single request of either
 * kind at a time. Callbacks hold a weak token that Release drops, so a late answer never touches a
 * released component. CrossPromoAPI wraps this for the game and applies the switches of each
 * promotion kind.
 */
#include "ads/crosspromo/cross_promo_behaviour.h"

#include <cmath>

#include "ads/crosspromo/cross_promo_ad.h"
#include "foundation/text/json_vrn.h"
#include "host/loop/host.h"
#include "host/storage/file_system.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {

using foundation::DateTime;
using persistence::SaveError;
using persistence::SaveFile;
using persistence::SaveObject;

namespace {

double RealNow() { return host::Host::Get().clocks().realtimeSinceStartup; }

// A missing key is normal on a first run and stays silent; a key that holds something else is
// logged. Both give an empty record, so the caller needs no error path.
SaveObject ChildRecord(const SaveObject& root, std::string_view key) {
  SaveObject child;
  if (root.TryGet(key, child)) return child;
  if (root.Contains(key)) {
    CrossPromoLogger().LogWarning("The stored " + std::string(key) + " is not a record; it starts empty.");
  }
  return SaveObject();
}

}  // namespace

std::unique_ptr<CrossPromoBehaviour> CrossPromoBehaviour::Create(const CrossPromoConfig& config, std::string apiUrl,
                                                                 CrossPromoIdentity identity) {
  std::unique_ptr<CrossPromoBehaviour> behaviour(new CrossPromoBehaviour());
  // Initialize hands the runner to the rules and starts the tick on it, so the runner must exist
  // first.
  behaviour->runner_ = std::make_unique<foundation::RoutineRunner>(ObjectName);
  behaviour->Initialize(config, std::move(apiUrl), std::move(identity));
  return behaviour;
}

CrossPromoBehaviour::~CrossPromoBehaviour() { Release(); }

void CrossPromoBehaviour::Initialize(const CrossPromoConfig& config, std::string apiUrl, CrossPromoIdentity identity) {
  config_ = config;
  apiUrl_ = std::move(apiUrl);
  const std::string path = CrossPromoConstants::SaveFilePath();
  // Starting from Unknown makes a missing data folder and a thrown exception take the same path as
  // a failed load: a new, empty save file.
  SaveError error = SaveError::Unknown;
  try {
    if (CrossPromoConstants::HasPersistentDataPath()) error = SaveFile::TryLoad(path, saveFile_);
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning("Could not read " + path + ": " + e.what());
  }
  if (error != SaveError::None || !saveFile_ || !saveFile_->Root()) {
    if (host::FileSystem::Current().FileExists(path)) {
      CrossPromoLogger().LogWarning("The save file " + path + " cannot be read; the package starts empty.");
    }
    saveFile_ = SaveFile::New(path);
  }
  const SaveObject& root = *saveFile_->Root();
  appId_ = CrossPromoConstants::CleanAppId(config_.AppId);
  // The statistics and the cleaned app id come before the rules, because ProcessRules takes both.
  statistics_ = std::make_shared<CrossPromoStatistics>(ChildRecord(root, StatisticsKey));
  // Without a stored date the cooldown starts now, so a fresh install sends its first report an
  // hour later at the earliest.
  lastReportDate_ = root.Get(LastReportDateKey, DateTime::UtcNow());
  if (root.Contains(AdsKey)) {
    ads_ = CrossPromoAds::ProcessRules(ChildRecord(root, AdsKey), config_, statistics_, runner_.get(), appId_);
  }
  attrDeviceId_ = identity.deviceId;
  if (identity.requestAdvertisingId) {
    std::weak_ptr<bool> alive = alive_;
    // The answer may come after this object is gone. The token is tested before `this` is used;
    // Release drops the only strong reference, which makes lock() fail.
    identity.requestAdvertisingId([this, alive](std::string id) {
      if (alive.lock()) attrAdId_ = std::move(id);
    });
  }
  tickRoutine_ = TickRoutine();
  runner_->StartRoutine(tickRoutine_);
}

host::Routine CrossPromoBehaviour::TickRoutine() {
  // Gives the advertising id up to five seconds to arrive so that the first request can carry it.
  // An id that comes later is still used by the next report, since GenerateReport reads the field
  // each time.
  const double deadline = RealNow() + AdvertisingIdWaitSeconds;
  while (attrAdId_.empty() && RealNow() < deadline) co_yield host::NextFrame{};
  while (true) {
    CommunicateWithServer();
    co_yield host::RealSeconds{InternalTickTime};
  }
}

bool CrossPromoBehaviour::WithoutServiceAddress(const std::string& url) {
  if (!url.empty()) return false;
  if (!offlineLogged_) {
    CrossPromoLogger().Log("No cross-promotion service address is set; no promotions are fetched.");
    offlineLogged_ = true;
  }
  return true;
}

// The callback runs exactly once for a refused or finished request, and without an address it runs
// before Post returns. Callers must therefore set their state before calling.
void CrossPromoBehaviour::Post(const std::string& url, const host::HttpForm& form, PostCallback callback) {
  if (WithoutServiceAddress(url)) {
    callback(false, "No service address");
    return;
  }
  auto request = host::HttpRequest::PostForm(url, form);
  request->SetTimeout(RequestTimeoutSeconds);
  runner_->SendWebRequest(request, [callback](const std::shared_ptr<host::HttpRequest>& done) {
    if (done->Result() == host::HttpResult::Success) {
      callback(true, done->Text());
    } else {
      CrossPromoLogger().LogWarning(done->Error());
      callback(false, done->Error());
    }
  });
}

// Expired rules count as none here, so they are asked for again, but they stay held and usable
// until an answer replaces them.
void CrossPromoBehaviour::CommunicateWithServer() {
  if (ads_ && ads_->IsValid()) {
    TrySendReport();
  } else {
    GetRules();
  }
}

void CrossPromoBehaviour::GetRules() {
  if (waitingForCallback_) return;
  // A request without an address fails at once and its answer changes nothing: the form is not
  // even built, so that the check every few minutes allocates nothing.
  if (WithoutServiceAddress(apiUrl_)) return;
  // Set before Post and cleared in the callback on failure too, so a failed request is tried again
  // at the next tick, 300 seconds later.
  waitingForCallback_ = true;
  host::HttpForm form;
  form.AddField("command", "getrules");
  form.AddField("version", ApiVer);
  form.AddField("data", GenerateReport(false));
  std::weak_ptr<bool> alive = alive_;
  Post(apiUrl_, form, [this, alive](bool success, const std::string& text) {
    if (!alive.lock()) return;
    ProcessResponse(success, text, false);
    waitingForCallback_ = false;
    if (success) Serialize();
  });
}

void CrossPromoBehaviour::TrySendReport() {
  if (waitingForCallback_ || !statistics_->AnythingToReport()) return;
  // Only an accepted report moves lastReportDate_. After one accepted at 12:00 the ticks up to
  // 13:00 send nothing, while a refused report is repeated at the next tick.
  if (DateTime::UtcNow() < lastReportDate_.AddSeconds(ServerReportCooldownSeconds)) return;
  if (WithoutServiceAddress(apiUrl_)) return;
  waitingForCallback_ = true;
  host::HttpForm form;
  form.AddField("command", "report");
  form.AddField("version", ApiVer);
  form.AddField("data", GenerateReport(true));
  // Views and clicks can be added while the request is under way. The snapshot fixes what this
  // report carried, so that on acceptance the statistics are told that and not their newer state.
  auto reported = std::make_shared<CrossPromoStatistics::Snapshot>(statistics_->ReportSnapshot());
  std::weak_ptr<bool> alive = alive_;
  Post(apiUrl_, form, [this, alive, reported](bool success, const std::string& text) {
    if (!alive.lock()) return;
    ProcessResponse(success, text, true, reported.get());
    waitingForCallback_ = false;
    if (success) Serialize();
  });
}

std::string CrossPromoBehaviour::GenerateReport(bool extended) const {
  ReportGenerator report;
  report.AddValue("app_id", appId_);
  report.AddValue("platform", CrossPromoConstants::PlatformName(CrossPromoConstants::CurrentPlatform));
  report.AddValue("attr_device_id", attrDeviceId_);
  report.AddValue("attr_ad_id", attrAdId_);
  if (extended) {
    report.AddValue("lib_ver", LibVer);
    // Whole seconds since the last accepted report, fraction dropped: 3725.9 is sent as 3725.
    const double seconds = (DateTime::UtcNow() - lastReportDate_).TotalSeconds();
    report.AddValue("interval", std::to_string(static_cast<int64_t>(std::trunc(seconds))));
  }
  if (ads_) ads_->GenerateReport(report);
  statistics_->GenerateReport(report, extended);
  return report.GenerateReport();
}

void CrossPromoBehaviour::ProcessResponse(bool success, const std::string& text, bool extended,
                                          const CrossPromoStatistics::Snapshot* reported) {
  if (!success || text.empty()) return;
  foundation::JsonValue parsed;
  try {
    parsed = foundation::vrn::Json::Deserialize(text);
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("An error occurred: ") + e.what());
    return;
  }
  if (extended) {
    const auto* object = parsed.Get<foundation::JsonObject>();
    // The default iterator only fills the other branch; `ok` tests `object` first, so it is never
    // compared or read.
    const auto status = object ? object->find("status") : foundation::JsonObject::const_iterator();
    const bool ok = object && status != object->end() && status->second.Get<std::string>() &&
                    *status->second.Get<std::string>() == "OK";
    if (ok) {
      lastReportDate_ = DateTime::UtcNow();
      if (reported) statistics_->ServerAcceptedReport(*reported);
    }
  }
  // Rules are looked for in both kinds of answer. A report answer without them yields null here,
  // and the held rules stay.
  if (auto rules = CrossPromoAds::TryProcessRules(text, parsed, config_, statistics_, runner_.get(), appId_)) {
    // Stops the old rules' download routine before they are replaced.
    if (ads_) ads_->Release();
    ads_ = std::move(rules);
  }
}

void CrossPromoBehaviour::Serialize() {
  if (!saveFile_ || !CrossPromoConstants::HasPersistentDataPath()) return;
  SaveObject& root = *saveFile_->Root();
  root.Set(LastReportDateKey, lastReportDate_);
  root.Set(StatisticsKey, statistics_->Serialize());
  if (ads_) {
    root.Set(AdsKey, ads_->Serialize());
  } else {
    // Removes rules stored earlier, so the next start does not load what is no longer held.
    root.Remove(AdsKey);
  }
  const SaveError error = saveFile_->Save();
  if (error != SaveError::None) {
    CrossPromoLogger().LogWarning("Could not write " + saveFile_->FilePath() + " (error " +
                                  std::to_string(static_cast<int>(error)) + ")");
  }
}

// The order matters. State is saved while everything is still in place, then the token is dropped
// so pending callbacks do nothing, then the routines stop. The rules keep a plain pointer to the
// runner, so they are released before it.
void CrossPromoBehaviour::Release() {
  if (released_) return;
  released_ = true;
  Serialize();
  *alive_ = false;
  alive_ = std::make_shared<bool>(false);
  if (runner_) runner_->StopRoutine(tickRoutine_);
  if (ads_) ads_->Release();
  if (runner_) runner_->Release();
}

// Returns null when CheckConfig refuses the configuration, so callers must test the result before
// use.
std::unique_ptr<CrossPromoAPI> CrossPromoAPI::Create(const CrossPromoConfig& config, std::string apiUrl,
                                                     CrossPromoIdentity identity) {
  if (!CheckConfig(config)) return nullptr;
  std::unique_ptr<CrossPromoAPI> api(new CrossPromoAPI());
  api->behaviour_ = CrossPromoBehaviour::Create(config, std::move(apiUrl), std::move(identity));
  return api;
}

std::shared_ptr<CrossPromoAd> CrossPromoAPI::GetInterstitial() {
  if (!behaviour_ || !behaviour_->Config().EnableInterstitials || !behaviour_->Ads()) return nullptr;
  return behaviour_->Ads()->GetInterstitial();
}

// An empty list differs from none: rules are held and banners are enabled, but no banner can be
// shown now.
std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> CrossPromoAPI::GetBanners() {
  if (!behaviour_ || !behaviour_->Config().EnableBanners || !behaviour_->Ads()) return std::nullopt;
  return behaviour_->Ads()->GetBanners();
}

std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> CrossPromoAPI::GetIcons() {
  if (!behaviour_ || !behaviour_->Config().EnableIcons || !behaviour_->Ads()) return std::nullopt;
  return behaviour_->Ads()->GetIcons();
}

// Dropping the component makes the getters return none from here on, and a second call does
// nothing.
void CrossPromoAPI::Release() {
  if (!behaviour_) return;
  behaviour_->Release();
  behaviour_.reset();
}

}  // namespace fernwake::ads
