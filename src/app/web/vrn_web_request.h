#pragma once
// One form POST to a game server, tagged with its caller (the context that heads its error
// messages), with a timeout that counts from the last change of download progress on the host's
// monotonic real time (not the trusted clock, which jumps when the server confirms the time): a
// slow download that keeps moving never times out, a request whose progress stands still (a server
// that never answers) is aborted. Failures become a typed error with a ready-made message.
//
//   auto request = VRNWebRequest::Post("WebService", url, form, 5);
//   co_yield request->SendWebRequest();
//   if (request->IsError()) host::EngineLog::Warning(request->ErrorMessage());
//
// One object per request; the owner disposes it once it has read the result (the destructor does
// too, so a routine dropped while waiting still releases its request).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/net/http.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class VRNWebRequestError {
 public:
  VRNWebRequestError(host::HttpResult webRequestResultType, bool hasTimedOut, int64_t responseCode, std::string error,
                     std::optional<std::string> context = std::nullopt);
  // A protocol error that did not time out.
  VRNWebRequestError(int64_t responseCode, std::string error, std::optional<std::string> context);
  // A connection error without a status code.
  VRNWebRequestError(std::string error, std::optional<std::string> context);

  host::HttpResult WebRequestResultType() const { return _webRequestResultType; }
  bool HasTimedOut() const { return _hasTimedOut; }
  // -1 when there is none.
  int64_t ResponseCode() const { return _responseCode; }
  const std::string& Error() const { return _error; }
  const std::optional<std::string>& Context() const { return _context; }
  const std::string& Message() const { return _message; }

  // "[context] " when there is a context, then the error, then " [HTTP code: N]" unless N is -1.
  static std::string FormatErrorMessage(const std::optional<std::string>& context, const std::string& error,
                                        int64_t responseCode);

 private:
  host::HttpResult _webRequestResultType;
  bool _hasTimedOut;
  int64_t _responseCode;
  std::string _error;
  std::optional<std::string> _context;
  std::string _message;
};

class VRNWebRequest {
 public:
  static constexpr const char* TimeoutTextFormat = "{0} custom timeout at {1}% progress after {2} seconds";

  // Builds the form POST; nothing is sent yet. A timeout below 1 never times out.
  static std::unique_ptr<VRNWebRequest> Post(std::string context, std::string url, const host::HttpForm& parameters,
                                             int timeoutSeconds);
  // Builds a GET with the same no-progress timeout; nothing is sent yet.
  static std::unique_ptr<VRNWebRequest> Get(std::string context, std::string url, int timeoutSeconds);
  ~VRNWebRequest();
  VRNWebRequest(const VRNWebRequest&) = delete;
  VRNWebRequest& operator=(const VRNWebRequest&) = delete;

  // Sends and finishes when the HTTP client is done or the no-progress timeout fired. An address
  // without a host (the build sets none for that server) sends nothing and fails at once.
  host::Routine SendWebRequest();

  bool IsError() const { return _error.has_value(); }
  // The error's message, or the empty text.
  std::string ErrorMessage() const { return _error ? _error->Message() : std::string(); }
  const std::optional<VRNWebRequestError>& Error() const { return _error; }
  // The HTTP client's download progress, 0..1 (0 after Dispose).
  float DownloadProgress() const { return _uwr ? _uwr->DownloadProgress() : 0.0f; }
  // The response body; empty after Dispose.
  const std::string& DownloadHandler() const;
  const std::string& Context() const { return _context; }
  const std::string& Url() const { return _url; }
  // Releases the HTTP request (a running one is aborted) and clears the error. Further calls do nothing.
  void Dispose();
  bool Disposed() const { return _uwr == nullptr; }

  // At least the timeout (fractional seconds) of real time has passed since the progress last
  // changed; never for a timeout below 1.
  bool ShouldTimeOut() const;

 private:
  VRNWebRequest(std::string context, std::string url, std::shared_ptr<host::HttpRequest> request, int timeoutSeconds);
  static host::Routine Send(VRNWebRequest* self, std::weak_ptr<int> alive, std::shared_ptr<host::HttpRequest> request);
  static int64_t ResponseCodeOf(const host::HttpRequest& request);

  std::string _context;
  std::string _url;
  std::shared_ptr<host::HttpRequest> _uwr;
  int _timeoutSeconds;
  // Seconds of the host's real time since start.
  double _startTime = 0;
  double _lastProgressTime = 0;
  float _lastProgressValue = 0.0f;
  std::optional<VRNWebRequestError> _error;
  // Lets a send routine that outlives its request (its owner dropped the request) end quietly.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::app
