#pragma once
// HTTP over libcurl's multi interface. `Poll` moves every transfer on without waiting, so the frame
// loop never blocks on the network; curl's codes are mapped to the client's result kinds and texts.

#include <cstdint>
#include <map>
#include <memory>

#include "host/net/transport.h"

namespace host {

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  uint64_t Begin(HttpRequestSpec spec, DoneCallback done) override;
  void Cancel(uint64_t id) override;
  void Poll() override;
  size_t ActiveCount() const override { return transfers_.size(); }
  // From libcurl's transfer counters: the body bytes received over the announced length; without a
  // length, an estimate that rises with every byte received and stays below 1.
  float DownloadProgress(uint64_t id) const override;

  struct Transfer;

 private:
  void* multi_ = nullptr;
  uint64_t next_id_ = 1;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
