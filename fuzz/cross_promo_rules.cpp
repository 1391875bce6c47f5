// Feeds arbitrary texts (split at byte 0x01) to the cross-promotion rules builder as service
// answers, counts a view and a click of every held ad, and writes the report. After every step
// the held rules are the last valid ones, every creative's cache name is a hash name, and the
// report reads back as a JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ads/crosspromo/cross_promo_rules.h"
#include "foundation/text/json_vrn.h"
#include "fuzz_text.h"

namespace ads = fernwake::ads;
namespace foundation = fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = FuzzInputText(data, size);
  ads::CrossPromoConfig config{"org.fernwake.park", true, true, true, (size % 2) == 1};
  auto statistics = std::make_shared<ads::CrossPromoStatistics>(fernwake::persistence::SaveObject());
  std::unique_ptr<ads::CrossPromoAds> held;
  std::string heldText;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\x01', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string text(input.substr(start, end - start));
    start = end + 1;

    foundation::JsonValue parsed;
    try {
      parsed = foundation::vrn::Json::Deserialize(text);
    } catch (const foundation::JsonParseError&) {
    }
    if (auto rules = ads::CrossPromoAds::TryProcessRules(text, parsed, config, statistics, nullptr, "org.fernwake.park")) {
      held = std::move(rules);
      heldText = text;
    }
    if (held) {
      const auto stored = held->Serialize().Get(ads::CrossPromoAds::JsonRulesKey, std::optional<std::string>());
      if (stored.value_or("") != heldText) std::abort();
      for (int t = 0; t < ads::AdTypeCount; ++t) {
        for (const auto& ad : held->Bucket(static_cast<ads::PromoAdType>(t)).Ads) {
          const std::string& file = ad->AssetFile;
          if (!ads::CrossPromoConstants::IsCacheFileName(file.substr(file.find_last_of('/') + 1))) std::abort();
          statistics->AddAdView(ad->Id, ad->Type, ad->Game ? std::optional<uint32_t>(ad->Game->Id) : std::nullopt,
                                std::nullopt);
          statistics->AddAdClick(ad->Id, ad->Type, std::nullopt);
        }
      }
    }
    ads::ReportGenerator report;
    report.AddValue("app_id", config.AppId);
    if (held) held->GenerateReport(report);
    statistics->GenerateReport(report, true);
    try {
      if (!foundation::vrn::Json::Deserialize(report.GenerateReport()).Get<foundation::JsonObject>()) std::abort();
    } catch (const foundation::JsonParseError&) {
      std::abort();
    }
  }
  return 0;
}
