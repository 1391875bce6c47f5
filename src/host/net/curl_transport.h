#pragma once
// HTTP over libcurl's multi interface. `Poll` moves every transfer on without waiting, so the frame
// loop never blocks on the network; curl's codes are mapped to the client's result kinds and texts.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

  // Secure requests to this loopback authority ("127.0.0.1:8080", "localhost:8080") go over plain
  // HTTP instead: the stand-in servers on this machine speak no TLS, and nothing leaves it. Any
  // other host is refused with an error (false).
  bool ReachOverPlainHttp(const std::string& authority);
  // The address a request to `url` goes to.
  std::string Destination(const std::string& url) const;

  struct Transfer;

 private:
  std::vector<std::string> plainAuthorities_;
  void* multi_ = nullptr;
  uint64_t next_id_ = 1;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace host
