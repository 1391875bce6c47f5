#pragma once
// The backend stand-in's addresses go to the loopback transport (curl), everything else to the
// test's fake transport, so that the game's other requests fail at once instead of waiting on
// name lookups. Even ids are the loopback's, odd ones the fake's.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "host/net/transport.h"

namespace fernwake::testing {

class LoopbackSplitTransport final : public host::HttpTransport {
 public:
  LoopbackSplitTransport(std::string prefix, std::shared_ptr<host::HttpTransport> loopback,
                         std::shared_ptr<host::HttpTransport> rest)
      : prefix_(std::move(prefix)), loopback_(std::move(loopback)), rest_(std::move(rest)) {}
  uint64_t Begin(host::HttpRequestSpec spec, DoneCallback done) override {
    const bool local = !prefix_.empty() && spec.url.rfind(prefix_, 0) == 0;
    const uint64_t id = (local ? loopback_ : rest_)->Begin(std::move(spec), std::move(done));
    return local ? id * 2 : id * 2 + 1;
  }
  void Cancel(uint64_t id) override { (id % 2 == 0 ? loopback_ : rest_)->Cancel(id / 2); }
  void Poll() override {
    loopback_->Poll();
    rest_->Poll();
  }
  size_t ActiveCount() const override { return loopback_->ActiveCount() + rest_->ActiveCount(); }
  float DownloadProgress(uint64_t id) const override {
    return (id % 2 == 0 ? loopback_ : rest_)->DownloadProgress(id / 2);
  }

 private:
  std::string prefix_;
  std::shared_ptr<host::HttpTransport> loopback_, rest_;
};

}  // namespace fernwake::testing
