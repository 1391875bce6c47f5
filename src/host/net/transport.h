#pragma once
// The wire side of the HTTP client: a transport carries prepared requests and hands back answers.
// The curl transport talks to real servers; the fake transport answers from a route table in tests.
// Both report failures with the same result kinds and error texts, which callers match on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Host;

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

using HttpHeader = std::pair<std::string, std::string>;

// Failures below HTTP, each with its fixed error text. DataProcessing (an answer that could not be
// decoded) is a data-processing error; the others are connection errors.
enum class HttpFailure { Timeout, CannotResolve, CannotConnect, ReceiveFailed, SslFailed, Aborted, DataProcessing };

// "Request timeout", "Cannot resolve destination host", …
std::string_view HttpFailureText(HttpFailure failure);
// The standard reason phrase of a status code ("Not Found"); "Unknown HTTP Error" for codes without one.
std::string_view HttpReasonPhrase(long status);
// The error text of an answer whose status is an error: "HTTP/1.1 404 Not Found".
std::string HttpStatusErrorText(long status);

// What a transport is asked to send.
struct HttpRequestSpec {
  std::string method;  // "GET", "HEAD", "POST"
  std::string url;
  std::vector<HttpHeader> headers;  // in the order they were set
  std::string body;
  std::optional<std::string> contentType;
  int timeoutSeconds = 0;  // 0: no limit
};

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  long status = 0;
  std::string error;
  std::vector<HttpHeader> headers;  // in the order received
  std::string body;

  static HttpResponse Failed(HttpFailure failure);
  // A complete answer: success below 400, a protocol error with the status text from 400 on.
  static HttpResponse Answered(long status, std::vector<HttpHeader> headers, std::string body);
};

class HttpTransport {
 public:
  using DoneCallback = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;

  // Starts a transfer and returns its id. `done` is called once, from `Poll`, never inside `Begin`.
  virtual uint64_t Begin(HttpRequestSpec spec, DoneCallback done) = 0;
  // Drops a transfer; its callback is never called. Unknown or finished ids are ignored.
  virtual void Cancel(uint64_t id) = 0;
  // Moves every transfer on without blocking and calls the callbacks of those that ended.
  // Runs once per frame in the host's async-operations phase.
  virtual void Poll() = 0;
  virtual size_t ActiveCount() const = 0;
  // How far the body of a running transfer has come, 0..1, as of the last poll; 0 for unknown ids.
  virtual float DownloadProgress(uint64_t id) const = 0;
};

// The transport new requests go through. Until one is set this is a curl transport.
namespace Http {
std::shared_ptr<HttpTransport> Transport();
void SetTransport(std::shared_ptr<HttpTransport> transport);
// Back to the default curl transport (tests call this in tear-down).
void ResetTransport();
// Polls the current transport (what the host's async poller calls each frame).
void Poll();
// Registers Poll as an async poller of the host; returns the poller id. A reset host drops it.
// Asked again for a host that already polls, it returns the same id: the transport is polled once
// per frame however many owners ask for it.
int PollEachFrame(Host& host);
}  // namespace Http

}  // namespace host
