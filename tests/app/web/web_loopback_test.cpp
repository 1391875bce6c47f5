// Web requests over the curl transport against a real HTTP server on 127.0.0.1. The trusted clock
// is moved by the test and the server's bytes are released by the test, so no case waits for
// seconds of real time; every real wait is bounded.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/web/vrn_web_request.h"
#include "app/web/web_fixture.h"
#include "host/net/curl_transport.h"
#include "support/byte_gate.h"

namespace fernwake::app {
namespace {

using host::HttpResult;

// The server runs on its own thread while the routines advance on the test thread. The two gates
// join them: a handler blocks on its gate until the test releases or opens it.
class WebLoopbackTest : public testing::WebTest {
 protected:
  WebLoopbackTest() {
    server_.Post("/answer", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("userId = 5\nuid = " + req.get_param_value("uid"), "text/plain");
    });
    server_.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    // Holds the request until the test ends.
    server_.Post("/silent", [this](const httplib::Request&, httplib::Response& res) {
      // No test releases this gate, so the handler waits until the destructor opens it, ten
      // seconds at most.
      silentGate_.WaitFor(0, std::chrono::seconds(10));
      res.set_content("too late", "text/plain");
    });
    // Four pieces of 1000 bytes, each once the test releases it (not a text type, so nothing
    // compresses and holds the pieces back).
    server_.Post("/pieces", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(4000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The offset gives the number of the piece: offset 2000 waits for
                                 // index 2, the third release. Returning false ends the response
                                 // early.
                                 if (!pieceGate_.WaitFor(static_cast<int>(offset / 1000))) return false;
                                 std::string bytes(1000, 'p');
                                 return sink.write(bytes.data(), bytes.size());
                               });
    });
    server_.set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so port_ is known to the tests and not written
    // from two threads. The system picks a free port.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Takes the place of the fake transport from the base fixture until the destructor puts that
    // one back.
    host::Http::SetTransport(curl_);
  }
  ~WebLoopbackTest() override {
    // The gates open first, since a handler still blocked on one would hold up stopping and
    // joining the server. The thread is joined last because destroying a joinable std::thread ends
    // the process.
    silentGate_.Open();
    pieceGate_.Open();
    host::Http::SetTransport(fx.http);
    curl_.reset();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::unique_ptr<VRNWebRequest> Post(const std::string& path, int timeoutSeconds) {
    host::HttpForm form;
    form.AddField("uid", "unique 1");
    return VRNWebRequest::Post("WebService", "http://127.0.0.1:" + std::to_string(port_) + path, form,
                               timeoutSeconds);
  }
  // Frames without moving the trusted clock until `done` holds, for at most five seconds of real time.
  bool FramesUntil(const std::function<bool()>& done) {
    // The limit uses the steady clock because Frame(0.0) adds nothing to the time the request
    // counts, so a slow machine can't cause a timeout here.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Ended(const host::Routine& routine) const { return !runner.IsRunningRoutine(routine); }

  // Declared ahead of the server so that they are destroyed after it, as its handlers use them.
  fernwake::testing::ByteGate silentGate_;
  fernwake::testing::ByteGate pieceGate_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::shared_ptr<host::CurlTransport> curl_ = std::make_shared<host::CurlTransport>();
};

TEST_F(WebLoopbackTest, AnAnswerAndAServerError) {
  auto answer = Post("/answer", 5);
  host::Routine send = answer->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  ASSERT_TRUE(FramesUntil([&] { return Ended(send); }));
  EXPECT_FALSE(answer->IsError()) << answer->ErrorMessage();
  EXPECT_EQ(answer->DownloadHandler(), "userId = 5\nuid = unique 1");

  auto broken = Post("/broken", 5);
  send = broken->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  ASSERT_TRUE(FramesUntil([&] { return Ended(send); }));
  ASSERT_TRUE(broken->IsError());
  EXPECT_EQ(broken->Error()->WebRequestResultType(), HttpResult::ProtocolError);
  EXPECT_EQ(broken->Error()->ResponseCode(), 500);
  EXPECT_FALSE(broken->Error()->HasTimedOut());
  EXPECT_EQ(broken->ErrorMessage(), "[WebService] HTTP/1.1 500 Internal Server Error [HTTP code: 500]");
}

TEST_F(WebLoopbackTest, AServerThatNeverAnswersTimesOutOnTheTrustedClock) {
  auto request = Post("/silent", 5);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  // Four frames add up to 4 s, still under the limit of 5 s; the fifth reaches it.
  for (int second = 1; second < 5; ++second) {
    Frame(1.0);
    ASSERT_FALSE(Ended(send)) << second;
  }
  Frame(1.0);
  ASSERT_TRUE(Ended(send));
  ASSERT_TRUE(request->IsError());
  EXPECT_TRUE(request->Error()->HasTimedOut());
  EXPECT_EQ(request->Error()->ResponseCode(), -1);
  EXPECT_EQ(request->ErrorMessage(), "[WebService] VRNWebRequest custom timeout at 0% progress after 5 seconds");
  EXPECT_EQ(curl_->ActiveCount(), 0u);  // the transfer was aborted
}

TEST_F(WebLoopbackTest, ASlowDownloadThatKeepsMovingOutlastsTheLimit) {
  auto request = Post("/pieces", 5);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  // Four pieces, 4 s of trusted time apart: 16 s in all, never 5 s without progress.
  for (int piece = 0; piece < 4; ++piece) {
    Frame(4.0);
    ASSERT_FALSE(Ended(send)) << request->ErrorMessage();
    pieceGate_.Release();
    // With n pieces received the progress is n / 4, so the wait ends once the new piece has been
    // noticed. That restarts the timeout before the next 4 s step. On the last piece the routine
    // may also end here.
    const float before = 0.25f * static_cast<float>(piece);
    ASSERT_TRUE(FramesUntil([&] { return Ended(send) || request->DownloadProgress() > before; })) << piece;
  }
  ASSERT_TRUE(FramesUntil([&] { return Ended(send); }));
  EXPECT_FALSE(request->IsError()) << request->ErrorMessage();
  EXPECT_EQ(request->DownloadHandler().size(), 4000u);
}

TEST_F(WebLoopbackTest, ADownloadThatStopsMovingTimesOutFromItsLastProgress) {
  auto request = Post("/pieces", 5);
  host::Routine send = request->SendWebRequest();
  ASSERT_TRUE(runner.StartRoutine(send));
  Frame(3.0);
  pieceGate_.Release();
  ASSERT_TRUE(FramesUntil([&] { return request->DownloadProgress() > 0.0f; }));
  // The limit counts from the piece noticed at 3 s: 4.5 s is still short of 5, another 0.5 s
  // reaches it. The message gives the total, 3 + 4.5 + 0.5 = 8 s, and 1000 of 4000 bytes as 25%.
  Frame(4.5);
  ASSERT_FALSE(Ended(send));
  Frame(0.5);
  ASSERT_TRUE(Ended(send));
  EXPECT_EQ(request->ErrorMessage(), "[WebService] VRNWebRequest custom timeout at 25% progress after 8 seconds");
}

}  // namespace
}  // namespace fernwake::app
