// The package's component against the fake transport: the first request and its report, rules
// answers, reports accepted or not (counts added while one is in flight stay), the save file across
// restarts, a damaged save file and a build without a service address.

#include "ads/crosspromo/cross_promo_behaviour.h"
#include "cross_promo_fixture.h"
#include "host/net/fake_transport.h"

namespace fernwake::ads::testing {
namespace {

using R = host::FakeTransport::Reply;
constexpr const char* kApi = "https://promo.fern.test/crosspromo";

// Splits a form body into its fields. Pairs are cut at & and at the first = before decoding, so an
// encoded separator stays in its value: a=1%26b&c=x+y gives a as 1&b and c as x y. A part without
// = is dropped, and a repeated name keeps its last value.
std::map<std::string, std::string> Form(const std::string& body) {
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // Two characters must follow the percent sign; nearer the end it is copied as it stands.
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i] == '+' ? ' ' : s[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // The last part sets start to the size plus one, which ends the loop. An empty body passes once
  // and yields no field.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string::npos) fields[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

class CrossPromoBehaviourTest : public CrossPromoTest {
 protected:
  std::unique_ptr<CrossPromoBehaviour> Start(std::string adId = "", std::string api = kApi) {
    CrossPromoIdentity identity;
    identity.deviceId = "device-1";
    // Without an advertising id the function stays unset and the first request waits five seconds.
    // With one, the answer comes within the call, so a few frames are enough.
    if (!adId.empty()) identity.requestAdvertisingId = [adId](auto answer) { answer(adId); };
    return CrossPromoBehaviour::Create(config, std::move(api), std::move(identity));
  }
  std::vector<std::map<std::string, std::string>> Posts() const {
    std::vector<std::map<std::string, std::string>> out;
    // Covers what was sent since the host started, restarts of the component included, so a test
    // compares with an earlier count.
    for (const auto& spec : fx.http->Requests()) {
      if (spec.method == "POST" && spec.url == kApi) out.push_back(Form(spec.body));
    }
    return out;
  }
  // Rules that live two hours, so that they are still valid when the hourly report is due.
  std::string RulesAnswer(const std::string& status = "OK") {
    RulesText r;
    r.interstitials = {AdItem(10, 1)};
    std::string text = r.Text();
    // The lengths 15 and 14 are those of the texts searched for. If the wording in RulesText::Text
    // changes, find returns npos and replace throws.
    text.replace(text.find(R"("lifetime": 600)"), 15, R"("lifetime": 7200)");
    text.replace(text.find(R"("status": "OK")"), 14, R"("status": ")" + status + "\"");
    return text;
  }
};

TEST_F(CrossPromoBehaviourTest, WithoutAnAdvertisingIdTheFirstRequestGoesOutAfterFiveSeconds) {
  fx.http->On("POST", kApi, R::Stall());
  auto behaviour = Start();
  // 4.5 and then 5.5 seconds lie on either side of the wait.
  fx.Run(4.5);
  EXPECT_TRUE(Posts().empty());
  fx.Run(1);
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].at("command"), "getrules");
  EXPECT_EQ(posts[0].at("version"), "0.1");
  EXPECT_EQ(posts[0].at("data"),
            R"({"app_id": "test.fern.park","platform": "googleplay","attr_device_id": "device-1","attr_ad_id": ""})");
  EXPECT_EQ(fx.http->Requests().back().timeoutSeconds, 60);
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, RulesAreKeptAcrossARestartAndAReportGoesOutOnlyAfterTheCooldown) {
  fx.http->On("POST", kApi, R::Answer(200, RulesAnswer()));
  auto behaviour = Start("ad-7");
  fx.Step(3);
  ASSERT_NE(behaviour->Ads(), nullptr);
  EXPECT_EQ(behaviour->Ads()->RulesTag(), "u-1");
  behaviour->Statistics().AddAdView(10, PromoAdType::Interstitial, 1u, std::nullopt);
  behaviour->Release();
  behaviour.reset();
  fx.Step(1);

  behaviour = Start("ad-7");
  // Checked before a frame has run, so the rules come from the save file and not from a new
  // answer.
  ASSERT_NE(behaviour->Ads(), nullptr);
  EXPECT_EQ(behaviour->Statistics().GetAdViewsToday(10), 1u);
  const size_t before = Posts().size();
  fx.Step(3);
  EXPECT_EQ(Posts().size(), before);  // valid rules, and the last report is not an hour old
  // One second past the hour makes the report due, while rules that live 7200 seconds are still
  // valid, so a report goes out and not a request for rules.
  SetDay(foundation::DateTime::UtcNow().AddSeconds(3601));
  behaviour->CommunicateWithServer();
  fx.Step(3);
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), before + 1);
  EXPECT_EQ(posts.back().at("command"), "report");
  const std::string& data = posts.back().at("data");
  // The value of the interval is left out by checking the text in two pieces around it.
  EXPECT_NE(data.find(R"("lib_ver": "2.3.9","interval": ")"), std::string::npos) << data;
  EXPECT_NE(data.find(R"("rules_uuid": "u-1","ads": [{"id": "10","views": "1"}],"sum": "1"})"), std::string::npos)
      << data;
  EXPECT_FALSE(behaviour->Statistics().AnythingToReport());
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, AReportNotAcceptedKeepsItsCountsAndCountsAddedInFlightStay) {
  // The rules inside are valid and are taken over. Just the status differs, so it decides whether
  // a report counts as accepted.
  fx.http->On("POST", kApi, R::Answer(200, RulesAnswer("RETRY")));
  auto behaviour = Start("ad-7");
  fx.Step(3);
  ASSERT_NE(behaviour->Ads(), nullptr);
  CrossPromoStatistics& counts = behaviour->Statistics();
  counts.AddAdView(10, PromoAdType::Interstitial, 1u, std::nullopt);
  SetDay(foundation::DateTime::UtcNow().AddSeconds(3601));
  behaviour->TrySendReport();
  fx.Step(3);
  EXPECT_TRUE(counts.AnythingToReport());  // no "status" "OK": the same counts go again

  // The delay keeps the report unanswered through the two steps below and runs out within the
  // twelve after them.
  fx.http->On("POST", kApi, R::Answer(200, RulesAnswer()).After(10));
  behaviour->TrySendReport();
  fx.Step(2);
  counts.AddAdView(10, PromoAdType::Interstitial, 1u, std::nullopt);  // while the report is under way
  fx.Step(12);
  EXPECT_FALSE(behaviour->WaitingForCallback());
  ReportGenerator report;
  counts.GenerateReport(report, true);
  // Of the two views counted, one was in the accepted report and is gone; the one added in flight
  // remains.
  EXPECT_EQ(report.GenerateReport(), R"({"ads": [{"id": "10","views": "1"}],"sum": "1"})");
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, AnAnswerWithoutValidRulesKeepsTheHeldOnes) {
  fx.http->On("POST", kApi, R::Answer(200, RulesAnswer()));
  auto behaviour = Start("ad-7");
  fx.Step(3);
  // Held as a pointer, so the checks show that the very same object stays, not merely equal rules.
  CrossPromoAds* held = behaviour->Ads();
  ASSERT_NE(held, nullptr);
  // Text that is no JSON, rules of a version that is not supported, and an empty answer.
  for (const std::string answer : {"not json", R"({"version": "1", "rules": {"version": "9"}})", ""}) {
    behaviour->ProcessResponse(true, answer, false);
    EXPECT_EQ(behaviour->Ads(), held) << answer;
  }
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, ADamagedSaveFileStartsEmpty) {
  host::FileSystem& files = host::FileSystem::Current();
  files.CreateDirectories(CrossPromoConstants::CacheDir());
  {
    auto file = files.OpenWrite(CrossPromoConstants::SaveFilePath());
    const std::string junk = "this is no save file";
    file->Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()));
    file->Close();
  }
  // With no answer coming, rules from the server cannot hide what the damaged file yields.
  fx.http->On("POST", kApi, R::Stall());
  auto behaviour = Start("ad-7");
  EXPECT_EQ(behaviour->Ads(), nullptr);
  EXPECT_FALSE(behaviour->Statistics().AnythingToReport());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[CrossPromoSDK] The save file"));
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, WithoutAServiceAddressRequestsFailAtOnceLoggedOnce) {
  auto behaviour = Start("ad-7", "");
  fx.Step(2);
  // Repeated, so that the log line would show up more than once if each failure wrote it.
  for (int i = 0; i < 3; ++i) behaviour->GetRules();
  EXPECT_FALSE(behaviour->WaitingForCallback());
  EXPECT_EQ(behaviour->Ads(), nullptr);
  EXPECT_TRUE(fx.http->Requests().empty());
  const auto texts = fx.logs.Texts(host::LogLevel::Log);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.find("No cross-promotion service address") != std::string::npos; }),
            1);
  behaviour->Release();
}

TEST_F(CrossPromoBehaviourTest, TheApiAnswersNothingWithoutRulesAndOnlyWhatIsEnabled) {
  EXPECT_EQ(CrossPromoAPI::Create(CrossPromoConfig{}, kApi, {}), nullptr);
  fx.http->On("POST", kApi, R::Answer(200, RulesAnswer()).After(30));
  config.EnableBanners = false;
  // There is no function for the advertising id, so the first request goes out after five seconds
  // and its answer is in by the seventh.
  auto api = CrossPromoAPI::Create(config, kApi, {"device-1", nullptr});
  ASSERT_NE(api, nullptr);
  // No value means not available, an empty list means enabled with nothing to offer. Icons go from
  // the first to the second once the rules arrive, since those list just an interstitial. Banners
  // are switched off and have no value even then.
  EXPECT_FALSE(api->GetIcons().has_value());
  fx.Run(7);
  EXPECT_FALSE(api->GetBanners().has_value());
  ASSERT_TRUE(api->GetIcons().has_value());
  EXPECT_TRUE(api->GetIcons()->empty());
  api->Release();
  // A call after Release is answered with null.
  EXPECT_EQ(api->GetInterstitial(), nullptr);
}

}  // namespace
}  // namespace fernwake::ads::testing
