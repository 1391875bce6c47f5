/*
 * Turns the service's rules text into games, ads and campaigns, fetches the creatives and picks
 * what to show. Build parses fresh and stored rules alike, and StartDownloads then cleans the
 * cache and fetches missing files on the runner. The getters go through active campaigns in order
 * and then the general buckets, and draw by weight among ads that are downloaded and below their
 * caps. Campaigns share their ad objects with the general buckets, so downloads and cache clean-up
 * need to look only at the latter. Release must run before the runner goes away.
 */
#include "ads/crosspromo/cross_promo_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ads/crosspromo/cross_promo_ad.h"
#include "app/native/platform_facades.h"
#include "foundation/text/json_vrn.h"
#include "host/loop/host.h"
#include "host/net/http.h"
#include "host/storage/file_system.h"

namespace fernwake::ads {

using foundation::DateTime;
using foundation::JsonArray;
using foundation::JsonKind;
using foundation::JsonObject;
using foundation::JsonValue;

namespace {

// A value outside its range costs the item that holds it, not the whole rules text.
class ItemSkipped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON null counts as missing, so the readers below fall back to their defaults for it. A null
// object is accepted too, which lets lookups be chained without checks between them.
const JsonValue* Member(const JsonObject* object, std::string_view key) {
  if (!object) return nullptr;
  auto it = object->find(std::string(key));
  if (it == object->end() || it->second.IsNull()) return nullptr;
  return &it->second;
}

const JsonObject* ObjectAt(const JsonObject* object, std::string_view key) {
  const JsonValue* v = Member(object, key);
  return v ? v->Get<JsonObject>() : nullptr;
}

// A missing list is fine and gives null, but a value of another kind throws and, through Build's
// outer catch, costs the whole rules text.
const JsonArray* ArrayAt(const JsonObject* object, std::string_view key, const std::string& path) {
  const JsonValue* v = Member(object, key);
  if (!v) return nullptr;
  const JsonArray* array = v->Get<JsonArray>();
  if (!array) throw std::runtime_error(path + " is not an array");
  return array;
}

// Texts may come as numbers.
std::optional<std::string> TextAt(const JsonObject* object, std::string_view key, const std::string& path) {
  const JsonValue* v = Member(object, key);
  if (!v) return std::nullopt;
  if (const auto* text = v->Get<std::string>()) return *text;
  if (const auto* number = v->Get<int64_t>()) return std::to_string(*number);
  if (const auto* number = v->Get<double>()) return foundation::JsonNumberText(*number);
  throw std::runtime_error(path + "." + std::string(key) + " is not a text");
}

// Integers may come as numbers (fraction dropped) or numeric texts.
int64_t IntegerAt(const JsonObject* object, std::string_view key, int64_t fallback, const std::string& path) {
  const JsonValue* v = Member(object, key);
  if (!v) return fallback;
  const std::string where = path + "." + std::string(key);
  double number = 0;
  if (const auto* whole = v->Get<int64_t>()) return *whole;
  if (const auto* real = v->Get<double>()) {
    number = *real;
  } else if (const auto* text = v->Get<std::string>()) {
    int64_t whole = 0;
    if (foundation::JsonParseInt64(*text, whole)) return whole;
    // A malformed number is a plain runtime_error, which the item handlers in Build do not catch,
    // so the whole text is refused. A readable number that is out of range throws ItemSkipped and
    // costs one item: an id of 5000000000 drops its game, an id of "abc" drops everything.
    if (!foundation::JsonParseDouble(*text, number)) throw std::runtime_error(where + " is not a number: " + *text);
  } else {
    throw std::runtime_error(where + " is not a number");
  }
  // The bound lies just under 2^63, about 9.22e18, because converting a larger double to int64_t
  // is undefined. Within it 2.9 becomes 2 and -2.9 becomes -2.
  if (!std::isfinite(number) || std::abs(number) >= 9.2e18) throw ItemSkipped(where + " is out of range");
  return static_cast<int64_t>(std::trunc(number));
}

// A missing id reads as 0. The value is checked as 64 bits before it is narrowed; a plain cast
// would turn 4294967297 into 1 and could match another item.
uint32_t IdAt(const JsonObject* object, std::string_view key, const std::string& path) {
  const int64_t v = IntegerAt(object, key, 0, path);
  if (v < 0 || v > std::numeric_limits<uint32_t>::max()) {
    throw ItemSkipped(path + "." + std::string(key) + " is out of range: " + std::to_string(v));
  }
  return static_cast<uint32_t>(v);
}

int Int32At(const JsonObject* object, std::string_view key, int fallback, const std::string& path) {
  const int64_t v = IntegerAt(object, key, fallback, path);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw ItemSkipped(path + "." + std::string(key) + " is out of range: " + std::to_string(v));
  }
  return static_cast<int>(v);
}

std::string ItemPath(const std::string& listPath, size_t index) { return listPath + "[" + std::to_string(index) + "]"; }

const char* BucketKey(int type) {
  static constexpr const char* keys[] = {"interstitial", "banner", "icon"};
  return keys[type];
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Waits for a creative request; aborts it once it has made no progress for the stall time.
class StallGuard final : public host::WaitObject {
 public:
  // The members are initialized in the order they are declared, so lastProgress_ can read request_
  // after the parameter was moved into it. The stall clock starts here, which is why the guard is
  // made right after the request is sent.
  explicit StallGuard(std::shared_ptr<host::HttpRequest> request)
      : request_(std::move(request)), lastProgress_(request_->DownloadProgress()), since_(Now()) {}

  // Completion is tested first, so a request that has finished is never taken for a stalled one.
  // Any change of progress restarts the clock: a slow download may last as long as it likes while
  // it keeps moving.
  bool KeepWaiting() override {
    if (request_->IsDone()) return false;
    const float progress = request_->DownloadProgress();
    if (progress != lastProgress_) {
      lastProgress_ = progress;
      since_ = Now();
      return true;
    }
    if (Now() - since_ >= CrossPromoAds::DownloadStallSeconds) {
      stalled_ = true;
      request_->Abort();
      return false;
    }
    return true;
  }
  bool Stalled() const { return stalled_; }

 private:
  static double Now() { return host::Host::Get().clocks().realtimeSinceStartup; }

  std::shared_ptr<host::HttpRequest> request_;
  float lastProgress_;
  double since_;
  bool stalled_ = false;
};

}  // namespace

bool AdGame::IsInstalled() const { return app::InstallChecker::IsAppInstalled(AppId, UrlScheme); }

bool Ad::Downloaded() const { return host::FileSystem::Current().FileExists(AssetFile); }

std::string Ad::CreativeName() const {
  if (AssetUrl.empty()) return {};
  const size_t slash = AssetUrl.find_last_of('/');
  std::string name = slash == std::string::npos ? AssetUrl : AssetUrl.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// Compares bare file names, because CleanCache lists the folder and knows its entries only by
// name.
bool Ad::UsesFile(std::string_view fileName) const { return FileNameOf(AssetFile) == fileName; }

std::vector<uint8_t> Ad::LoadImage() const { return host::FileSystem::Current().ReadAllBytes(AssetFile); }

// A cap of 0 or less means no limit, and with a cap of 3 the ad is allowed while today's count is
// 0, 1 or 2. The game's own cap is applied only to interstitials. Testing for a positive cap first
// also keeps the cast to unsigned from turning a negative cap into a huge one.
bool Ad::IsMaxedOut(CrossPromoStatistics& statistics) const {
  if (MaxViews > 0 && statistics.GetAdViewsToday(Id) >= static_cast<uint32_t>(MaxViews)) return true;
  if (Type == PromoAdType::Interstitial && Game && Game->MaxViews > 0 &&
      statistics.GetGameViewsToday(Game->Id) >= static_cast<uint32_t>(Game->MaxViews)) {
    return true;
  }
  return false;
}

// Downloaded only asks whether the final name exists, so that name must appear after the bytes are
// complete. They go to the partial name, are synced and closed, and only then renamed. On failure
// the partial file is removed if possible, and a second error there is ignored because the first
// one is already logged.
bool Ad::StoreCreative(std::span<const uint8_t> bytes) const {
  host::FileSystem& files = host::FileSystem::Current();
  const std::string partial = AssetFile + CrossPromoConstants::PartialSuffix;
  try {
    files.CreateDirectories(CrossPromoConstants::CacheDir());
    {
      auto file = files.OpenWrite(partial);
      file->Write(bytes);
      file->Sync();
      file->Close();
    }
    files.Rename(partial, AssetFile);
    return true;
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("Could not write the creative ") + AssetFile + ": " + e.what());
    try {
      if (files.FileExists(partial)) files.Delete(partial);
    } catch (const std::exception&) {
    }
    return false;
  }
}

// Each ad returned has a Game, which ExtendList relies on when it reads the app id without a
// check. The caps depend on today's counts and the files on finished downloads, so the list is
// built anew for each request.
std::vector<std::shared_ptr<Ad>> AdBucket::Viewable(CrossPromoStatistics& statistics) const {
  std::vector<std::shared_ptr<Ad>> out;
  for (const auto& ad : Ads) {
    if (!ad->Game || ad->Game->IsCurrentGame) continue;
    if (!ad->Downloaded() || ad->IsMaxedOut(statistics)) continue;
    if (SkipInstalledGames && ad->Game->IsInstalled()) continue;
    out.push_back(ad);
  }
  return out;
}

// Unlike an ad's cap, a cap of 0 here switches the campaign off. Both dates are local midnights
// and the end is exclusive: a campaign from 2024-05-01 to 2024-05-03 runs on the 1st and the 2nd.
bool AdCampaign::IsActive(CrossPromoStatistics& statistics) const {
  if (MaxViews <= 0 || statistics.GetCampaignViewsToday(Id) >= static_cast<uint32_t>(MaxViews)) return false;
  const DateTime now = DateTime::Now();
  return now < EndDate && !(now < StartDate);
}

// Walks the list, taking each weight off a draw between 0 and the total, and returns the ad where
// the rest reaches 0. With weights 1 and 3 a draw of 0.5 gives 2; taking off 1 leaves 1, taking
// off 3 leaves -2, so the second ad wins. A single ad is returned whatever its weight, and if all
// weights are 0 the first ad wins. Null means an empty list or a rest left over by rounding.
std::shared_ptr<Ad> GetRandomFromList(const std::vector<std::shared_ptr<Ad>>& list) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list.front();
  double total = 0;
  for (const auto& ad : list) total += std::max(0.0f, ad->Weight);
  double r = CrossPromoRandom::Value() * total;
  for (const auto& ad : list) {
    r -= std::max(0.0f, ad->Weight);
    if (r <= 0) return ad;
  }
  return nullptr;
}

// Draws without replacement, so heavier ads tend to come earlier but no ad is lost: with weights 3
// and 1 the first leads in three of four cases.
std::vector<std::shared_ptr<Ad>> WeightedShuffle(std::vector<std::shared_ptr<Ad>> list) {
  std::vector<std::shared_ptr<Ad>> out;
  while (!list.empty()) {
    std::shared_ptr<Ad> pick = GetRandomFromList(list);
    if (!pick) pick = list.back();  // rounding left the draw past the end
    out.push_back(pick);
    // The pick always comes from this list, so find succeeds; erasing end() would be undefined.
    list.erase(std::find(list.begin(), list.end(), pick));
  }
  return out;
}

std::optional<DateTime> ParseRulesDate(std::string_view text) {
  text = foundation::JsonTrimWhiteSpace(text);
  // The fixed length makes every index below valid, so `digits` needs no bounds check.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto digits = [&](size_t from, size_t count) -> std::optional<int> {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  // Checked against the real month, so 2023-02-29 is refused while 2024-02-29 passes.
  if (*day < 1 || *day > DateTime::DaysInMonth(*year, *month)) return std::nullopt;
  return DateTime(*year, *month, *day, 0, 0, 0, foundation::DateTimeKind::Local);
}

std::unique_ptr<CrossPromoAds> CrossPromoAds::Build(const std::string& text, const JsonValue& parsed,
                                                    DateTime creationDate, const CrossPromoConfig& config,
                                                    std::shared_ptr<CrossPromoStatistics> statistics,
                                                    const std::string& cleanAppId) {
  try {
    const JsonObject* root = parsed.Get<JsonObject>();
    if (!root) throw std::runtime_error("the answer is not an object");
    const std::optional<std::string> version = TextAt(root, "version", "");
    if (!version || version->empty()) return nullptr;
    const JsonObject* rules = ObjectAt(root, "rules");
    const std::optional<std::string> rulesVersion = TextAt(rules, "version", "rules");
    // The match is exact. Any other rules version gives null without a log line, and the caller
    // keeps what it has.
    if (!rulesVersion || *rulesVersion != RulesVer) return nullptr;

    std::unique_ptr<CrossPromoAds> ads(new CrossPromoAds());
    ads->statistics_ = std::move(statistics);
    ads->appId_ = cleanAppId;
    // The text is kept as received, because Serialize stores it and ProcessRules runs it through
    // this same method at the next start.
    ads->jsonRules_ = text;
    const int64_t lifetime = IntegerAt(rules, "lifetime", RulesDefaultLifeTime, "rules");
    // The LL matters: a hundred years are 3153600000 seconds, more than a 32-bit int can hold.
    if (lifetime < 0 || lifetime > 100LL * 365 * 24 * 3600) throw std::runtime_error("rules.lifetime is out of range");
    ads->rulesTag_ = TextAt(rules, "uuid", "rules").value_or("");
    ads->creationDate_ = creationDate;
    ads->expirationDate_ = creationDate.AddSeconds(static_cast<double>(lifetime));

    if (const JsonArray* games = ArrayAt(rules, "games", "rules.games")) {
      for (size_t i = 0; i < games->size(); ++i) {
        const JsonObject* item = (*games)[i].Get<JsonObject>();
        // An entry that is not an object is passed over here and among the campaigns, while in the
        // ad lists it refuses the whole text.
        if (!item) continue;
        const std::string path = ItemPath("rules.games", i);
        try {
          auto game = std::make_shared<AdGame>();
          game->Id = IdAt(item, "id", path);
          game->MaxViews = Int32At(item, "cap", 0, path);
          game->Name = TextAt(item, "name", path).value_or("");
          game->AppId = TextAt(item, "app_id", path).value_or("");
          game->DownloadUrl = TextAt(item, "download_url", path).value_or("");
          game->UrlScheme = TextAt(item, "url_scheme", path).value_or("");
          // Compared with the id as configured, whereas the ads below are compared with the
          // cleaned id.
          game->IsCurrentGame = game->AppId == config.AppId;
          ads->games_.push_back(std::move(game));
        } catch (const ItemSkipped& e) {
          CrossPromoLogger().LogWarning(std::string("Skipped a game: ") + e.what());
        }
      }
    }

    const JsonObject* adLists = ObjectAt(rules, "ads");
    for (int type = 0; type < AdTypeCount; ++type) {
      AdBucket& bucket = ads->adBuckets_[type];
      // Set for the general buckets only; the campaigns' buckets are left at their default.
      bucket.SkipInstalledGames = type == static_cast<int>(PromoAdType::Interstitial);
      const std::string listPath = std::string("rules.ads.") + BucketKey(type);
      const JsonArray* list = ArrayAt(adLists, BucketKey(type), listPath);
      if (!list) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = ItemPath(listPath, i);
        const JsonObject* item = (*list)[i].Get<JsonObject>();
        if (!item) throw std::runtime_error(path + " is not an object");
        try {
          auto ad = std::make_shared<Ad>();
          ad->Type = static_cast<PromoAdType>(type);
          ad->Id = IdAt(item, "id", path);
          ad->Weight = static_cast<float>(std::max<int64_t>(0, Int32At(item, "weight", 0, path)));
          ad->MaxViews = Int32At(item, "cap", 0, path);
          const uint32_t gameId = IdAt(item, "game", path);
          ad->AssetUrl = TextAt(item, "asset", path).value_or("");
          if (config.UseSmallAssets && Member(item, "asset_small")) {
            ad->AssetUrl = TextAt(item, "asset_small", path).value_or("");
          }
          // The file name depends on the URL alone, so ads with the same asset share one file, and
          // a creative fetched under earlier rules is found again without a download.
          ad->AssetFile = CrossPromoConstants::CacheDir() + "/" + CrossPromoConstants::CacheFileName(ad->AssetUrl);
          for (const auto& game : ads->games_) {
            // The first game with the id wins if the list repeats it. The games must be read
            // before the ads for this search to find them.
            if (game->Id == gameId) {
              ad->Game = game;
              break;
            }
          }
          const AdGame* game = ad->Game.get();
          // An ad that could not lead anywhere, or that promotes this very app, is left out
          // without a log line. Every ad in the buckets therefore has a game with an app id and a
          // download URL.
          if (!game || game->DownloadUrl.empty() || game->AppId.empty() || game->AppId == cleanAppId) continue;
          bucket.Ads.push_back(std::move(ad));
        } catch (const ItemSkipped& e) {
          CrossPromoLogger().LogWarning(std::string("Skipped an ad: ") + e.what());
        }
      }
    }

    if (const JsonArray* campaigns = ArrayAt(rules, "campaigns", "rules.campaigns")) {
      for (size_t i = 0; i < campaigns->size(); ++i) {
        const JsonObject* item = (*campaigns)[i].Get<JsonObject>();
        if (!item) continue;
        const std::string path = ItemPath("rules.campaigns", i);
        try {
          auto campaign = std::make_shared<AdCampaign>();
          campaign->Id = IdAt(item, "id", path);
          campaign->MaxViews = Int32At(item, "cap", 1, path);
          // A missing date becomes a text that ParseRulesDate refuses, so both dates are in effect
          // required. The error is a plain runtime_error and refuses the whole rules text, not
          // only this campaign.
          const std::string start = TextAt(item, "start", path).value_or("0000-00-00");
          const std::string end = TextAt(item, "end", path).value_or("0000-00-00");
          const auto startDate = ParseRulesDate(start);
          const auto endDate = ParseRulesDate(end);
          if (!startDate) throw std::runtime_error(path + ".start is not a date: " + start);
          if (!endDate) throw std::runtime_error(path + ".end is not a date: " + end);
          campaign->StartDate = *startDate;
          campaign->EndDate = *endDate;
          const JsonObject* lists = ObjectAt(item, "ads");
          for (int type = 0; type < AdTypeCount; ++type) {
            const std::string listPath = path + ".ads." + BucketKey(type);
            const JsonArray* ids = ArrayAt(lists, BucketKey(type), listPath);
            if (!ids) continue;
            // The list holds bare ids, but IdAt reads a member of an object. Wrapping each entry
            // gives it the same handling of numbers, numeric texts and ranges as any other id.
            JsonObject holder;
            for (size_t k = 0; k < ids->size(); ++k) {
              holder.insert_or_assign("id", (*ids)[k]);
              uint32_t id = 0;
              try {
                id = IdAt(&holder, "id", ItemPath(listPath, k));
              } catch (const ItemSkipped& e) {
                CrossPromoLogger().LogWarning(std::string("Skipped a campaign ad: ") + e.what());
                // Only this id is lost; without the inner handler the exception would cost the
                // whole campaign.
                continue;
              }
              // Searches only the bucket of the same kind, so an id may be reused between kinds.
              // An id whose ad was dropped above matches nothing and is passed over. The campaign
              // gets the same object, not a copy, and so sees its download state.
              for (const auto& ad : ads->adBuckets_[type].Ads) {
                if (ad->Id == id) {
                  campaign->Buckets[type].Ads.push_back(ad);
                  break;
                }
              }
            }
          }
          // A campaign is kept even if none of its ads matched; the getters then find nothing in
          // it and move on.
          ads->campaigns_.push_back(std::move(campaign));
        } catch (const ItemSkipped& e) {
          CrossPromoLogger().LogWarning(std::string("Skipped a campaign: ") + e.what());
        }
      }
    }
    return ads;
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("An error occurred: ") + e.what());
    return nullptr;
  }
}

std::unique_ptr<CrossPromoAds> CrossPromoAds::TryProcessRules(const std::string& text, const JsonValue& parsed,
                                                              const CrossPromoConfig& config,
                                                              std::shared_ptr<CrossPromoStatistics> statistics,
                                                              foundation::RoutineRunner* runner,
                                                              const std::string& cleanAppId) {
  auto ads = Build(text, parsed, DateTime::UtcNow(), config, std::move(statistics), cleanAppId);
  // Downloads start only for rules that parsed completely, so a refused answer never touches the
  // cache.
  if (ads) ads->StartDownloads(runner);
  return ads;
}

std::unique_ptr<CrossPromoAds> CrossPromoAds::ProcessRules(const persistence::SaveObject& storage,
                                                           const CrossPromoConfig& config,
                                                           std::shared_ptr<CrossPromoStatistics> statistics,
                                                           foundation::RoutineRunner* runner,
                                                           const std::string& cleanAppId) {
  std::string text;
  // The stored date replaces this, so the lifetime runs on from the first receipt and a restart
  // does not extend it: rules with a lifetime of 86400 seconds stored 20 hours ago have 4 left.
  // Rules already expired are still built and can be shown until new ones arrive.
  DateTime created = DateTime::UtcNow();
  try {
    text = storage.Get(JsonRulesKey, std::optional<std::string>()).value_or("");
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("The stored rules are not a text: ") + e.what());
    return nullptr;
  }
  created = storage.Get(CreationDateKey, created);
  JsonValue parsed;
  try {
    parsed = foundation::vrn::Json::Deserialize(text);
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("An error occurred: ") + e.what());
    return nullptr;
  }
  auto ads = Build(text, parsed, created, config, std::move(statistics), cleanAppId);
  if (ads) ads->StartDownloads(runner);
  return ads;
}

// The download routine works on `this`, so it must be stopped before the members go.
CrossPromoAds::~CrossPromoAds() { Release(); }

bool CrossPromoAds::IsValid() const { return DateTime::UtcNow() < expirationDate_; }

std::shared_ptr<CrossPromoAd> CrossPromoAds::GetInterstitial() {
  const int type = static_cast<int>(PromoAdType::Interstitial);
  for (const auto& campaign : campaigns_) {
    if (!campaign->IsActive(*statistics_)) continue;
    auto pick = GetRandomFromList(campaign->Buckets[type].Viewable(*statistics_));
    // TryCreate takes a null pick and returns null, so a campaign with nothing to show and a
    // creative that cannot be read both lead on to the next campaign. The first one that succeeds
    // wins, which makes the order in the rules text a priority.
    if (auto promotion = CrossPromoAd::TryCreate(pick, campaign, statistics_, appId_)) return promotion;
  }
  auto pick = GetRandomFromList(adBuckets_[type].Viewable(*statistics_));
  return CrossPromoAd::TryCreate(pick, nullptr, statistics_, appId_);
}

// Adds at most one ad for each game. Viewable ads are grouped by app id, games already in `list`
// are left out, one ad is drawn from each group and the picks are shuffled by weight. With ads A1,
// A2 and B1 and an empty list, the result is A1 or A2 together with B1, in either order. The picks
// are both appended to `list` and returned, so the caller can tell the new ones from the old.
std::vector<std::shared_ptr<Ad>> CrossPromoAds::ExtendList(const AdBucket& bucket,
                                                           std::vector<std::shared_ptr<Ad>>& list) {
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<Ad>>>> groups;
  for (const auto& ad : bucket.Viewable(*statistics_)) {
    const std::string& appId = ad->Game->AppId;
    const bool listed = std::any_of(list.begin(), list.end(), [&](const auto& a) { return a->Game->AppId == appId; });
    if (listed) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == appId; });
    if (group == groups.end()) {
      groups.emplace_back(appId, std::vector<std::shared_ptr<Ad>>{ad});
    } else {
      group->second.push_back(ad);
    }
  }
  std::vector<std::shared_ptr<Ad>> picks;
  for (const auto& [appId, ads] : groups) {
    if (auto pick = GetRandomFromList(ads)) picks.push_back(pick);
  }
  // The draw within a group decides which ad stands for a game; this second one decides the order
  // between games.
  picks = WeightedShuffle(std::move(picks));
  list.insert(list.end(), picks.begin(), picks.end());
  return picks;
}

// `list` is carried through all the campaigns and the general bucket, so a game promoted by an
// earlier campaign does not come up again. Each promotion gets the campaign it came from, and its
// views count towards that campaign's cap.
std::vector<std::shared_ptr<CrossPromoAd>> CrossPromoAds::GetList(PromoAdType type) {
  std::vector<std::shared_ptr<Ad>> list;
  std::vector<std::shared_ptr<CrossPromoAd>> result;
  const int index = static_cast<int>(type);
  for (const auto& campaign : campaigns_) {
    if (!campaign->IsActive(*statistics_)) continue;
    for (const auto& ad : ExtendList(campaign->Buckets[index], list)) {
      if (auto promotion = CrossPromoAd::TryCreate(ad, campaign, statistics_, appId_)) result.push_back(promotion);
    }
  }
  for (const auto& ad : ExtendList(adBuckets_[index], list)) {
    if (auto promotion = CrossPromoAd::TryCreate(ad, nullptr, statistics_, appId_)) result.push_back(promotion);
  }
  return result;
}

void CrossPromoAds::GenerateReport(ReportGenerator& report) const { report.AddValue("rules_uuid", rulesTag_); }

persistence::SaveObject CrossPromoAds::Serialize() const {
  persistence::SaveObject storage;
  storage.Set(JsonRulesKey, jsonRules_);
  storage.Set(CreationDateKey, creationDate_);
  return storage;
}

// The runner is borrowed, not owned. Clearing the pointer and the flag makes later calls harmless,
// including the one from the destructor.
void CrossPromoAds::Release() {
  if (released_) return;
  released_ = true;
  if (runner_) runner_->StopRoutine(downloadRoutine_);
  runner_ = nullptr;
}

// Deletes creatives that no ad in the general buckets uses, and every partial file, as leftovers
// of a cut write. Names with other endings are left alone, which spares the save file in the same
// folder. A file that cannot be deleted is logged and the rest still go.
void CrossPromoAds::CleanCache() const {
  host::FileSystem& files = host::FileSystem::Current();
  const std::string folder = CrossPromoConstants::CacheDir();
  std::vector<std::string> names;
  try {
    if (!files.DirectoryExists(folder)) return;
    names = files.List(folder);
  } catch (const std::exception& e) {
    CrossPromoLogger().LogWarning(std::string("Could not list the creative cache: ") + e.what());
    return;
  }
  for (const std::string& entry : names) {
    const std::string name = FileNameOf(entry);
    const bool creative = EndsWith(name, ".png") || EndsWith(name, ".jpg");
    const bool partial = EndsWith(name, CrossPromoConstants::PartialSuffix);
    if (!creative && !partial) continue;
    bool used = false;
    if (creative) {
      for (const AdBucket& bucket : adBuckets_) {
        used = used || std::any_of(bucket.Ads.begin(), bucket.Ads.end(), [&](const auto& ad) { return ad->UsesFile(name); });
      }
    }
    if (used) continue;
    try {
      files.Delete(folder + "/" + name);
    } catch (const std::exception& e) {
      CrossPromoLogger().LogWarning("Could not delete " + name + ": " + e.what());
    }
  }
}

// Takes one ad of each kind in turn, so that every kind has something to show early. Lists a1 a2
// a3, b1 and c1 c2 give a1 b1 c1 a2 c2 a3. Ads that could not be shown anyway, for the current
// game or an installed one in a bucket that skips those, are not fetched.
std::vector<std::shared_ptr<Ad>> CrossPromoAds::DownloadOrder() const {
  std::vector<std::vector<std::shared_ptr<Ad>>> lists;
  size_t longest = 0;
  for (const AdBucket& bucket : adBuckets_) {
    std::vector<std::shared_ptr<Ad>> list;
    for (const auto& ad : bucket.Ads) {
      if (ad->Downloaded() || !ad->Game || ad->Game->IsCurrentGame) continue;
      if (bucket.SkipInstalledGames && ad->Game->IsInstalled()) continue;
      list.push_back(ad);
    }
    // Shuffled with the package's own source: a uniform permutation.
    for (size_t i = list.size(); i > 1; --i) {
      // Value can return exactly 1, which for i = 4 gives index 4; the clamp brings it back to 3,
      // the last slot still open.
      const size_t j = std::min(i - 1, static_cast<size_t>(CrossPromoRandom::Value() * static_cast<double>(i)));
      std::swap(list[i - 1], list[j]);
    }
    longest = std::max(longest, list.size());
    lists.push_back(std::move(list));
  }
  std::vector<std::shared_ptr<Ad>> order;
  for (size_t i = 0; i < longest; ++i) {
    for (const auto& list : lists) {
      if (i < list.size()) order.push_back(list[i]);
    }
  }
  return order;
}

void CrossPromoAds::StartDownloads(foundation::RoutineRunner* runner) {
  // Without a runner nothing is fetched, and only creatives already on disk can be shown.
  if (!runner) return;
  runner_ = runner;
  downloadRoutine_ = DownloadRoutine();
  runner_->StartRoutine(downloadRoutine_);
}

host::Routine CrossPromoAds::DownloadRoutine() {
  // Runs before the first download, so the partial files it removes are not ones this routine is
  // writing.
  CleanCache();
  // The list is a temporary, but the range loop keeps it alive in the coroutine's frame across
  // each suspension.
  for (const auto& ad : DownloadOrder()) co_yield DownloadAd(ad);
}

// The ad is taken by value so that the frame owns a reference while it is suspended.
host::Routine CrossPromoAds::DownloadAd(std::shared_ptr<Ad> ad) {
  // Checked again although DownloadOrder already filtered, because an earlier ad with the same URL
  // may have stored the shared file in the meantime.
  if (ad->Downloaded() || ad->DownloadFailed || ad->Downloading) co_return;
  ad->Downloading = true;
  auto request = host::HttpRequest::Get(ad->AssetUrl);
  request->Send();
  auto guard = std::make_shared<StallGuard>(request);
  co_yield std::static_pointer_cast<host::WaitObject>(guard);
  bool ok = false;
  // Asked before the result, so that a request the guard aborted is logged as stalled and not with
  // the request's own error.
  if (guard->Stalled()) {
    CrossPromoLogger().LogWarning("The creative " + ad->AssetUrl + " made no progress for 30 s.");
  } else if (request->Result() != host::HttpResult::Success) {
    CrossPromoLogger().LogWarning(request->Error());
  } else {
    const std::string& body = request->Text();
    // The body travels in a std::string but is treated as raw bytes, and its size is passed along,
    // so zero bytes in an image do not cut it short.
    ok = ad->StoreCreative(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  }
  request->Dispose();
  ad->Downloading = false;
  // A failed ad is not tried again while these rules are held. New rules build new Ad objects,
  // which start without the mark.
  if (!ok) ad->DownloadFailed = true;
}

}  // namespace fernwake::ads
