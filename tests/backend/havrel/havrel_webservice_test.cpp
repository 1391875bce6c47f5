// The backend client's web-call core over the fake transport: how each kind of answer becomes
// exactly one callback, the session and key headers, the form, the time-out and the error logger.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/havrel/havrel_fixture.h"
#include "backend/havrel/string_dictionary.h"

namespace fernwake::backend {
namespace {

using host::FakeTransport;
using host::HttpFailure;
using host::LogLevel;
using testing::HavrelTest;
using testing::Outcomes;
using testing::Route;
using C = HavrelAPIResponseCode;

class HavrelWebserviceTest : public HavrelTest {};

// One answer of the transport and the outcome it must give. For a success, code is compared with
// the record's ResponseCode and message is not read; for an error both are compared.
struct OutcomeCase {
  const char* name;
  FakeTransport::Reply reply;
  bool success;
  C code;
  std::string message;
};

TEST_F(HavrelWebserviceTest, EachAnswerGivesExactlyOneCallback) {
  // A 200 must hold a JSON object, and a 418 an error record whose code and message are passed on.
  // Other failures get a text that starts with RC- and the status, or RC-0 when no status arrived.
  // The first row spells its member responsecode in small letters and is still read. Byte
  // positions count from 0: in the body { the brace is byte 0, so the missing member name is
  // reported at byte 1.
  const std::vector<OutcomeCase> cases = {
      {"record", FakeTransport::Reply::Answer(200, R"({"responsecode":1,"ResponseMessage":"fine"})"), true, C::OK, ""},
      {"empty 200", FakeTransport::Reply::Answer(200, ""), false, C::Unknown, "RC-200: The server returned an empty result."},
      {"null 200", FakeTransport::Reply::Answer(200, "null"), false, C::Unknown,
       "RC-200: The server returned an empty result."},
      {"not JSON", FakeTransport::Reply::Answer(200, "<html>"), false, C::Unknown,
       "RC-200: Exception in Havrel API response:\nThe answer is not JSON: unexpected character at byte 0.\nServer Response:\n<html>"},
      {"array", FakeTransport::Reply::Answer(200, "[1]"), false, C::Unknown,
       "RC-200: Exception in Havrel API response:\nThe answer is not a JSON object.\nServer Response:\n[1]"},
      {"400", FakeTransport::Reply::Answer(400, "bad"), false, C::BadRequest,
       "RC-400: An unexpected error occurred server-side:\nHTTP/1.1 400 Bad Request\nbad"},
      {"418 record", FakeTransport::Reply::Answer(418, R"({"ErrorCode":3,"ErrorMessage":"taken"})"), false,
       C::AccountExists, "taken"},
      {"418 empty", FakeTransport::Reply::Answer(418, ""), false, C::Unknown,
       "RC-418: The server returned an empty result."},
      {"418 not JSON", FakeTransport::Reply::Answer(418, "{"), false, C::Unknown,
       "RC-418: Exception in Havrel API response:\nThe answer is not JSON: expected a member name at byte 1.\nServer Response:\n{"},
      {"204", FakeTransport::Reply::Answer(204, ""), false, C::Unknown, "RC-204: The server returned an empty result."},
      {"204 with body", FakeTransport::Reply::Answer(204, "x"), false, C::Unknown,
       "RC-204: An unexpected response occured:\nResponse Code 204\nx"},
      {"500", FakeTransport::Reply::Answer(500, "boom"), false, C::Unknown,
       "RC-500: An unexpected error occurred:\nHTTP/1.1 500 Internal Server Error\nboom"},
      {"no host", FakeTransport::Reply::Fail(HttpFailure::CannotResolve), false, C::Unknown,
       "RC-0: An unexpected error occurred:\nCannot resolve destination host\n"},
      {"stall", FakeTransport::Reply::Stall(), false, C::TimedOut, "RC-0: The request to the backend timed out."},
  };
  // Shortens the wait for the stalled row. It has to come before the calls, because a request
  // keeps the time-out it was sent with, and the 90 frames below must outlast this one second.
  instance->OverrideWebRequestTimeout(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fx.http->On("POST", Route("any/route"), c.reply);
    // New for each row, so that a count of 1 belongs to this row's call alone.
    Outcomes<HavrelBaseAPIResponse> outcomes;
    instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("any/route", outcomes.Success(),
                                                                             outcomes.Error());
    Frames(90);
    // Counted after the full 90 frames and not at the first answer, so a second callback for the
    // same call would be seen too.
    ASSERT_EQ(outcomes.Count(), 1u);
    if (c.success) {
      EXPECT_EQ(outcomes.successes[0].ResponseCode, c.code);
    } else {
      ASSERT_EQ(outcomes.errors.size(), 1u);
      EXPECT_EQ(outcomes.errors[0].ErrorCode, c.code);
      EXPECT_EQ(outcomes.errors[0].ErrorMessage, c.message);
    }
  }
}

TEST_F(HavrelWebserviceTest, AnswerOverTheLimitIsRefusedUnread) {
  // One byte more than the limit allows.
  Answer("big", 200, std::string(HavrelWebservice::MaxAnswerBytes + 1, ' '));
  Outcomes<HavrelBaseAPIResponse> outcomes;
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("big", outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::Unknown);
  EXPECT_TRUE(outcomes.successes.empty());
}

TEST_F(HavrelWebserviceTest, ThrowingSuccessCallbackBringsNoErrorCallback) {
  Answer("r", 200, R"({"ResponseCode":1})");
  int errors = 0;
  // The success callback has been called by the time it throws. Turning the exception into an
  // error callback would give the caller two outcomes for one call, so it must end up in the log
  // instead.
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>(
      "r", [](const HavrelBaseAPIResponse&) { throw std::runtime_error("caller broke"); },
      [&](const HavrelErrorResponse&) { ++errors; });
  Frames(3);
  EXPECT_EQ(errors, 0);
  // Either log level passes; what matters is that the text of the exception is kept.
  EXPECT_TRUE(logs.Contains(LogLevel::Exception, "caller broke") || logs.Contains(LogLevel::Error, "caller broke"));
}

TEST_F(HavrelWebserviceTest, AuthenticatedCallSendsTheBearerAndTheFormInOrder) {
  SignIn("secret-token");
  Answer("users/linkAccount", 200, R"({"ResponseCode":1})");
  // The names are set in the order b, a, which is not alphabetical, so the body shows whether the
  // form keeps the order of insertion.
  StringDictionaryBuilder form;
  form.SetString("b", "2");
  form.SetString("a", "x y&z");
  Outcomes<HavrelBaseAPIResponse> outcomes;
  instance->Webservice().MakeAuthenticatedAPICall<HavrelBaseAPIResponse>("users/linkAccount", form,
                                                                         outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  const auto& sent = fx.http->Requests()[0];
  // The address is built from the backend's base address, /api/, the app's name and the route.
  EXPECT_EQ(sent.url, "https://backend.fern.test/api/fern/users/linkAccount");
  EXPECT_EQ(sent.method, "POST");
  // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the value
  // at x y and start another field.
  EXPECT_EQ(sent.body, "b=2&a=x%20y%26z");
  // The time-out used when OverrideWebRequestTimeout has not been called.
  EXPECT_EQ(sent.timeoutSeconds, 15);
  EXPECT_EQ(SentHeader(0, "Authorization"), "Bearer secret-token");
  // A call with a session is identified by its bearer token and does not carry the key as well.
  EXPECT_FALSE(SentHeader(0, "AuthAPIKey"));
  EXPECT_EQ(outcomes.successes.size(), 1u);
}

TEST_F(HavrelWebserviceTest, TokenOneMomentPastExpirySendsNothing) {
  // The token runs out one second from now, and the clock then moves by exactly that second. The
  // moment of expiry already counts as expired: the token is valid only while the time is earlier.
  instance->Credentials().SetAuthenticated(HavrelAuthenticationToken("t", clock.UtcNow().AddSeconds(1)), nullptr);
  clock.Advance(1.0);
  EXPECT_FALSE(instance->IsAuthenticated());
  Outcomes<HavrelBaseAPIResponse> outcomes;
  instance->Webservice().MakeAuthenticatedAPICall<HavrelBaseAPIResponse>("users/deleteAccount", outcomes.Success(),
                                                                         outcomes.Error());
  // Refused before the call returns.
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::Unauthorized);
  EXPECT_EQ(outcomes.errors[0].ErrorMessage, "Client has determined you are not authorized to perform this action.");
  // Frames are run after the refusal so that a request sent late would still be noticed.
  Frames(3);
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST_F(HavrelWebserviceTest, UnauthenticatedCallAddsTheKeyUnlessTheCallerGaveOne) {
  Answer("a", 200, R"({"ResponseCode":1})");
  Outcomes<HavrelBaseAPIResponse> outcomes;
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("a", outcomes.Success(), outcomes.Error());
  StringDictionaryBuilder headers;
  headers.SetString("AuthAPIKey", "caller-key");
  // The caller's header table already holds AuthAPIKey, so the instance's own key must not replace
  // it.
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("a", nullptr, &headers,
                                                                           outcomes.Success(), outcomes.Error());
  Frames(3);
  ASSERT_EQ(fx.http->Requests().size(), 2u);
  EXPECT_EQ(SentHeader(0, "AuthAPIKey"), testing::kApiKey);
  EXPECT_EQ(SentHeader(1, "AuthAPIKey"), "caller-key");
  EXPECT_EQ(fx.http->Requests()[0].body, "");
}

TEST_F(HavrelWebserviceTest, TimeoutChangeReachesOnlyLaterRequests) {
  fx.http->On("POST", Route("slow"), FakeTransport::Reply::Stall());
  // Both callbacks may be null; such a call is still sent.
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("slow", nullptr, nullptr);
  instance->OverrideWebRequestTimeout(3);
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("slow", nullptr, nullptr);
  // No frame has run yet, so a request reaches the transport before the call returns, with the
  // time-out fixed at that moment. The first keeps 15 seconds although the override follows while
  // it is still open.
  ASSERT_EQ(fx.http->Requests().size(), 2u);
  EXPECT_EQ(fx.http->Requests()[0].timeoutSeconds, 15);
  EXPECT_EQ(fx.http->Requests()[1].timeoutSeconds, 3);
}

TEST_F(HavrelWebserviceTest, WithoutABackendAddressEveryCallFailsAtOnceAsOffline) {
  Make("");
  Outcomes<HavrelBaseAPIResponse> outcomes;
  instance->Webservice().MakeUnauthenticatedAPICall<HavrelBaseAPIResponse>("a", outcomes.Success(), outcomes.Error());
  // Checked before any frame, so the error callback has run inside the call itself.
  ASSERT_EQ(outcomes.errors.size(), 1u);
  EXPECT_EQ(outcomes.errors[0].ErrorCode, C::Unknown);
  // Logged as a lost connection, not as a fault.
  EXPECT_TRUE(Utils::IsWarning(outcomes.errors[0]));
  Frames(2);
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST(HavrelLogErrorResponse, LevelsFollowTheCodeAndTheMessage) {
  struct Case {
    int code;
    const char* message;
    bool warning;
  };
  // Codes 0 and 8 are judged by their message, and the others here are listed with an empty one.
  // The first row for code 8 has an x in front of the known text, so that text is looked for
  // within the message and not just at its start.
  const std::vector<Case> cases = {
      {0, "RC-0: An unexpected error occurred:\nCannot resolve destination host\n", true},
      {0, "something else", false},
      {1, "", false},
      {2, "", true},
      {8, "x An unexpected error occurred server-side: Request timeout", true},
      {8, "other", false},
      {9, "", true},
      {15, "", true},
      {17, "", false},
      {19, "", true},
      {33, "", true},
      {41, "", false},
      {99, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // A new capture for each row starts the counts at zero.
    host::LogCapture logs;
    // The cast lets the table hold plain numbers, including ones that have no named code.
    Utils::LogErrorResponse(HavrelErrorResponse{static_cast<C>(c.code), c.message}, "Ctx", "Failed");
    // The two counts together demand one line at one level, so logging a response as both warning
    // and error would fail.
    EXPECT_EQ(logs.Count(LogLevel::Warning), c.warning ? 1u : 0u);
    EXPECT_EQ(logs.Count(LogLevel::Error), c.warning ? 0u : 1u);
  }
  host::LogCapture logs;
  Utils::LogErrorResponse(HavrelErrorResponse{C::AccountExists, "taken"}, "Ctx", "Register");
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Ctx] Register\nError code: AccountExists\nError message: taken"));
  EXPECT_EQ(persistence::ToString(static_cast<C>(41)), "Visiting_AddLikeError");
  // A code without a name is written as its number.
  EXPECT_EQ(persistence::ToString(static_cast<C>(16)), "16");
}

}  // namespace
}  // namespace fernwake::backend
