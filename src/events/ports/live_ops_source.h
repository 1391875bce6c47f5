#pragma once
// Where the live-ops feed comes from: the live-ops service over the web, or a feed file (for play
// scripts and tests). Either answers once, on a later step of the game routine runner, never
// inside the call that asked.

#include <functional>
#include <memory>
#include <string>

#include "host/net/http.h"

namespace fernwake::foundation {
class RoutineRunner;
}  // namespace fernwake::foundation

namespace fernwake::events {

struct LiveOpsAnswer {
  bool Success = false;
  // The answer's text (may be empty on failure).
  std::string Text;
  // Why it failed; empty on success.
  std::string Error;
};

class LiveOpsSource {
 public:
  using Callback = std::function<void(const LiveOpsAnswer&)>;
  virtual ~LiveOpsSource() = default;
  virtual void Send(const host::HttpForm& form, foundation::RoutineRunner& runner, Callback callback) = 0;
};

// Posts the form to the live-ops service through the runner, giving up after 30 s.
class WebLiveOpsSource final : public LiveOpsSource {
 public:
  static constexpr int TimeoutSeconds = 30;
  explicit WebLiveOpsSource(std::string endpoint) : _endpoint(std::move(endpoint)) {}
  void Send(const host::HttpForm& form, foundation::RoutineRunner& runner, Callback callback) override;
  const std::string& Endpoint() const { return _endpoint; }

 private:
  std::string _endpoint;
};

// Answers with the file's text, read when sent; an unreadable file is a failed answer.
class FileLiveOpsSource final : public LiveOpsSource {
 public:
  explicit FileLiveOpsSource(std::string path) : _path(std::move(path)) {}
  void Send(const host::HttpForm& form, foundation::RoutineRunner& runner, Callback callback) override;
  const std::string& Path() const { return _path; }
  // The form of the last Send, for tests.
  const host::HttpForm& SentForm() const { return _sentForm; }

 private:
  std::string _path;
  host::HttpForm _sentForm;
};

}  // namespace fernwake::events
