// The cloud saving API over the fake transport (version and session checks, the push's form) and
// the blob codec: what each kind of pulled blob decodes to, and what it logs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/havrel/havrel_cloud_saving_port.h"
#include "backend/havrel/havrel_fixture.h"
#include "backend/havrel/havrel_string_compression.h"

namespace fernwake::backend {
namespace {

using host::LogLevel;
using testing::HavrelTest;
using testing::Outcomes;
using testing::Route;
using C = HavrelAPIResponseCode;
using Codec = HavrelStringCompression;

std::string Blob(std::string_view text) { return Codec::ToBase64(Codec::Compress(text)); }

std::string BytesBlob(const std::vector<uint8_t>& bytes) {
  // gzip of raw bytes, whatever they are.
  const std::string raw(bytes.begin(), bytes.end());
  return Codec::ToBase64(Codec::Compress(raw));
}

TEST(HavrelBlobCodecTest, PulledBlobsDecodeOrFailWithOneLoggedError) {
  const std::string gzip = [] {
    auto bytes = Codec::Compress("root text that is long enough to be cut short");
    return std::string(bytes.begin(), bytes.end());
  }();
  struct Case {
    const char* name;
    std::string blob;
    bool ok;
    std::string text;
    size_t errors;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"plain save text", Blob("AAECAw=="), true, "AAECAw==", 0, ""},
      {"older wrapper", Blob(R"({"SaveGame":"inner text"})"), true, "inner text", 0, ""},
      {"wrapper in another letter case", Blob(R"({"savegame":"inner"})"), true, "inner", 0, ""},
      {"JSON without a SaveGame text", Blob(R"({"SaveGame":5})"), true, R"({"SaveGame":5})", 0, ""},
      {"non-ASCII", Blob("Park \xC3\xB6 \xE2\x9C\x93 \xF0\x9F\x8C\xB3"), true, "Park \xC3\xB6 \xE2\x9C\x93 \xF0\x9F\x8C\xB3",
       0, ""},
      {"empty", "", false, "", 0, ""},
      {"white space", " \t\n", false, "", 0, ""},
      // The text stays as decoded; only its blankness makes it false.
      {"decodes to white space", Blob("   "), false, "   ", 0, ""},
      {"bad Base64", "not*base64", false, "", 1, "base64"},
      {"not gzip", Codec::ToBase64(std::string_view("plain bytes, no gzip header")), false, "", 1, "gzip"},
      {"truncated gzip", Codec::ToBase64(std::string_view(gzip).substr(0, gzip.size() - 6)), false, "", 1,
       "ends before the end of the stream"},
      {"over the cap", Blob(std::string(Codec::MaxDecompressedBytes + 1, '\0')), false, "", 1, "inflates to more than"},
      // Refused before decoding: four characters give three bytes.
      {"Base64 over the cap", std::string((Codec::MaxDecompressedBytes / 3 + 1) * 4, 'A'), false, "", 1,
       "base64: the text decodes to more than"},
      {"not UTF-8", BytesBlob({'o', 'k', 0xC3, 0x28, 'x'}), false, "", 1, "not UTF-8"},
      {"a surrogate", BytesBlob({0xED, 0xA0, 0x80}), false, "", 1, "not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::LogCapture logs;
    std::string text = "stale";
    EXPECT_EQ(HavrelCloudSavingExtensions::TryDecompressSaveData(c.blob, text), c.ok);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(logs.Count(LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_TRUE(logs.Contains(LogLevel::Error,
                                "[HavrelCloudSavingExtensions]: Exception during encoded savegame deserialization: "));
      EXPECT_TRUE(logs.Contains(LogLevel::Error, c.logged));
    }
  }
}

TEST(HavrelBlobCodecTest, TextsRoundTripAndBase64IsPaddedOnOneLine) {
  const std::string text = "Gr\xC3\xBC\xC3\x9F dich, \xE5\x85\xAC\xE5\x9B\xAD " + std::string(300, 'x');
  EXPECT_EQ(Codec::Decompress(Codec::Compress(text)), text);
  const auto bytes = Codec::Compress(text);
  EXPECT_EQ(bytes.at(0), 0x1F);
  EXPECT_EQ(bytes.at(1), 0x8B);
  const std::string encoded = Codec::ToBase64(std::string_view("ab"));
  EXPECT_EQ(encoded, "YWI=");
  const std::string longer = Codec::ToBase64(std::vector<uint8_t>(200, 7));
  EXPECT_EQ(longer.find('\n'), std::string::npos);
  EXPECT_EQ(Codec::FromBase64(longer), std::vector<uint8_t>(200, 7));
}

TEST(HavrelRemoteGameVersionTest, ParsingAgainKeepsWhatDoesNotRead) {
  persistence::HavrelRemoteGameVersion version("1.8.6");
  EXPECT_EQ(version.ToString(), "1.8.6");
  host::LogCapture logs;
  version.TryParse("2.x.7");
  EXPECT_EQ(version.ToString(), "2.8.7");
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Minor version"));
  version.TryParse("3.0");
  EXPECT_EQ(version.ToString(), "2.8.7");
}

class HavrelCloudSavingTest : public HavrelTest {
 protected:
  void SignInAs(const std::string& account) {
    auto data = std::make_shared<HavrelUsernamePasswordAuthData>();
    data->MasterAccountId = account;
    instance->Credentials().SetAuthenticated(HavrelAuthenticationToken("tok-1", clock.UtcNow().AddHours(1)), data);
  }
  persistence::HavrelCloudGameState State() {
    persistence::HavrelCloudGameState state;
    state.SaveGame = "root text \xE2\x9C\x93";
    state.SaveGuid = "lineage-1";
    state.PlayerLevel = 17;
    return state;
  }
};

TEST_F(HavrelCloudSavingTest, ConstructionAcceptsOnlyVersionsOneAndTwo) {
  for (int version : {0, 3, -1}) {
    SCOPED_TRACE(version);
    EXPECT_THROW(HavrelCloudSavingAPI(version, "1.2.3", instance->Webservice(), instance->Credentials()),
                 std::out_of_range);
  }
  EXPECT_NO_THROW(HavrelCloudSavingAPI(1, "1.2.3", instance->Webservice(), instance->Credentials()));
  EXPECT_EQ(instance->CloudSavingAPI().ApiVersion(), 2);
}

TEST_F(HavrelCloudSavingTest, VersionCheckComesFirstAndFailsTheCall) {
  SignInAs("acc-1");
  HavrelCloudSavingAPI v1(1, "1.2.3", instance->Webservice(), instance->Credentials());
  struct Case {
    const char* name;
    HavrelCloudSavingAPI* api;
    std::function<void(HavrelCloudSavingAPI&, Outcomes<HavrelBaseAPIResponse>&)> call;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"pull on version 1", &v1,
       [](HavrelCloudSavingAPI& api, Outcomes<HavrelBaseAPIResponse>& o) {
         api.GetCloudStorage({}, o.Error());
       },
       "GetCloudStorage cannot be called when using API version 1, it is only supported between v2 and v3"},
      {"push on version 1", &v1,
       [this](HavrelCloudSavingAPI& api, Outcomes<HavrelBaseAPIResponse>& o) {
         api.PushCloudStorage(State(), "s", "d", o.Success(), o.Error());
       },
       "PushCloudStorage (v2) cannot be called when using API version 1, it is only supported in v2"},
      {"version-3 push on version 2", &instance->CloudSavingAPI(),
       [this](HavrelCloudSavingAPI& api, Outcomes<HavrelBaseAPIResponse>& o) {
         api.PushCloudStorage(State(), "s", "d", "visits", o.Success(), o.Error());
       },
       "PushCloudStorage (v3) cannot be called when using API version 2, it is only supported in v3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcomes<HavrelBaseAPIResponse> outcomes;
    try {
      c.call(*c.api, outcomes);
      ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), c.failure);
    }
    ASSERT_EQ(outcomes.errors.size(), 1u);
    EXPECT_EQ(outcomes.errors[0].ErrorCode, C::Unauthorized);
    EXPECT_EQ(outcomes.errors[0].ErrorMessage, "The client attempted to call an incompatible HavrelCloudSavingAPI.");
  }
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST_F(HavrelCloudSavingTest, WithoutASessionAndAccountNothingIsSent) {
  struct Case {
    const char* name;
    std::function<void()> signIn;
  };
  const std::vector<Case> cases = {
      {"signed out", [] {}},
      {"session without account data", [this] { SignIn(); }},
      {"blank account id", [this] { SignInAs("  "); }},
      {"expired session", [this] {
         SignInAs("acc-1");
         clock.Advance(3601);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    instance->Credentials().RemoveAllAuthentication();
    c.signIn();
    logs.Clear();
    Outcomes<HavrelBaseAPIResponse> pushed;
    instance->CloudSavingAPI().PushCloudStorage(State(), "s", "d", pushed.Success(), pushed.Error());
    Outcomes<persistence::HavrelGetCloudStorageResponse> pulled;
    instance->CloudSavingAPI().GetCloudStorage("d", pulled.Success(), pulled.Error());
    ASSERT_EQ(pushed.errors.size(), 1u);
    EXPECT_EQ(pushed.errors[0].ErrorCode, C::InvalidCredential);
    EXPECT_EQ(pushed.errors[0].ErrorMessage, "The user is not authenticated according to the client.");
    ASSERT_EQ(pulled.errors.size(), 1u);
    EXPECT_EQ(pulled.errors[0].ErrorCode, C::InvalidCredential);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[HavrelCloudSavingAPI]: Cannot call PushCloudStorage (v2) whilst not authenticated!"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[HavrelCloudSavingAPI]: Cannot call GetCloudStorage whilst not authenticated!"));
  }
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST_F(HavrelCloudSavingTest, PushSendsTheSevenFieldsAndPullReadsTheSave) {
  SignInAs("acc-1");
  Answer("cloudsaving/v2/updateCloudSave", 200, R"({"ResponseCode":1})");
  Answer("cloudsaving/v2/getCloudSave", 200,
         R"({"ResponseCode":1,"CloudSaveData":{"OwnerMasterAccountId":"acc-1","SaveGuid":"lineage-1",)"
         R"("SaveStateGuid":"s-9","PushedTimeStampMillis":1796140800123,"GamePayloadBase64":"QUJD",)"
         R"("PlayerLevel":17,"GameVersion":"1.2.3","LastPushedDeviceId":"dev","DeviceLastPushedSaveStateGuid":"s-9"}})");
  Outcomes<HavrelBaseAPIResponse> pushed;
  instance->CloudSavingAPI().PushCloudStorage(State(), "state-2", "device-7", pushed.Success(), pushed.Error());
  Outcomes<persistence::HavrelGetCloudStorageResponse> pulled;
  instance->CloudSavingAPI().GetCloudStorage("device-7", pulled.Success(), pulled.Error());
  Frames(3);
  ASSERT_EQ(pushed.successes.size(), 1u);
  ASSERT_EQ(fx.http->Requests().size(), 2u);
  EXPECT_EQ(fx.http->Requests()[0].url, Route("cloudsaving/v2/updateCloudSave"));
  EXPECT_EQ(SentFieldNames(0), (std::vector<std::string>{"saveGameBlob", "gameVersion", "pushedMillis",
                                                          "saveStateGuid", "saveGuid", "deviceId", "playerLevel"}));
  std::string text;
  ASSERT_TRUE(HavrelCloudSavingExtensions::TryDecompressSaveData(SentField(0, "saveGameBlob"), text));
  EXPECT_EQ(text, State().SaveGame);
  EXPECT_EQ(SentField(0, "gameVersion"), "1.2.3");
  EXPECT_EQ(SentField(0, "pushedMillis"), std::to_string(persistence::DateTimeToUnixMillis(
                                              foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc))));
  EXPECT_EQ(SentField(0, "saveStateGuid"), "state-2");
  EXPECT_EQ(SentField(0, "saveGuid"), "lineage-1");
  EXPECT_EQ(SentField(0, "deviceId"), "device-7");
  EXPECT_EQ(SentField(0, "playerLevel"), "17");
  EXPECT_EQ(SentHeader(0, "Authorization"), "Bearer tok-1");

  // The device id is not sent.
  EXPECT_EQ(fx.http->Requests()[1].url, Route("cloudsaving/v2/getCloudSave"));
  EXPECT_TRUE(SentFields(1).empty());
  ASSERT_EQ(pulled.successes.size(), 1u);
  const auto& data = pulled.successes[0].CloudSaveData;
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->PushedTimeStampMillis, 1796140800123);
  EXPECT_EQ(data->GamePayloadBase64, "QUJD");
  EXPECT_EQ(data->DeviceLastPushedSaveStateGuid, "s-9");
  EXPECT_EQ(data->LastPushedDeviceId, "dev");
}

TEST_F(HavrelCloudSavingTest, PortTakesAMissingCloudSaveAsAnAnswerAndLogsOnlyUnexpectedCodes) {
  SignInAs("acc-1");
  HavrelCloudSavingPort port(instance->CloudSavingAPI());
  Answer("cloudsaving/v2/getCloudSave", 418, R"({"ErrorCode":6,"ErrorMessage":"none"})");
  std::vector<persistence::HavrelGetCloudStorageResponse> answers;
  int errors = 0;
  port.GetCloudStorage("d", [&](const auto& r) { answers.push_back(r); }, [&](const auto&) { ++errors; });
  Frames(2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(answers[0].ResponseCode, C::CloudStorageNotFound);
  EXPECT_FALSE(answers[0].CloudSaveData.has_value());

  Answer("cloudsaving/v2/getCloudSave", 418, R"({"ErrorCode":7,"ErrorMessage":"not yours"})");
  port.GetCloudStorage("d", [&](const auto& r) { answers.push_back(r); }, [&](const auto&) { ++errors; });
  Frames(2);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(errors, 1);

  logs.Clear();
  port.CreateException({C::CloudStorageNotOwned, "x"});
  EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
  port.CreateException({C::EventLeaderboardsError, "y"});
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "[VRN-HAVREL] Encountered KIB error:\nCode: EventLeaderboardsError\nMessage: y"));
}

}  // namespace
}  // namespace fernwake::backend
