#include "host/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/net/curl_transport.h"
#include "host/text/ascii.h"

namespace host {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string Escape(std::string_view text) {
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

std::mutex g_transport_mutex;
std::shared_ptr<HttpTransport> g_transport;

}  // namespace

std::string_view HttpFailureText(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::Timeout: return "Request timeout";
    case HttpFailure::CannotResolve: return "Cannot resolve destination host";
    case HttpFailure::CannotConnect: return "Cannot connect to destination host";
    case HttpFailure::ReceiveFailed: return "Failed to receive data";
    case HttpFailure::SslFailed: return "Unable to complete SSL connection";
    case HttpFailure::Aborted: return "Request aborted";
    case HttpFailure::DataProcessing: return "Data Processing Error";
  }
  return "Unknown Error";
}

std::string_view HttpReasonPhrase(long status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Entity";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown HTTP Error";
  }
}

std::string HttpStatusErrorText(long status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(HttpReasonPhrase(status));
}

HttpResponse HttpResponse::Failed(HttpFailure failure) {
  HttpResponse response;
  response.result =
      failure == HttpFailure::DataProcessing ? HttpResult::DataProcessingError : HttpResult::ConnectionError;
  response.error = std::string(HttpFailureText(failure));
  return response;
}

HttpResponse HttpResponse::Answered(long status, std::vector<HttpHeader> headers, std::string body) {
  HttpResponse response;
  response.status = status;
  response.headers = std::move(headers);
  response.body = std::move(body);
  if (status >= 400) {
    response.result = HttpResult::ProtocolError;
    response.error = HttpStatusErrorText(status);
  } else {
    response.result = HttpResult::Success;
  }
  return response;
}

namespace Http {

std::shared_ptr<HttpTransport> Transport() {
  std::lock_guard lock(g_transport_mutex);
  if (!g_transport) g_transport = std::make_shared<CurlTransport>();
  return g_transport;
}

void SetTransport(std::shared_ptr<HttpTransport> transport) {
  std::lock_guard lock(g_transport_mutex);
  g_transport = std::move(transport);
}

void ResetTransport() { SetTransport(nullptr); }

void Poll() {
  std::shared_ptr<HttpTransport> transport;
  {
    std::lock_guard lock(g_transport_mutex);
    transport = g_transport;
  }
  if (transport) transport->Poll();
}

int PollEachFrame(Host& host) {
  // Main thread only, like the host itself.
  static Host* polledHost = nullptr;
  static int pollerId = 0;
  if (polledHost == &host && pollerId != 0 && host.HasAsyncPoller(pollerId)) return pollerId;
  pollerId = host.AddAsyncPoller([] { Poll(); });
  polledHost = &host;
  return pollerId;
}

}  // namespace Http

void HttpForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::string HttpForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out += '&';
    out += Escape(name);
    out += '=';
    out += Escape(value);
  }
  return out;
}

HttpRequest::HttpRequest(std::string method, std::string url) {
  spec_.method = std::move(method);
  spec_.url = std::move(url);
}

HttpRequest::~HttpRequest() {
  if (transport_ && transfer_ != 0 && !IsDone()) transport_->Cancel(transfer_);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest("GET", std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::Head(std::string url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest("HEAD", std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const HttpForm& form) {
  auto request = std::shared_ptr<HttpRequest>(new HttpRequest("POST", std::move(url)));
  request->spec_.body = form.Encode();
  request->spec_.contentType = "application/x-www-form-urlencoded";
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::PostRaw(std::string url, std::string body, std::string contentType) {
  auto request = std::shared_ptr<HttpRequest>(new HttpRequest("POST", std::move(url)));
  request->spec_.body = std::move(body);
  request->spec_.contentType = std::move(contentType);
  return request;
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
  if (sent_ || disposed_) {
    EngineLog::Error("[HttpRequest] Headers cannot be set once the request was sent.");
    return;
  }
  if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
    EngineLog::Error("[HttpRequest] Refused header '" + (HasLineBreak(name) ? std::string("?") : name) +
                     "': names must be non-empty and neither may hold a line break.");
    return;
  }
  for (auto& header : spec_.headers) {
    if (EqualsIgnoreAsciiCase(header.first, name)) {
      header.second = std::move(value);
      return;
    }
  }
  spec_.headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetTimeout(int seconds) { spec_.timeoutSeconds = std::max(seconds, 0); }

std::shared_ptr<AsyncOp> HttpRequest::Send() {
  if (disposed_) {
    EngineLog::Error("[HttpRequest] Cannot send a disposed request.");
    return op_;
  }
  if (sent_) {
    EngineLog::Error("[HttpRequest] The request was already sent.");
    return op_;
  }
  sent_ = true;
  transport_ = Http::Transport();
  std::weak_ptr<HttpRequest> weak = weak_from_this();
  transfer_ = transport_->Begin(spec_, [weak](HttpResponse response) {
    if (auto self = weak.lock()) self->Finish(std::move(response));
  });
  return op_;
}

void HttpRequest::OnDone(std::function<void()> callback) {
  if (!callback) return;
  if (IsDone()) {
    callback();
    return;
  }
  on_done_.push_back(std::move(callback));
}

void HttpRequest::Finish(HttpResponse response) {
  if (IsDone()) return;
  response_ = std::move(response);
  transfer_ = 0;
  // Callbacks may drop the last other owner of this request.
  auto keep = shared_from_this();
  auto callbacks = std::move(on_done_);
  on_done_.clear();
  // One failing callback must not keep the others, or a routine waiting on the operation, from
  // learning that the request is done.
  for (auto& callback : callbacks) {
    try {
      callback();
    } catch (const std::exception& e) {
      EngineLog::Exception(e.what());
    } catch (...) {
      EngineLog::Exception("unknown exception");
    }
  }
  op_->Complete();
}

float HttpRequest::DownloadProgress() const {
  if (IsDone()) return 1.0f;
  if (!sent_ || !transport_ || transfer_ == 0) return 0.0f;
  float progress = transport_->DownloadProgress(transfer_);
  if (!(progress >= 0.0f)) return 0.0f;  // also catches NaN
  return std::min(progress, 1.0f);
}

std::optional<std::string> HttpRequest::ResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : response_.headers) {
    if (EqualsIgnoreAsciiCase(key, name)) return value;
  }
  return std::nullopt;
}

void HttpRequest::Abort() {
  if (!sent_ || IsDone()) return;
  if (transport_ && transfer_ != 0) transport_->Cancel(transfer_);
  Finish(HttpResponse::Failed(HttpFailure::Aborted));
}

void HttpRequest::Dispose() {
  if (disposed_) return;
  Abort();
  disposed_ = true;
  spec_.body.clear();
  spec_.body.shrink_to_fit();
  response_.body.clear();
  response_.body.shrink_to_fit();
  response_.headers.clear();
  on_done_.clear();
  transport_.reset();
  // Nobody waits forever on a request that will never be sent.
  op_->Complete();
}

}  // namespace host
