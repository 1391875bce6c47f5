#pragma once
// The platform HTTP client: a prepared request (form POST, GET, HEAD, raw-body POST) with custom headers
// and a timeout, sent through the current transport and polled from the frame loop. After it is done the
// request holds the result kind, status code, error text, body and response headers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/net/transport.h"
#include "host/routines/async_op.h"

namespace host {

// Fields of a url-encoded form, sent in the order they were added.
class HttpForm {
 public:
  void AddField(std::string name, std::string value);
  const std::vector<HttpHeader>& Fields() const { return fields_; }
  bool Empty() const { return fields_.empty(); }
  // "name=value&…" with every byte outside A-Z a-z 0-9 - _ . ~ percent-encoded.
  std::string Encode() const;

 private:
  std::vector<HttpHeader> fields_;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  static std::shared_ptr<HttpRequest> Get(std::string url);
  static std::shared_ptr<HttpRequest> Head(std::string url);
  static std::shared_ptr<HttpRequest> PostForm(std::string url, const HttpForm& form);
  static std::shared_ptr<HttpRequest> PostRaw(std::string url, std::string body, std::string contentType);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Before sending. A header name or value holding a line break is refused with an error (it would let
  // the value add headers of its own); so is any change once sent.
  void SetRequestHeader(std::string name, std::string value);
  void SetTimeout(int seconds);  // 0 (the default): no limit; negative values count as 0
  int Timeout() const { return spec_.timeoutSeconds; }
  const std::string& Url() const { return spec_.url; }
  const std::string& Method() const { return spec_.method; }
  const HttpRequestSpec& Spec() const { return spec_; }

  // Starts the transfer through the current transport and returns the operation a routine can
  // yield to wait for it. A second send, or a send after `Dispose`, is refused with an error and
  // changes nothing (it returns the same operation).
  std::shared_ptr<AsyncOp> Send();
  // The request's operation: done when the request is done, or disposed.
  const std::shared_ptr<AsyncOp>& Operation() const { return op_; }
  bool Sent() const { return sent_; }
  bool IsDone() const { return response_.result != HttpResult::InProgress; }
  // Called once, on the main thread, when the request is done (answered, failed or aborted).
  void OnDone(std::function<void()> callback);

  // How far the response body has come, 0..1: 0 before sending, 1 once done, in between what the
  // transport reports (a transfer whose body has not started stays at 0).
  float DownloadProgress() const;

  HttpResult Result() const { return response_.result; }
  long ResponseCode() const { return response_.status; }
  const std::string& Error() const { return response_.error; }
  const std::string& Text() const { return response_.body; }
  const std::vector<HttpHeader>& ResponseHeaders() const { return response_.headers; }
  // Case-insensitive; the first header of that name.
  std::optional<std::string> ResponseHeader(std::string_view name) const;

  // Stops a running transfer: the request is done with a connection error "Request aborted".
  void Abort();
  // Stops the transfer if it runs and frees the body and headers; the request cannot be sent again.
  void Dispose();
  bool Disposed() const { return disposed_; }

 private:
  HttpRequest(std::string method, std::string url);
  void Finish(HttpResponse response);

  HttpRequestSpec spec_;
  HttpResponse response_;
  std::shared_ptr<HttpTransport> transport_;
  uint64_t transfer_ = 0;
  bool sent_ = false;
  bool disposed_ = false;
  std::vector<std::function<void()>> on_done_;
  std::shared_ptr<AsyncOp> op_ = std::make_shared<AsyncOp>();
};

}  // namespace host
