/*
 * Runs HttpRequest against a fake transport that answers from scripted replies, with no network. A
 * test scripts a route, sends a request and then polls; each poll is a frame in which waiting
 * replies come nearer and finished ones set the result and call back. Http holds the transport as
 * static state, so the fixture installs a new fake for each test and takes it out afterwards.
 */
#include "host/net/http.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "host/core/log.h"
#include "host/net/fake_transport.h"

namespace host {
namespace {

using R = FakeTransport::Reply;

class HttpFakeTest : public ::testing::Test {
 protected:
  void SetUp() override { Http::SetTransport(fake_); }
  void TearDown() override { Http::ResetTransport(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Http::Poll();
  }
  std::shared_ptr<FakeTransport> fake_ = std::make_shared<FakeTransport>();
};

TEST_F(HttpFakeTest, FailuresAndErrorStatusesGiveTheirKindsAndTexts) {
  struct Case {
    FakeTransport::Reply reply;
    HttpResult result;
    const char* error;
  };
  const Case cases[] = {
      {R::Fail(HttpFailure::Timeout), HttpResult::ConnectionError, "Request timeout"},
      {R::Fail(HttpFailure::CannotResolve), HttpResult::ConnectionError, "Cannot resolve destination host"},
      {R::Fail(HttpFailure::CannotConnect), HttpResult::ConnectionError, "Cannot connect to destination host"},
      {R::Fail(HttpFailure::ReceiveFailed), HttpResult::ConnectionError, "Failed to receive data"},
      {R::Fail(HttpFailure::SslFailed), HttpResult::ConnectionError, "Unable to complete SSL connection"},
      {R::Fail(HttpFailure::DataProcessing), HttpResult::DataProcessingError, "Data Processing Error"},
      {R::Answer(404, "gone"), HttpResult::ProtocolError, "HTTP/1.1 404 Not Found"},
      {R::Answer(500), HttpResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
      {R::Answer(599), HttpResult::ProtocolError, "HTTP/1.1 599 Unknown HTTP Error"},
      {R::Answer(204), HttpResult::Success, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The same route is scripted anew in each round, so the latest reply has to replace the one
    // before.
    fake_->On("GET", "https://api.test/x", c.reply);
    auto request = HttpRequest::Get("https://api.test/x");
    auto op = request->Send();
    // Send only starts the request: even a reply without latency waits for the next poll.
    EXPECT_EQ(request->Result(), HttpResult::InProgress);
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(request->Result(), c.result);
    EXPECT_EQ(request->Error(), c.error);
    // A transport failure leaves neither body nor status code, while an error status such as 404
    // keeps both.
    EXPECT_EQ(request->Text(), c.reply.failure ? "" : c.reply.body);
    EXPECT_EQ(request->ResponseCode(), c.reply.failure ? 0 : c.reply.status);
  }
}

TEST_F(HttpFakeTest, ScriptedProgressRunsUntilTheAnswer) {
  fake_->On("GET", "https://api.test/big", R::Answer(200, "body").After(5).ProgressAt(2, 0.25f).ProgressAt(4, 0.5f));
  fake_->On("GET", "https://api.test/stuck", R::Stall().ProgressAt(1, 0.1f));
  auto big = HttpRequest::Get("https://api.test/big");
  auto stuck = HttpRequest::Get("https://api.test/stuck");
  EXPECT_EQ(big->DownloadProgress(), 0.0f);
  big->Send();
  stuck->Send();
  // One value per poll: the second brings 0.25, the fourth 0.5, and a value holds until the next
  // is due. After(5) leaves five polls without an answer, so the sixth one finishes.
  const float expected[] = {0.0f, 0.25f, 0.25f, 0.5f, 0.5f};
  for (float e : expected) {
    Frames(1);
    EXPECT_FALSE(big->IsDone());
    EXPECT_EQ(big->DownloadProgress(), e);
  }
  Frames(1);
  EXPECT_TRUE(big->IsDone());
  EXPECT_EQ(big->DownloadProgress(), 1.0f);
  EXPECT_EQ(stuck->DownloadProgress(), 0.1f);
  stuck->Abort();
  EXPECT_EQ(stuck->DownloadProgress(), 1.0f);  // done, if only by the abort
}

TEST_F(HttpFakeTest, UnknownRouteCannotResolve) {
  // No route is scripted for this address, which the fake treats as a host that cannot be found.
  auto request = HttpRequest::Get("https://nowhere.test/");
  request->Send();
  Frames(1);
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(request->Error(), "Cannot resolve destination host");
}

TEST_F(HttpFakeTest, AnswersAfterItsLatencyAndCallsBackOnce) {
  fake_->On("HEAD", "https://api.test/time.html",
            R::Answer(200).Header("Date", "Sat, 26 Dec 2026 10:00:00 GMT").After(2));
  auto request = HttpRequest::Head("https://api.test/time.html");
  int calls = 0;
  request->OnDone([&] { ++calls; });
  request->Send();
  // After(2) lets two polls pass and answers in the third.
  Frames(2);
  EXPECT_FALSE(request->IsDone());
  Frames(1);
  EXPECT_TRUE(request->IsDone());
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->ResponseHeader("date"), "Sat, 26 Dec 2026 10:00:00 GMT");
  EXPECT_EQ(request->ResponseHeader("X-Missing"), std::nullopt);
}

TEST_F(HttpFakeTest, RecordsMethodBodyHeadersAndTimeout) {
  HttpForm form;
  form.AddField("user", "a b&c=d");
  form.AddField("id", "7");
  form.AddField("utf", "\xC3\xA9");
  auto post = HttpRequest::PostForm("https://api.test/post", form);
  post->SetRequestHeader("Authorization", "Bearer t");
  post->SetRequestHeader("authorization", "Bearer u");  // same header, replaced
  post->SetRequestHeader("AuthAPIKey", "k");
  post->SetTimeout(60);
  post->Send();
  auto raw = HttpRequest::PostRaw("https://api.test/raw", "{\"a\":1}", "application/json");
  raw->Send();

  ASSERT_EQ(fake_->Requests().size(), 2u);
  const auto& sent = fake_->Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  // Values are percent-encoded byte by byte, so the & and = inside one cannot be taken for
  // separators, and é becomes %C3%A9.
  EXPECT_EQ(sent.body, "user=a%20b%26c%3Dd&id=7&utf=%C3%A9");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.timeoutSeconds, 60);
  ASSERT_EQ(sent.headers.size(), 2u);
  // The second spelling replaced the value but kept the first one's name and place.
  EXPECT_EQ(sent.headers[0], (HttpHeader{"Authorization", "Bearer u"}));
  EXPECT_EQ(sent.headers[1], (HttpHeader{"AuthAPIKey", "k"}));
  EXPECT_EQ(fake_->Requests()[1].body, "{\"a\":1}");
  EXPECT_EQ(fake_->Requests()[1].contentType, "application/json");
}

TEST_F(HttpFakeTest, HeadersWithLineBreaksAndChangesAfterSendAreRefused) {
  LogCapture logs;
  auto request = HttpRequest::Get("https://api.test/x");
  // A line break would let a value add a header of its own; such a header is dropped whole and
  // logged.
  request->SetRequestHeader("X-A", "1\r\nX-Injected: 2");
  request->SetRequestHeader("X-B\n", "1");
  request->SetRequestHeader("", "1");
  request->Send();
  request->SetRequestHeader("X-Late", "1");
  // Sending twice returns the operation already running instead of starting another transfer.
  EXPECT_EQ(request->Send(), request->Operation());
  EXPECT_TRUE(fake_->Requests()[0].headers.empty());
  EXPECT_EQ(fake_->Requests().size(), 1u);
  // Three bad headers, one header set after sending and the second Send make five.
  EXPECT_EQ(logs.Count(LogLevel::Error), 5u);
}

TEST_F(HttpFakeTest, StalledRequestTimesOutOnItsClock) {
  double now = 0;
  fake_->SetClock([&] { return now; });
  fake_->On("POST", "https://api.test/slow", R::Stall());
  auto request = HttpRequest::PostForm("https://api.test/slow", HttpForm{});
  request->SetTimeout(60);
  request->Send();
  // The limit counts from Send at clock 0: at 59.9 s the request still waits, at exactly 60 s it
  // is over.
  now = 59.9;
  Frames(1);
  EXPECT_FALSE(request->IsDone());
  now = 60;
  Frames(1);
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(request->Error(), "Request timeout");
}

TEST_F(HttpFakeTest, AbortAndDisposeEndTheTransfer) {
  fake_->On("GET", "https://api.test/x", R::Answer(200).After(5));
  auto aborted = HttpRequest::Get("https://api.test/x");
  int calls = 0;
  aborted->OnDone([&] { ++calls; });
  aborted->Send();
  aborted->Abort();
  // Abort calls back on the spot, without a poll.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(aborted->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(aborted->Error(), "Request aborted");
  EXPECT_EQ(fake_->ActiveCount(), 0u);

  auto disposed = HttpRequest::Get("https://api.test/x");
  disposed->Send();
  disposed->Dispose();
  EXPECT_TRUE(disposed->Disposed());
  EXPECT_TRUE(disposed->Operation()->IsDone());
  EXPECT_EQ(fake_->ActiveCount(), 0u);
  // Enough polls for the scripted answer, due in the sixth, to show up if a transfer were still
  // running.
  Frames(10);
  EXPECT_EQ(calls, 1);

  // A request dropped while running frees its transfer.
  HttpRequest::Get("https://api.test/x")->Send();
  // The temporary pointer was the last owner, so the request ended with the statement above and
  // took its transfer along.
  EXPECT_EQ(fake_->ActiveCount(), 0u);
}

TEST_F(HttpFakeTest, CallbackMayStartAnotherRequest) {
  fake_->On("GET", "https://api.test/a", R::Answer(200, "a"));
  fake_->On("GET", "https://api.test/b", R::Answer(200, "b"));
  auto first = HttpRequest::Get("https://api.test/a");
  std::shared_ptr<HttpRequest> second;
  first->OnDone([&] {
    second = HttpRequest::Get("https://api.test/b");
    second->Send();
  });
  first->Send();
  Frames(1);
  ASSERT_TRUE(second);
  // A request sent from a callback is not answered in the poll that is still going on, but in the
  // next.
  EXPECT_FALSE(second->IsDone());
  Frames(1);
  EXPECT_EQ(second->Text(), "b");
}

TEST_F(HttpFakeTest, AThrowingDoneCallbackLeavesTheOthersAndTheOperationDone) {
  fake_->On("GET", "https://api.test/x", R::Answer(200, "ok"));
  auto request = HttpRequest::Get("https://api.test/x");
  int later = 0;
  request->OnDone([] { throw std::runtime_error("done callback failed"); });
  request->OnDone([&] { ++later; });
  auto op = request->Send();
  LogCapture logs;
  Frames(1);
  // The exception is caught and logged, so it stops neither the second callback nor the poll.
  EXPECT_EQ(later, 1);
  // A routine waiting on the operation resumes.
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(logs.Contains(LogLevel::Exception, "done callback failed"));
}

}  // namespace
}  // namespace host
