/*
 * Follows a POST from building to outcome on the fake transport: the request is created unsent,
 * its send routine is started on the fixture's runner, and the result is then read from the
 * request as an error or a body. Several tests deal with the timeout, which the request measures
 * from the elapsed time of the frames and restarts when the transfer's progress changes. The tests
 * supply that time through Frame, so their frame counts are exact.
 */
#include "app/web/vrn_web_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/web/web_fixture.h"
#include "host/net/fake_transport.h"

namespace fernwake::app {
namespace {

using host::HttpFailure;
using host::HttpResult;
using R = host::FakeTransport::Reply;

constexpr const char* kUrl = "https://api.fern.test/v2/fern/userprops.php";

class VRNWebRequestTest : public testing::WebTest {
 protected:
  // Nothing goes out until the routine from SendWebRequest is started, so a test may still
  // register its reply after this call. The caller owns the request and has to keep it while the
  // routine runs.
  std::unique_ptr<VRNWebRequest> Post(int timeoutSeconds, std::string context = "WebService") {
    host::HttpForm form;
    form.AddField("uid", "u 1");
    return VRNWebRequest::Post(std::move(context), kUrl, form, timeoutSeconds);
  }
};

TEST_F(VRNWebRequestTest, ErrorMessagesHaveTheirContextAndCodeOnlyWhenKnown) {
  struct Case {
    std::optional<std::string> context;
    int64_t code;
    const char* message;
  };
  // A code of -1 stands for no response code and leaves out the bracketed suffix. An empty context
  // and a missing one both leave out the prefix.
  const Case cases[] = {
      {"WebService", 500, "[WebService] HTTP/1.1 500 Internal Server Error [HTTP code: 500]"},
      {"WebService", -1, "[WebService] HTTP/1.1 500 Internal Server Error"},
      {"", 404, "HTTP/1.1 500 Internal Server Error [HTTP code: 404]"},
      {std::nullopt, -1, "HTTP/1.1 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    VRNWebRequestError error(HttpResult::ProtocolError, false, c.code, "HTTP/1.1 500 Internal Server Error", c.context);
    EXPECT_EQ(error.Message(), c.message);
  }
  // The short constructors set the kind themselves: one with a response code makes a protocol
  // error, one without makes a connection error with code -1.
  VRNWebRequestError protocol(503, "down", "MABManager");
  EXPECT_EQ(protocol.WebRequestResultType(), HttpResult::ProtocolError);
  EXPECT_FALSE(protocol.HasTimedOut());
  VRNWebRequestError connection("refused", "NetworkStateTracker");
  EXPECT_EQ(connection.WebRequestResultType(), HttpResult::ConnectionError);
  EXPECT_EQ(connection.ResponseCode(), -1);
  EXPECT_EQ(connection.Message(), "[NetworkStateTracker] refused");
}

TEST_F(VRNWebRequestTest, OutcomesOfTheClientBecomeTypedErrors) {
  struct Case {
    const char* name;
    R reply;
    std::optional<HttpResult> result;  // none: success
    int64_t code;
    const char* message;
  };
  const Case cases[] = {
      {"answer", R::Answer(200, "userId = 5"), std::nullopt, 200, ""},
      {"server error", R::Answer(500, "oops"), HttpResult::ProtocolError, 500,
       "[WebService] HTTP/1.1 500 Internal Server Error [HTTP code: 500]"},
      {"refused", R::Fail(HttpFailure::CannotConnect), HttpResult::ConnectionError, -1,
       "[WebService] Cannot connect to destination host"},
      {"undecodable", R::Fail(HttpFailure::DataProcessing), HttpResult::DataProcessingError, -1,
       "[WebService] Data Processing Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.http->On("POST", kUrl, R(c.reply).After(3));
    auto request = Post(5);
    ASSERT_TRUE(RunToEnd(request->SendWebRequest()));
    EXPECT_EQ(request->IsError(), c.result.has_value());
    EXPECT_EQ(request->ErrorMessage(), c.message);
    if (c.result) {
      EXPECT_EQ(request->Error()->WebRequestResultType(), *c.result);
      EXPECT_EQ(request->Error()->ResponseCode(), c.code);
      EXPECT_FALSE(request->Error()->HasTimedOut());
    } else {
      EXPECT_EQ(request->DownloadHandler(), "userId = 5");
    }
    // Dispose drops the error and the body, so whatever a caller needs has to be read first.
    request->Dispose();
    EXPECT_FALSE(request->IsError());
    EXPECT_EQ(request->DownloadHandler(), "");
  }
  EXPECT_EQ(fx.http->Requests().back().body, "uid=u%201");
  EXPECT_EQ(fx.http->Requests().back().timeoutSeconds, 0);  // the client's own timeout stays unset
}

TEST_F(VRNWebRequestTest, TheTimeoutCountsFromTheLastChangeOfProgress) {
  struct Case {
    const char* name;
    int timeoutSeconds;
    R reply;
    // Frames of one trusted second each until the routine ends.
    int frames;
    const char* error;  // empty: success
  };
  // In the last case progress changes at 2 s, so the limit of 5 s is reached at 2 + 5 = 7. The
  // message gives the whole time since the start, 7, not the 5 s without progress.
  const Case cases[] = {
      {"no timeout below 1 s", 0, R::Answer(200, "late").After(29), 30, ""},
      {"negative timeout", -3, R::Answer(200, "late").After(29), 30, ""},
      // Progress every 4 s: 12 s in all, never 5 s without a change.
      {"moving download", 5, R::Answer(200, "late").After(11).ProgressAt(4, 0.1f).ProgressAt(8, 0.3f), 12, ""},
      {"never answered", 5, R::Stall(), 5, "[WebService] VRNWebRequest custom timeout at 0% progress after 5 seconds"},
      {"stuck half way", 5, R::Stall().ProgressAt(2, 0.5f), 7,
       "[WebService] VRNWebRequest custom timeout at 50% progress after 7 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = Post(c.timeoutSeconds);
    fx.http->On("POST", kUrl, c.reply);
    host::Routine send = request->SendWebRequest();
    ASSERT_TRUE(runner.StartRoutine(send));
    int frames = 0;
    // The cap of 100 frames turns a routine that never ends into a failed count instead of an
    // endless loop.
    while (runner.IsRunningRoutine(send) && frames < 100) {
      Frame(1.0);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(request->ErrorMessage(), c.error);
    if (*c.error) {
      EXPECT_TRUE(request->Error()->HasTimedOut());
      EXPECT_EQ(request->Error()->WebRequestResultType(), HttpResult::ConnectionError);
      EXPECT_EQ(request->Error()->ResponseCode(), -1);
      EXPECT_EQ(fx.http->ActiveCount(), 0u);  // aborted
    } else {
      EXPECT_EQ(request->DownloadHandler(), "late");
    }
  }
}

TEST_F(VRNWebRequestTest, FractionalSecondsCountTowardsTheTimeout) {
  fx.http->On("POST", kUrl, R::Stall());
  auto request = Post(1);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  // 0.75 s is below the limit of 1 s and 0.75 + 0.5 = 1.25 s is past it. Rounding each frame down
  // to whole seconds would never reach the limit. Both steps are exact in binary, so the message
  // can be compared as text.
  Frame(0.75);
  EXPECT_TRUE(runner.IsRunningRoutine(send));
  EXPECT_FALSE(request->ShouldTimeOut());
  Frame(0.5);
  EXPECT_FALSE(runner.IsRunningRoutine(send));
  EXPECT_EQ(request->Error()->Error(), "VRNWebRequest custom timeout at 0% progress after 1.25 seconds");
}

TEST_F(VRNWebRequestTest, JumpsOfTheTrustedClockNeitherFireNorHoldBackTheTimeout) {
  fx.http->On("POST", kUrl, R::Stall());
  auto request = Post(5);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  // The server confirms a time an hour ahead, then one back: real time moves one second a frame.
  clock.Advance(3600);
  Frame(1.0);
  clock.Advance(-7200);
  // The time counted by now is 1 + 3 = 4 s, one short of the limit, although the trusted clock has
  // jumped an hour ahead and two back. The next frame makes it 5.
  for (int i = 0; i < 3; ++i) Frame(1.0);
  EXPECT_TRUE(runner.IsRunningRoutine(send));
  Frame(1.0);
  EXPECT_FALSE(runner.IsRunningRoutine(send));
  EXPECT_EQ(request->Error()->Error(), "VRNWebRequest custom timeout at 0% progress after 5 seconds");
}

TEST_F(VRNWebRequestTest, WithoutAHostNothingIsSentAndTheRequestFailsAtOnce) {
  ServerSettings::Settings().GameApiHost.clear();
  auto request = VRNWebRequest::Post("WebService", "https:///v2/fern/userprops.php", host::HttpForm(), 5);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  EXPECT_FALSE(runner.IsRunningRoutine(send));  // ended inside the start call
  EXPECT_TRUE(fx.http->Requests().empty());
  ASSERT_TRUE(request->IsError());
  EXPECT_EQ(request->Error()->WebRequestResultType(), HttpResult::ConnectionError);
  EXPECT_EQ(request->ErrorMessage(),
            "[WebService] No server host is set in this build, so nothing was sent to "
            "https:///v2/fern/userprops.php");
}

TEST_F(VRNWebRequestTest, ARequestDroppedWhileWaitingStopsItsTransfer) {
  fx.http->On("POST", kUrl, R::Stall());
  // With a timeout of 0 the stalled transfer can't time out, so only dropping the request can end
  // it.
  auto request = Post(0);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  Frame();
  EXPECT_EQ(fx.http->ActiveCount(), 1u);
  // The destructor aborts the transfer at once, but the routine is still in the runner and has to
  // find out on its next step that its request is gone.
  request.reset();
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
  Frame();  // the routine notices and ends without touching the request
  EXPECT_FALSE(runner.IsRunningRoutine(send));
}

}  // namespace
}  // namespace fernwake::app
