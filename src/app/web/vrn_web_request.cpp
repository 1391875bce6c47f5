/*
 * Wraps one HTTP client request in a coroutine that polls it once per frame and turns a missing
 * host, a client failure or a stalled download into one stored error. Post and Get only build the
 * request; Send starts it and records when the progress last moved, which ShouldTimeOut compares
 * with the timeout. The routine shares ownership of the client request and watches its owner
 * through a weak pointer, because the owner may dispose or destroy the object between two frames.
 */
#include "app/web/vrn_web_request.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/web/server_settings.h"
#include "foundation/text/format.h"
#include "host/loop/host.h"

namespace fernwake::app {

namespace {

// Equal within one millionth of the larger magnitude, or 8 times the smallest float near zero.
bool Approximately(float a, float b) {
  // The comparison below is strict, so the floor is what makes 0 equal to 0. Without it the
  // tolerance would be 0 there, a download stuck at 0 would count as moving in every frame, and
  // its timeout would never fire.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

// Monotonic: a correction of the trusted clock must neither fire nor hold back a timeout.
double RealTime() { return host::Host::Get().clocks().realtimeSinceStartup; }

// DownloadHandler returns a reference, so the empty text has to outlive the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

std::optional<std::string> ContextOrNone(const std::string& context) {
  if (context.empty()) return std::nullopt;
  return context;
}

}  // namespace

// The message is built from the members, as the parameters are already moved from. This relies on
// _message being declared after _context, _error and _responseCode.
VRNWebRequestError::VRNWebRequestError(host::HttpResult webRequestResultType, bool hasTimedOut, int64_t responseCode,
                                       std::string error, std::optional<std::string> context)
    : _webRequestResultType(webRequestResultType),
      _hasTimedOut(hasTimedOut),
      _responseCode(responseCode),
      _error(std::move(error)),
      _context(std::move(context)),
      _message(FormatErrorMessage(_context, _error, _responseCode)) {}

VRNWebRequestError::VRNWebRequestError(int64_t responseCode, std::string error, std::optional<std::string> context)
    : VRNWebRequestError(host::HttpResult::ProtocolError, false, responseCode, std::move(error), std::move(context)) {}

VRNWebRequestError::VRNWebRequestError(std::string error, std::optional<std::string> context)
    : VRNWebRequestError(host::HttpResult::ConnectionError, false, -1, std::move(error), std::move(context)) {}

std::string VRNWebRequestError::FormatErrorMessage(const std::optional<std::string>& context, const std::string& error,
                                                   int64_t responseCode) {
  // Context "WebService", error "Not found" and code 404 give "[WebService] Not found [HTTP code:
  // 404]".
  std::string message;
  if (context && !context->empty()) message += "[" + *context + "] ";
  message += error;
  if (responseCode != -1) message += " [HTTP code: " + std::to_string(responseCode) + "]";
  return message;
}

VRNWebRequest::VRNWebRequest(std::string context, std::string url, std::shared_ptr<host::HttpRequest> request,
                             int timeoutSeconds)
    : _context(std::move(context)), _url(std::move(url)), _uwr(std::move(request)), _timeoutSeconds(timeoutSeconds) {}

VRNWebRequest::~VRNWebRequest() { Dispose(); }

std::unique_ptr<VRNWebRequest> VRNWebRequest::Post(std::string context, std::string url,
                                                   const host::HttpForm& parameters, int timeoutSeconds) {
  // The client's own timeout stays unset: this request keeps its own, measured on the host's real time.
  auto request = host::HttpRequest::PostForm(url, parameters);
  // The constructor is private, which rules out make_unique. The url is moved only now, after the
  // client request was built from it.
  return std::unique_ptr<VRNWebRequest>(
      new VRNWebRequest(std::move(context), std::move(url), std::move(request), timeoutSeconds));
}

std::unique_ptr<VRNWebRequest> VRNWebRequest::Get(std::string context, std::string url, int timeoutSeconds) {
  auto request = host::HttpRequest::Get(url);
  return std::unique_ptr<VRNWebRequest>(
      new VRNWebRequest(std::move(context), std::move(url), std::move(request), timeoutSeconds));
}

const std::string& VRNWebRequest::DownloadHandler() const { return _uwr ? _uwr->Text() : EmptyText(); }

void VRNWebRequest::Dispose() {
  if (_uwr) {
    // Dropping the pointer alone would not stop the transfer, since a waiting Send routine holds
    // its own reference.
    _uwr->Dispose();
    _uwr.reset();
  }
  _error.reset();
}

bool VRNWebRequest::ShouldTimeOut() const {
  if (_timeoutSeconds < 1) return false;
  // With a timeout of 5 and the last movement at 12.0, this turns true at 17.0.
  return RealTime() - _lastProgressTime >= _timeoutSeconds;
}

int64_t VRNWebRequest::ResponseCodeOf(const host::HttpRequest& request) {
  // The client reports 0 when no answer came at all.
  return request.ResponseCode() > 0 ? request.ResponseCode() : -1;
}

host::Routine VRNWebRequest::SendWebRequest() { return Send(this, _alive, _uwr); }

host::Routine VRNWebRequest::Send(VRNWebRequest* self, std::weak_ptr<int> alive,
                                  std::shared_ptr<host::HttpRequest> request) {
  self->_error.reset();
  if (!request) {
    self->_error.emplace("The request was disposed before it was sent", ContextOrNone(self->_context));
    co_return;
  }
  if (ServerSettings::HasNoHost(self->_url)) {
    self->_error.emplace(ServerSettings::MissingHostText(self->_url), ContextOrNone(self->_context));
    co_return;
  }
  request->Send();
  self->_startTime = RealTime();
  self->_lastProgressTime = self->_startTime;
  self->_lastProgressValue = 0.0f;

  while (!request->IsDone()) {
    const float progress = request->DownloadProgress();
    if (!Approximately(progress, self->_lastProgressValue)) {
      self->_lastProgressTime = RealTime();
      self->_lastProgressValue = progress;
    }
    // Tested after the progress update, so movement seen in this frame restarts the count before
    // it is judged.
    if (self->ShouldTimeOut()) {
      const double seconds = RealTime() - self->_startTime;
      std::string text = "VRNWebRequest custom timeout at " +
                         foundation::formatting::ShortestText(self->_lastProgressValue * 100.0f) +
                         "% progress after " + foundation::formatting::ShortestText(seconds) + " seconds";
      // The abort comes before Result and the response code are read, so the error records what
      // the client reports afterwards.
      request->Abort();
      self->_error.emplace(request->Result(), true, ResponseCodeOf(*request), std::move(text),
                           ContextOrNone(self->_context));
      co_return;
    }
    // During this wait the owner can destroy self, so alive must be tested before self is read
    // again. A disposed request is noticed by its null _uwr, which differs from request. Either
    // way the routine ends without setting an error.
    co_yield host::NextFrame{};
    // The owner let go of the request while this routine waited.
    if (alive.expired() || self->_uwr != request) co_return;
  }
  if (!self->_error && request->Result() != host::HttpResult::Success) {
    self->_error.emplace(request->Result(), false, ResponseCodeOf(*request), request->Error(),
                         ContextOrNone(self->_context));
  }
}

}  // namespace fernwake::app
