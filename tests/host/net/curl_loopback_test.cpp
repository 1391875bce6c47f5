// The curl transport against a real HTTP server on 127.0.0.1; every wait is bounded.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "host/core/log.h"
#include "host/net/curl_transport.h"
#include "host/net/http.h"
#include "support/byte_gate.h"

namespace host {
namespace {

// Runs an httplib server on its own thread for each test and installs a curl transport in Http,
// which the tests drive by polling. The handlers run off the test's thread, so gate_ is what
// decides when a piece of a body may leave.
class CurlLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Echo", req.get_header_value("X-Token"));
      res.set_content("hello", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    // Four pieces of 1000 bytes, each sent once the test releases it; with and without a length.
    // Not a text type, so that the server does not compress (and hold back) the pieces.
    auto piece = [this](size_t offset, httplib::DataSink& sink) {
      // The offset gives the piece's number, so offset 2000 waits for number 2. Returning false
      // ends the transfer, so a wait that fails does not leave the handler stuck.
      if (!gate_.WaitFor(static_cast<int>(offset / 1000))) return false;
      std::string bytes(1000, 'x');
      return sink.write(bytes.data(), bytes.size());
    };
    server_.Get("/pieces", [piece](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(4000, "application/octet-stream",
                               [piece](size_t offset, size_t, httplib::DataSink& sink) { return piece(offset, sink); });
    });
    server_.Get("/chunked", [piece](const httplib::Request&, httplib::Response& res) {
      // The count lives behind a shared pointer because httplib stores a copy of the lambda and
      // calls it once per piece; a plain captured value would be const in its body.
      auto sent = std::make_shared<size_t>(0);
      res.set_chunked_content_provider("application/octet-stream", [piece, sent](size_t, httplib::DataSink& sink) {
        // Without a length, only done() tells the client that the body is complete; it comes on
        // the fifth call, after four pieces of 1000 bytes.
        if (*sent == 4000) {
          sink.done();
          return true;
        }
        bool ok = piece(*sent, sink);
        *sent += 1000;
        return ok;
      });
    });
    // One request per connection, so that stopping the server never waits on an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known here, and the system picks a free one,
    // so that test runs side by side do not collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Listening begins on the other thread, so this waits for it, at most 500 × 2 ms = 1 s.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Http::SetTransport(transport_);
  }
  void TearDown() override {
    // The order matters. Opening the gate first lets a handler that still waits for a release
    // finish; otherwise it could hold up the join below. Http then lets go of the transport before
    // the fixture drops its own pointer, and the server stops last.
    gate_.Open();
    Http::ResetTransport();
    transport_.reset();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Polls like the frame loop does, for at most five seconds.
  void RunUntilDone(const std::shared_ptr<HttpRequest>& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
      Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT in a helper leaves only the helper, so the test goes on to its own checks.
    ASSERT_TRUE(request->IsDone()) << request->Url();
  }

  // Polls until the request's progress differs from `from` (or it is done), for at most five seconds.
  float PollUntilProgressLeaves(const std::shared_ptr<HttpRequest>& request, float from) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->IsDone() && request->DownloadProgress() == from && std::chrono::steady_clock::now() < deadline) {
      Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // After a timeout this is still the old value, so the caller's comparison fails instead of the
    // loop hanging.
    return request->DownloadProgress();
  }

  fernwake::testing::ByteGate gate_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>();
};

TEST_F(CurlLoopbackTest, GetHeadAndPostsReachTheServer) {
  auto get = HttpRequest::Get(Url("/hello"));
  get->SetRequestHeader("X-Token", "abc");
  get->Send();
  // Sending never waits for the answer.
  EXPECT_FALSE(get->IsDone());
  RunUntilDone(get);
  EXPECT_EQ(get->Result(), HttpResult::Success);
  EXPECT_EQ(get->ResponseCode(), 200);
  EXPECT_EQ(get->Text(), "hello");
  // The server wrote X-Echo; the lookup ignores case.
  EXPECT_EQ(get->ResponseHeader("x-echo"), "abc");

  auto head = HttpRequest::Head(Url("/hello"));
  head->Send();
  RunUntilDone(head);
  EXPECT_EQ(head->Result(), HttpResult::Success);
  // A HEAD request gets the headers of the GET answer, its length included, but no body.
  EXPECT_TRUE(head->ResponseHeader("Content-Length").has_value());
  EXPECT_EQ(head->Text(), "");

  HttpForm form;
  form.AddField("name", "a b");
  form.AddField("n", "1");
  auto post = HttpRequest::PostForm(Url("/echo"), form);
  post->Send();
  RunUntilDone(post);
  EXPECT_EQ(post->Text(), "application/x-www-form-urlencoded|name=a%20b&n=1");

  auto raw = HttpRequest::PostRaw(Url("/echo"), "{\"k\":2}", "application/json");
  raw->Send();
  RunUntilDone(raw);
  EXPECT_EQ(raw->Text(), "application/json|{\"k\":2}");
}

TEST_F(CurlLoopbackTest, FailuresMapToTheClientTexts) {
  auto fail = HttpRequest::Get(Url("/fail"));
  fail->Send();
  RunUntilDone(fail);
  EXPECT_EQ(fail->Result(), HttpResult::ProtocolError);
  EXPECT_EQ(fail->ResponseCode(), 500);
  // The text is built like a status line, and an error status keeps its body readable.
  EXPECT_EQ(fail->Error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(fail->Text(), "broken");

  auto slow = HttpRequest::Get(Url("/slow"));
  // The handler sleeps for 1.5 s, so a limit of one second runs out before the answer.
  slow->SetTimeout(1);
  slow->Send();
  RunUntilDone(slow);
  EXPECT_EQ(slow->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(slow->Error(), "Request timeout");

  // A port nothing listens on: bind one, then close it.
  int closed_port = 0;
  {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The port was left 0 for bind, so the system chose one; getsockname reads which.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    closed_port = ntohs(address.sin_port);
    ::close(fd);
  }
  auto refused = HttpRequest::Get("http://127.0.0.1:" + std::to_string(closed_port) + "/");
  refused->Send();
  RunUntilDone(refused);
  EXPECT_EQ(refused->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(refused->Error(), "Cannot connect to destination host");

  // curl itself can read file URLs, so the empty text shows that no local file came through.
  auto file = HttpRequest::Get("file:///etc/hostname");
  file->Send();
  RunUntilDone(file);
  EXPECT_EQ(file->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(file->Text(), "");
}

TEST_F(CurlLoopbackTest, DownloadProgressFollowsTheBodyBytes) {
  auto request = HttpRequest::Get(Url("/pieces"));
  EXPECT_EQ(request->DownloadProgress(), 0.0f);
  request->Send();
  for (int i = 0; i < 20; ++i) Http::Poll();
  EXPECT_EQ(request->DownloadProgress(), 0.0f);  // headers only, no body yet
  for (float expected : {0.25f, 0.5f, 0.75f}) {
    gate_.Release();
    // Each release adds 1000 of 4000 bytes. The poll starts from the value before, so the first
    // round waits from 0 until it reads 0.25.
    EXPECT_EQ(PollUntilProgressLeaves(request, expected - 0.25f), expected);
  }
  EXPECT_FALSE(request->IsDone());
  gate_.Release();
  RunUntilDone(request);
  EXPECT_EQ(request->Result(), HttpResult::Success);
  EXPECT_EQ(request->Text().size(), 4000u);
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
}

TEST_F(CurlLoopbackTest, ABodyOfUnknownLengthStillShowsProgressBelowOne) {
  auto request = HttpRequest::Get(Url("/chunked"));
  request->Send();
  float last = 0.0f;
  for (int piece = 0; piece < 3; ++piece) {
    gate_.Release();
    float now = PollUntilProgressLeaves(request, last);
    EXPECT_GT(now, last) << "piece " << piece;
    // With no total there is no true fraction, so only growth is checked, and 1 is kept for a
    // finished request.
    EXPECT_LT(now, 1.0f);
    last = now;
  }
  gate_.Release();
  RunUntilDone(request);
  EXPECT_EQ(request->Text().size(), 4000u);
}

TEST_F(CurlLoopbackTest, AbortStopsARunningTransfer) {
  auto slow = HttpRequest::Get(Url("/slow"));
  slow->Send();
  // One poll gets the transfer going, so Abort has to take it out of the transport while the
  // answer is still outstanding.
  Http::Poll();
  slow->Abort();
  EXPECT_EQ(slow->Error(), "Request aborted");
  EXPECT_EQ(transport_->ActiveCount(), 0u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(CurlTransportPlainHttpTest, OnlyLoopbackAuthoritiesAreReachedOverPlainHttp) {
  LogCapture logs;
  CurlTransport transport;
  struct Authority {
    const char* authority;
    bool accepted;
  };
  const Authority authorities[] = {
      {"127.0.0.1:8080", true},       {"localhost:9000", true},          {"api.fern.test:443", false},
      {"127.0.0.1.evil.test", false}, {"user@127.0.0.1:8080", false},    {"127.0.0.1:8080/path", false},
  };
  // The loop also sets up the second half: accepted authorities stay in the transport, and
  // Destination below still knows port 8080 after port 9000 was added and others were refused.
  for (const Authority& a : authorities) EXPECT_EQ(transport.ReachOverPlainHttp(a.authority), a.accepted) << a.authority;
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Only a loopback address is reached over plain HTTP, not api.fern.test:443"));

  struct Url {
    const char* url;
    const char* destination;
  };
  const Url urls[] = {
      {"https://127.0.0.1:8080/v2/fern/error.php", "http://127.0.0.1:8080/v2/fern/error.php"},
      {"https://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://127.0.0.1:80801/v2/fern/error.php", "https://127.0.0.1:80801/v2/fern/error.php"},  // another port
      {"https://127.0.0.1:8081/x", "https://127.0.0.1:8081/x"},
      {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
      {"https://api.fern.test/v2/fern/error.php", "https://api.fern.test/v2/fern/error.php"},
  };
  // The whole authority has to match: port 80801 begins with the digits of 8080 but keeps its
  // https. For an accepted authority just the scheme changes, and a URL without a path gains none.
  for (const Url& u : urls) EXPECT_EQ(transport.Destination(u.url), u.destination) << u.url;
}

}  // namespace
}  // namespace host
