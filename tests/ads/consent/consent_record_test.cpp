/*
 * Pins down the JSON text a consent record turns into, when two id sets are equal, and how
 * ConsentAPI sends, retries and stores its record. The first tests call the conversion functions
 * directly. The fixture tests run ConsentAPI over a temporary folder and a scripted HTTP reply,
 * step frames until the reply has arrived, and read the posted form back through FormField.
 * Settings() is shared state that the fixture fills before a test and clears afterwards. A second
 * ConsentAPI built over the same folder plays the part of a restarted game, because the record and
 * its pending flag are reloaded from the save file.
 */
#include "ads/consent/consent_api.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/values/date_time.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_file.h"
#include "support/temp_folder.h"

namespace fernwake::ads::BrevantConsent {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using host::FakeTransport;

constexpr const char* kUrl = "http://consent.test/";

// The kind is fixed to UTC because the expected TimeAnswered values count seconds from 1970-01-01
// UTC; Utc(1970, 1, 1, 0, 0, 1) must come out as 1.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

TEST(ConsentJson, RecordsBecomeTheServiceText) {
  struct Case {
    const char* name;
    ConsentData data;
    const char* json;
  };
  auto record = [](ConsentStatus status, DateTime time, ConsentIds ids) {
    ConsentData d;
    d.Status = status;
    d.Timestamp = time;
    d.Ids = std::move(ids);
    return d;
  };
  // The setters run in a different order from the expected text: SaveId is set first but written
  // last. The key order therefore belongs to the serializer. Two names also change on the way: the
  // friend code is written as FriendCode and the Game Center id as AppleGameCenter.
  const ConsentIds all = ConsentIds::Builder("inst")
                             .SetSaveId("save")
                             .SetAdvertisingId("ad")
                             .SetVendorId("vend")
                             .SetTavrinApiFriendCode("key")
                             .SetFacebookId("fb")
                             .SetGooglePlayId("gp")
                             .SetGameCenterId("gc")
                             .Build();
  // The first time is 20818 days and 12 hours after 1970: 20818 * 86400 + 43200 = 1798718400.
  // Times outside an unsigned 32-bit count are clamped to 0 or 4294967295. InstallId keeps null
  // and empty apart, while the members of Ids are dropped in both cases. Unknown is written as
  // ConsentGiven false, just like Denied.
  const Case cases[] = {
      {"every id, in the service's order", record(ConsentStatus::Given, Utc(2026, 12, 31, 12, 0, 0), all),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"inst","Ids":{"AdvertisingId":"ad",)"
       R"("VendorId":"vend","FacebookId":"fb","GooglePlayId":"gp","AppleGameCenter":"gc","FriendCode":"key",)"
       R"("SaveId":"save"},"ConsentGiven":true,"TimeAnswered":1798718400})"},
      {"empty and missing ids are left out",
       record(ConsentStatus::Denied, Utc(1970, 1, 1),
              ConsentIds::Builder("inst").SetAdvertisingId("").SetVendorId("v").Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"inst","Ids":{"VendorId":"v"},)"
       R"("ConsentGiven":false,"TimeAnswered":0})"},
      {"a missing install id is null", record(ConsentStatus::Given, Utc(1970, 1, 1, 0, 0, 1), ConsentIds::Builder(std::nullopt).Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":null,"Ids":{},"ConsentGiven":true,"TimeAnswered":1})"},
      {"an empty install id stays", record(ConsentStatus::Unknown, Utc(1970, 1, 1), ConsentIds::Builder("").Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"","Ids":{},"ConsentGiven":false,"TimeAnswered":0})"},
      {"quotes and backslashes are escaped",
       record(ConsentStatus::Given, Utc(1970, 1, 1), ConsentIds::Builder("a\"b").SetSaveId("c\\d").Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"a\"b","Ids":{"SaveId":"c\\d"},)"
       R"("ConsentGiven":true,"TimeAnswered":0})"},
      {"a time before 1970 is 0", record(ConsentStatus::Given, DateTime::MinValue(), ConsentIds::Builder("i").Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"i","Ids":{},"ConsentGiven":true,"TimeAnswered":0})"},
      {"a time after 2106 is the largest count", record(ConsentStatus::Given, Utc(2200, 1, 1), ConsentIds::Builder("i").Build()),
       R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"i","Ids":{},"ConsentGiven":true,)"
       R"("TimeAnswered":4294967295})"},
  };
  // The whole text is compared, so a changed key order or an added space fails as surely as a
  // wrong value.
  for (const Case& c : cases) EXPECT_EQ(ConsentJson("FERN", c.data), c.json) << c.name;
}

TEST(ConsentJson, FractionsOfASecondAreDropped) {
  // A tick is 100 ns, so 9,999,999 ticks stop one short of a full second. The time is 41.9999999
  // s, which must read as 41; rounding would give 42.
  const DateTime time(Utc(1970, 1, 1, 0, 0, 41).Ticks() + 9'999'999, DateTimeKind::Utc);
  EXPECT_EQ(SecondsSinceEpoch(time), 41u);
}

TEST(ConsentIds, EqualWhenAllEightIdsAreEqual) {
  const ConsentIds a = ConsentIds::Builder("i").SetVendorId("v").Build();
  EXPECT_TRUE(a == ConsentIds::Builder("i").SetVendorId("v").Build());
  // Equal id sets must share a hash code. Nothing is asked of the hashes of unequal sets, since
  // they may collide.
  EXPECT_EQ(a.GetHashCode(), ConsentIds::Builder("i").SetVendorId("v").Build().GetHashCode());
  // A missing id equals only another missing one, not an empty one.
  EXPECT_FALSE(a == ConsentIds::Builder("i").SetVendorId("v").SetGameCenterId("").Build());
  // Ids are compared case-sensitively, so "i" and "I" are different installs.
  EXPECT_FALSE(a == ConsentIds::Builder("I").SetVendorId("v").Build());
}

// The percent-decoded value of a form field.
std::string FormField(const std::string& body, const std::string& name) {
  size_t at = 0;
  // For "a=1&b=2" the pairs start at 0 and 4, and the next start, 8, lies past the size of 7 and
  // ends the loop. When no '&' is left, the end of the body closes the last pair.
  while (at <= body.size()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(at, end - at);
    const size_t eq = pair.find('=');
    if (pair.substr(0, eq) == name) {
      std::string out;
      for (size_t i = eq + 1; i < pair.size(); ++i) {
        // An escape needs two more characters inside the pair, otherwise the '%' is copied as it
        // is. "%7B" becomes '{': two digits are skipped here and the loop's own step passes the
        // third character.
        if (pair[i] == '%' && i + 2 < pair.size()) {
          out.push_back(static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16)));
          i += 2;
        } else {
          // Form encoding writes a space as '+'. A real plus arrives as %2B and is decoded by the
          // branch above.
          out.push_back(pair[i] == '+' ? ' ' : pair[i]);
        }
      }
      return out;
    }
    at = end + 1;
  }
  // A marker instead of an empty string lets a failing comparison tell an absent field from an
  // empty one.
  return "<missing>";
}

// A consent package over a fresh data folder, with the service behind the fake transport.
class ConsentApiTest : public ::testing::Test {
 protected:
  ConsentApiTest() {
    // This has to happen before a test builds its ConsentAPI, which loads its record from the data
    // folder on construction.
    Settings() = ConsentSettings{folder.Path(), kUrl};
    Answer(FakeTransport::Reply::Answer(200, "ignored"));
  }
  // The destructor body runs before the members are destroyed, so the settings stop naming the
  // folder before TempFolder goes away.
  ~ConsentApiTest() override { Settings() = ConsentSettings{}; }

  // A later call replaces the reply for the same address; tests use this to turn a failing service
  // into a working one.
  void Answer(FakeTransport::Reply reply) { fx.http->On("POST", kUrl, std::move(reply)); }
  // Counts the posts of the whole test, whichever ConsentAPI sent them.
  size_t Posts() const { return fx.http->Requests().size(); }
  // Needs at least one recorded request, so callers assert the number of posts first.
  std::string LastData() const { return FormField(fx.http->Requests().back().body, "data"); }
  // The timestamp is the same on every call, so two calls differ only in the consent or the ids.
  void Set(ConsentAPI& api, bool consent, const ConsentIds::Builder& ids = ConsentIds::Builder("inst")) {
    api.SetConsentStatus(consent, Utc(2026, 6, 1), ids);
  }

  host::HeadlessHost fx{1.0f};
  fernwake::testing::TempFolder folder;
};

TEST_F(ConsentApiTest, AChangedRecordIsSentOnceAndTheSameOneNotAgain) {
  ConsentAPI api("FERN");
  int changes = 0;
  api.ConsentChangedEvent().Subscribe([&] { ++changes; });
  Set(api, true);
  // The post is recorded before a frame has passed: the request leaves inside SetConsentStatus,
  // and only its reply needs frames.
  ASSERT_EQ(Posts(), 1u);
  const auto& post = fx.http->Requests().back();
  EXPECT_EQ(post.url, kUrl);
  EXPECT_EQ(FormField(post.body, "command"), "getrules");
  // 2026-06-01 is 20605 days after 1970, and 20605 * 86400 = 1780272000.
  EXPECT_EQ(LastData(), R"({"GameShortcode":"FERN","SdkVersion":"2.0.0","InstallId":"inst","Ids":{},)"
                        R"("ConsentGiven":true,"TimeAnswered":1780272000})");
  fx.Step(2);
  EXPECT_FALSE(api.ShouldSendDataToServer());

  Set(api, true);
  fx.Step(2);
  EXPECT_EQ(Posts(), 1u) << "nothing changed since the last successful send";
  EXPECT_EQ(changes, 2) << "the event follows every call";

  Set(api, true, ConsentIds::Builder("inst").SetAdvertisingId("new-ad"));
  fx.Step(2);
  ASSERT_EQ(Posts(), 2u) << "a new advertising id alone is a change";
  EXPECT_NE(LastData().find(R"("Ids":{"AdvertisingId":"new-ad"})"), std::string::npos);
}

TEST_F(ConsentApiTest, CallsDuringASendLeadToExactlyOneMoreSend) {
  // The delayed reply keeps the first send open while the next three calls arrive.
  Answer(FakeTransport::Reply::Answer(200).After(3));
  ConsentAPI api("FERN");
  Set(api, true);
  ASSERT_TRUE(api.IsWaitingForServerCallback());
  Set(api, false);
  Set(api, true, ConsentIds::Builder("other"));
  Set(api, true, ConsentIds::Builder("other"));
  EXPECT_EQ(Posts(), 1u) << "one send at a time";
  // The first reply arrives and the waiting change goes out. The denied record in between is never
  // posted, because only the newest record is kept for the next send.
  fx.Step(5);
  ASSERT_EQ(Posts(), 2u);
  EXPECT_NE(LastData().find(R"("InstallId":"other")"), std::string::npos) << "the latest record goes";
  fx.Step(10);
  EXPECT_EQ(Posts(), 2u);
  EXPECT_FALSE(api.ShouldSendDataToServer());
}

TEST_F(ConsentApiTest, AFailedSendIsLoggedAndSentAgainAtTheNextCall) {
  struct Case {
    const char* name;
    FakeTransport::Reply reply;
  } cases[] = {
      {"server error", FakeTransport::Reply::Answer(500)},
      {"no connection", FakeTransport::Reply::Fail(host::HttpFailure::CannotResolve)},
  };
  for (auto& c : cases) {
    // Without this the second case would load the record that the first case has just sent
    // successfully. Its first call would then see no change and post nothing.
    std::filesystem::remove(ConsentAPI::SaveFilePath());
    // Requests add up over both cases, so each one counts from here: one failed post and one
    // repeated post make two.
    const size_t before = Posts();
    Answer(c.reply);
    ConsentAPI api("FERN");
    Set(api, true);
    fx.Step(2);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[Consent] Failed to send consent data to the server."))
        << c.name;
    EXPECT_TRUE(api.ShouldSendDataToServer()) << c.name;
    Answer(FakeTransport::Reply::Answer(200));
    // The record is the same as before, so the pending flag alone causes this post; after a
    // successful send an identical call posts nothing.
    Set(api, true);
    fx.Step(2);
    EXPECT_EQ(Posts(), before + 2) << c.name << ": the unchanged record is sent again";
    EXPECT_FALSE(api.ShouldSendDataToServer()) << c.name;
  }
}

TEST_F(ConsentApiTest, ThePendingSendSurvivesARestart) {
  Answer(FakeTransport::Reply::Answer(503));
  {
    // The scope ends this instance while its send is still pending, as quitting the game would.
    ConsentAPI api("FERN");
    Set(api, true, ConsentIds::Builder("inst").SetSaveId("s"));
    fx.Step(2);
  }
  Answer(FakeTransport::Reply::Answer(200));
  ConsentAPI again("FERN");
  EXPECT_EQ(again.Data().Status, ConsentStatus::Given);
  EXPECT_EQ(again.Data().Timestamp, Utc(2026, 6, 1));
  EXPECT_TRUE(again.Data().Ids == ConsentIds::Builder("inst").SetSaveId("s").Build());
  EXPECT_TRUE(again.ShouldSendDataToServer());
  // Sends the restored record without a new SetConsentStatus call; the flag read from the file is
  // enough.
  again.TrySendToServer();
  fx.Step(2);
  EXPECT_EQ(Posts(), 2u);
  EXPECT_FALSE(again.ShouldSendDataToServer());

  // Only the file links this instance to the previous one, so the cleared flag must have been
  // saved after the successful send as well.
  ConsentAPI third("FERN");
  Set(third, true, ConsentIds::Builder("inst").SetSaveId("s"));
  fx.Step(2);
  EXPECT_EQ(Posts(), 2u) << "a later start with nothing changed sends nothing";
}

TEST_F(ConsentApiTest, WithoutAServiceTheRecordStaysToBeSent) {
  // With no address, setting the consent must not open a send, or the api would wait for a reply
  // that cannot come. The flag stays set and is saved for later.
  Settings().BaseUrl.clear();
  {
    ConsentAPI api("FERN");
    Set(api, true);
    EXPECT_EQ(Posts(), 0u);
    EXPECT_FALSE(api.IsWaitingForServerCallback());
    EXPECT_TRUE(api.ShouldSendDataToServer());
  }
  Settings().BaseUrl = kUrl;
  ConsentAPI later("FERN");
  later.TrySendToServer();
  EXPECT_EQ(Posts(), 1u);
}

TEST_F(ConsentApiTest, AnUnreadableFileStartsAnEmptyRecordThatCountsAsChanged) {
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // ConsentAPI opens the file.
  std::ofstream(ConsentAPI::SaveFilePath(), std::ios::binary) << "not a save file at all";
  ConsentAPI api("FERN");
  EXPECT_EQ(api.Data().Status, ConsentStatus::Unknown);
  EXPECT_EQ(api.Data().Timestamp, DateTime::MinValue());
  // Unknown to Denied counts as a change although both are written as ConsentGiven false, so one
  // post is due.
  Set(api, false);
  EXPECT_EQ(Posts(), 1u);
}

TEST_F(ConsentApiTest, BadOrUnknownStoredValuesReadAsDefaultsAndUnknownKeysStay) {
  {
    // Three kinds of damage are stored: a status number that maps to no known state, values of the
    // wrong type, and keys the record does not know.
    persistence::SaveObject root;
    persistence::SaveObject data;
    data.Set("Status", int32_t{7});
    data.Set("Timestamp", std::string("yesterday"));
    persistence::SaveObject ids;
    ids.Set("InstallId", int32_t{5});
    ids.Set("VendorId", std::string("v"));
    ids.Set("FutureId", std::string("kept"));
    data.Set("Ids", ids);
    root.Set("ConsentData", data);
    root.Set("ShouldSendDataToServer", std::string("yes"));
    root.Set("Extra", int32_t{3});
    std::shared_ptr<persistence::SaveFile> file;
    ASSERT_EQ(persistence::SaveFile::TrySave(ConsentAPI::SaveFilePath(), root, file), persistence::SaveError::None);
  }
  {
    ConsentAPI api("FERN");
    EXPECT_EQ(api.Data().Status, ConsentStatus::Unknown);
    EXPECT_EQ(api.Data().Timestamp, DateTime::MinValue());
    EXPECT_EQ(api.Data().Ids.InstallId, std::nullopt) << "a wrong kind reads as none";
    EXPECT_EQ(api.Data().Ids.VendorId, "v");
    EXPECT_FALSE(api.ShouldSendDataToServer());
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[Consent]"));
    // Saving writes the new ids over the loaded tree, which is what the checks below look at.
    Set(api, true, ConsentIds::Builder("inst"));
  }
  std::shared_ptr<persistence::SaveFile> file;
  ASSERT_EQ(persistence::SaveFile::TryLoad(ConsentAPI::SaveFilePath(), file), persistence::SaveError::None);
  const persistence::SaveObject& root = *file->Root();
  EXPECT_EQ(root.Get("Extra", int32_t{0}), 3);
  const persistence::SaveObject ids = root.GetStorageDict("ConsentData").GetStorageDict("Ids");
  EXPECT_EQ(ids.Get("FutureId", std::optional<std::string>()), "kept");
  EXPECT_EQ(ids.Get("InstallId", std::optional<std::string>()), "inst");
  // The stored "v" was read correctly, but the new ids have no vendor id. Known keys follow the
  // record; only unknown ones are carried over.
  EXPECT_FALSE(ids.Contains("VendorId")) << "a missing id removes its key";
}

}  // namespace
}  // namespace fernwake::ads::BrevantConsent
