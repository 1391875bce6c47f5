#pragma once
// A transport for tests: answers from a route table (method + URL) after a number of polled frames,
// records every request, and fails with the same kinds and texts as the curl transport.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/net/transport.h"

namespace host {

class FakeTransport final : public HttpTransport {
 public:
  struct Reply {
    long status = 200;
    std::vector<HttpHeader> headers;
    std::string body;
    // Polls before the answer arrives: 0 answers at the first poll after the send.
    int latencyFrames = 0;
    // Fail below HTTP instead of answering.
    std::optional<HttpFailure> failure;
    // Never answer (only a timeout or an abort ends the request).
    bool stall = false;
    // The download progress while the request runs: from the given poll after the send on (counting
    // the first as 1), the value; steps in rising poll order. Without steps the progress stays 0
    // until the answer arrives.
    std::vector<std::pair<int, float>> progress;

    static Reply Answer(long status, std::string body = {}) {
      Reply r;
      r.status = status;
      r.body = std::move(body);
      return r;
    }
    static Reply Fail(HttpFailure failure) {
      Reply r;
      r.failure = failure;
      return r;
    }
    static Reply Stall() {
      Reply r;
      r.stall = true;
      return r;
    }
    Reply& Header(std::string name, std::string value) {
      headers.emplace_back(std::move(name), std::move(value));
      return *this;
    }
    Reply& After(int frames) {
      latencyFrames = frames;
      return *this;
    }
    Reply& ProgressAt(int poll, float value) {
      progress.emplace_back(poll, value);
      return *this;
    }
  };

  // A request that matches no route fails with "Cannot resolve destination host".
  // A later route for the same method and URL replaces the earlier one.
  FakeTransport& On(std::string method, std::string url, Reply reply);
  void Clear();

  // Seconds since some start, read for the per-request timeouts; by default 1/60 s per poll.
  void SetClock(std::function<double()> clock);
  const std::vector<HttpRequestSpec>& Requests() const { return requests_; }

  uint64_t Begin(HttpRequestSpec spec, DoneCallback done) override;
  void Cancel(uint64_t id) override;
  void Poll() override;
  size_t ActiveCount() const override { return active_.size(); }
  float DownloadProgress(uint64_t id) const override;

 private:
  struct Route {
    std::string method, url;
    Reply reply;
  };
  struct Active {
    uint64_t id;
    Reply reply;
    int polls = 0;
    // Polls since the send, stalled or not.
    int age = 0;
    double started = 0;
    int timeout = 0;
    DoneCallback done;
  };
  double Now() const;

  std::vector<Route> routes_;
  std::vector<HttpRequestSpec> requests_;
  std::vector<Active> active_;
  std::function<double()> clock_;
  int64_t polls_ = 0;
  uint64_t next_id_ = 1;
};

}  // namespace host
