// Signing in, the users operations and their effect on the session, over the fake transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/havrel/havrel_fixture.h"

namespace fernwake::backend {
namespace {

using host::FakeTransport;
using host::LogLevel;
using testing::HavrelTest;
using testing::Outcomes;
using testing::Route;
using C = HavrelAPIResponseCode;

std::string SignInAnswer(const std::string& token, int64_t expiry, int code = 1, const std::string& user = "acc-1") {
  return R"({"ResponseCode":)" + std::to_string(code) + R"(,"ResponseMessage":"welcome","MasterAccountUserId":")" + user +
         R"(","SessionToken":")" + token + R"(","SessionTokenExpirationTimeStamp":)" + std::to_string(expiry) +
         R"(,"Username":"fern","MasterAccountData":{"UserId":")" + user + R"(","CreationTimeStamp":9007199254740993}})";
}

class HavrelAuthenticationTest : public HavrelTest {
 protected:
  HavrelAuthenticationTest() {
    stateToken = instance->AuthenticationAPI().AuthenticatingStateChangedEvent.Subscribe([this] {
      ++stateEvents;
      authenticatedAtEvent.push_back(instance->IsAuthenticated());
    });
  }
  HavrelUsernamePasswordAuthentication& Username() {
    return *instance->AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>();
  }
  int64_t InAnHour() const { return (clock.UtcNow().Ticks() - foundation::DateTime::UnixEpochTicks) / 10'000'000 + 3600; }

  uint64_t stateToken = 0;
  int stateEvents = 0;
  std::vector<bool> authenticatedAtEvent;
};

TEST_F(HavrelAuthenticationTest, UsernameSignInStoresTheSessionBeforeTheStateEvent) {
  Answer("auth/authenticateUsernamePassword", 200, SignInAnswer("tok-9", InAnHour()));
  std::vector<HavrelAuthenticationType> types;
  Username().Authenticate("fern", "hash-of-pw",
                          [&](const UserAuthenticateUsernamePasswordResponse& r, HavrelAuthenticationType type) {
                            types.push_back(type);
                            EXPECT_EQ(r.MasterAccountData.CreationTimeStamp, 9007199254740993);
                          },
                          nullptr);
  EXPECT_TRUE(instance->AuthenticationAPI().IsAuthenticating());
  Frames(3);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0], HavrelAuthenticationType::UsernamePassword);
  EXPECT_TRUE(instance->IsAuthenticated());
  EXPECT_TRUE(instance->IsAuthenticatedWith<HavrelUsernamePasswordAuthData>());
  EXPECT_EQ(instance->Credentials().AuthenticationToken()->Token(), "tok-9");
  EXPECT_EQ(instance->AuthenticationAPI().CurrentAuthenticationData()->MasterAccountId, "acc-1");
  // Start, then end with the session already stored.
  EXPECT_EQ(authenticatedAtEvent, (std::vector<bool>{false, true}));
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_EQ(SentFieldNames(0), (std::vector<std::string>{"username", "password"}));
  EXPECT_EQ(SentHeader(0, "AuthAPIKey"), testing::kApiKey);
  // Neither the password's hash nor the token reaches the log.
  for (const auto& entry : logs.Entries()) {
    EXPECT_EQ(entry.text.find("hash-of-pw"), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find("tok-9"), std::string::npos) << entry.text;
  }
}

TEST_F(HavrelAuthenticationTest, EachAuthenticatorPostsItsRouteAndFields) {
  struct Case {
    const char* route;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  auto& api = instance->AuthenticationAPI();
  api.GetAuthenticator<HavrelGooglePlayAuthentication>()->Authenticate("code", true, nullptr, nullptr);
  api.GetAuthenticator<HavrelGameCenterAuthentication>()->Authenticate("Name", "G:1", "https://k", "sig", "salt",
                                                                       -5000000000, false, nullptr, nullptr);
  api.GetAuthenticator<HavrelSIWAIdentityTokenAuthentication>()->Authenticate("idt", "auth", "apple-1", true, nullptr,
                                                                              nullptr);
  api.GetAuthenticator<HavrelSIWARefreshTokenAuthentication>()->Authenticate("rt", "apple-1", nullptr, nullptr);
  const std::vector<Case> cases = {
      {"auth/authenticateGooglePlay", {{"serverAuthCode", "code"}, {"registerIfNotExist", "True"}}},
      {"auth/authenticateGameCenter",
       {{"playerid", "G:1"},
        {"bundleid", "net.fern.app"},
        {"name", "Name"},
        {"publickeyurl", "https://k"},
        {"signature", "sig"},
        {"salt", "salt"},
        {"timestamp", "-5000000000"},
        {"registerIfNotExist", "False"}}},
      {"auth/authenticateSignInWithApple",
       {{"identityToken", "idt"}, {"authorizationCode", "auth"}, {"appleUserId", "apple-1"}, {"registerIfNotExist", "True"}}},
      {"auth/reauthenticateSignInWithApple", {{"refreshToken", "rt"}, {"appleUserId", "apple-1"}}},
  };
  ASSERT_EQ(fx.http->Requests().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].route);
    EXPECT_EQ(fx.http->Requests()[i].url, Route(cases[i].route));
    EXPECT_EQ(SentFields(i), cases[i].fields);
    EXPECT_EQ(SentHeader(i, "AuthAPIKey"), testing::kApiKey);
  }
}

TEST_F(HavrelAuthenticationTest, SecondAuthenticateWaitsForTheFirstAndBothLearnTheOutcome) {
  fx.http->On("POST", Route("auth/authenticateUsernamePassword"),
              FakeTransport::Reply::Answer(200, SignInAnswer("tok", InAnHour())).After(2));
  int first = 0, second = 0;
  Username().Authenticate("fern", "h", [&](const auto&, HavrelAuthenticationType) { ++first; }, nullptr);
  Username().Authenticate("fern", "h", [&](const auto&, HavrelAuthenticationType) { ++second; }, nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[HavrelAuthenticatorBase]: Already authenticating!"));
  Frames(5);
  EXPECT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Username().IsAuthenticating());
}

TEST_F(HavrelAuthenticationTest, RefusalInsideA200AnswerIsAnErrorAndStoresNothing) {
  Answer("auth/authenticateUsernamePassword", 200, SignInAnswer("tok", InAnHour(), 5));
  Outcomes<HavrelErrorResponse> outcomes;
  int successes = 0;
  Username().Authenticate("fern", "h", [&](const auto&, HavrelAuthenticationType) { ++successes; }, outcomes.Error());
  Frames(3);
  EXPECT_EQ(successes, 0);
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::InvalidCredential);
  EXPECT_EQ(outcomes.errors[0].ErrorMessage, "welcome");
  EXPECT_FALSE(instance->IsAuthenticated());
  EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                            "[HavrelAuthenticatorBase]: Could not authenticate: (5-InvalidCredential) welcome"));
}

TEST_F(HavrelAuthenticationTest, ErrorKeepsTheEarlierSession) {
  SignIn("old");
  Answer("auth/authenticateUsernamePassword", 418, R"({"ErrorCode":5,"ErrorMessage":"wrong"})");
  Outcomes<HavrelErrorResponse> outcomes;
  Username().Authenticate("fern", "h", nullptr, outcomes.Error());
  Frames(3);
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::InvalidCredential);
  EXPECT_EQ(instance->Credentials().AuthenticationToken()->Token(), "old");
  EXPECT_EQ(authenticatedAtEvent, (std::vector<bool>{true, true}));
}

TEST_F(HavrelAuthenticationTest, LogoutWhileSignedOutStillRaisesTheEventOnce) {
  instance->AuthenticationAPI().Logout();
  EXPECT_EQ(stateEvents, 1);
  EXPECT_EQ(instance->AuthenticationAPI().CurrentAuthenticationType(), HavrelAuthenticationType::None);
}

TEST_F(HavrelAuthenticationTest, AfterReleaseNoAuthenticatorIsFound) {
  instance->AuthenticationAPI().Release();
  EXPECT_EQ(instance->AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>(), nullptr);
  EXPECT_EQ(instance->AuthenticationAPI().GetAuthenticator<HavrelGooglePlayAuthentication>(), nullptr);
}

class HavrelUsersTest : public HavrelAuthenticationTest {
 protected:
  void SignInWithUsername() {
    Answer("auth/authenticateUsernamePassword", 200, SignInAnswer("tok-a", InAnHour()));
    Username().Authenticate("fern", "h", nullptr, nullptr);
    Frames(3);
    ASSERT_TRUE(instance->IsAuthenticated());
    stateEvents = 0;
    signInRequests = fx.http->Requests().size();
  }
  size_t signInRequests = 0;
};

TEST_F(HavrelUsersTest, EachOperationPostsItsRouteFieldsAndHeader) {
  SignInWithUsername();
  auto& users = instance->UsersAPI();
  users.GetActiveMasterAccountData(nullptr, nullptr);
  users.DeleteAccount(nullptr, nullptr);
  users.RegisterAccountWithUsernamePassword("new", "hash", nullptr, nullptr);
  users.GetAccountLinkCode(HavrelUsersAPI::Success<GetAccountLinkCodeResponse>(), nullptr);
  users.LinkAccount("ABC", nullptr, nullptr);
  users.GetAccountLinkMetadata("ABC", HavrelUsersAPI::Success<GetAccountLinkMetadataResponse>(), nullptr);
  // The older link form sends exactly the same request.
  users.LinkAccount("ABC", HavrelAuthenticationType::GameCenter, nullptr, nullptr);
  struct Case {
    const char* route;
    std::vector<std::string> fields;
    bool authenticated;
  };
  const std::vector<Case> cases = {
      {"users/getCurrentMasterUser", {}, true},
      {"users/deleteAccount", {}, true},
      {"users/createUserUsernamePassword", {"username", "password"}, false},
      {"users/getLinkCode", {}, true},
      {"users/linkAccount", {"linkCode"}, true},
      {"users/getLinkCodeMetaData", {"linkCode"}, true},
      {"users/linkAccount", {"linkCode"}, true},
  };
  ASSERT_EQ(fx.http->Requests().size(), signInRequests + cases.size());
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cases[c].route);
    const size_t i = signInRequests + c;
    EXPECT_EQ(fx.http->Requests()[i].url, Route(cases[c].route));
    EXPECT_EQ(SentFieldNames(i), cases[c].fields);
    EXPECT_EQ(SentHeader(i, "Authorization").has_value(), cases[c].authenticated);
    EXPECT_EQ(SentHeader(i, "AuthAPIKey").has_value(), !cases[c].authenticated);
  }
  EXPECT_EQ(fx.http->Requests()[signInRequests + 4].body, fx.http->Requests()[signInRequests + 6].body);
}

TEST_F(HavrelUsersTest, LinkTakesTheNewSessionAndAccountAndRaisesOneEvent) {
  SignInWithUsername();
  Answer("users/linkAccount", 200,
         R"({"ResponseCode":1,"SessionToken":"tok-b","SessionTokenExpirationTimeStamp":)" + std::to_string(InAnHour() + 60) +
             R"(,"MasterAccountData":{"UserId":"acc-2","DisplayName":"Other"}})");
  Outcomes<UserLinkAccountResponse> outcomes;
  instance->UsersAPI().LinkAccount("ABC", outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(outcomes.successes.size(), 1u);
  EXPECT_EQ(instance->Credentials().AuthenticationToken()->Token(), "tok-b");
  EXPECT_EQ(instance->AuthenticationAPI().CurrentAuthenticationData()->MasterAccountId, "acc-2");
  EXPECT_EQ(instance->AuthenticationAPI().CurrentAuthenticationType(), HavrelAuthenticationType::UsernamePassword);
  EXPECT_EQ(stateEvents, 1);
}

TEST_F(HavrelUsersTest, FailedLinkKeepsTheOldSession) {
  SignInWithUsername();
  Answer("users/linkAccount", 418, R"({"ErrorCode":11,"ErrorMessage":"expired"})");
  Outcomes<UserLinkAccountResponse> outcomes;
  instance->UsersAPI().LinkAccount("ABC", outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::LinkCodeInvalidOrExpired);
  EXPECT_EQ(instance->Credentials().AuthenticationToken()->Token(), "tok-a");
  EXPECT_EQ(stateEvents, 0);
}

TEST_F(HavrelUsersTest, OlderLinkCodeFormCarriesTheSameCode) {
  SignInWithUsername();
  Answer("users/getLinkCode", 200, R"({"ResponseCode":1,"LinkCode":{"Code":"XY12","ExpirationUTCSeconds":1800000000}})");
  Outcomes<GetAccountLinkCodeResponseDeprecated> outcomes;
  instance->UsersAPI().GetAccountLinkCode(outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(outcomes.successes.size(), 1u);
  EXPECT_EQ(outcomes.successes[0].LinkCode.Code, "XY12");
  EXPECT_EQ(outcomes.successes[0].LinkCode.ExpirationUTCSeconds, 1800000000);
}

TEST_F(HavrelUsersTest, RegisterWhileSignedOutIsSentAndLeavesThePlayerSignedOut) {
  Answer("users/createUserUsernamePassword", 200, R"({"ResponseCode":1})");
  Outcomes<CreateAccountUsernamePasswordResponse> outcomes;
  instance->UsersAPI().RegisterAccountWithUsernamePassword("new", "hash", outcomes.Success(), outcomes.Error());
  Frames(3);
  EXPECT_EQ(outcomes.successes.size(), 1u);
  EXPECT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_FALSE(instance->IsAuthenticated());
}

}  // namespace
}  // namespace fernwake::backend
