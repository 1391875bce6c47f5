#pragma once
// Where the gameplay step log sends its first pending sequence. No endpoint for it exists, so the
// running game installs no uploader and the outbox stays in the save, bounded by the sequence cap;
// an implementation sends the form and reports the outcome once, on the main thread.

#include <functional>
#include <string>

namespace fernwake::app {

struct GameEventSequenceUploadForm;

class IStepLogUploader {
 public:
  // Success, or failure with the error text.
  using Completion = std::function<void(bool success, const std::string& error)>;

  virtual ~IStepLogUploader() = default;
  // Sends the form; `done` runs once when the upload ends, possibly before Send returns.
  virtual void Send(const GameEventSequenceUploadForm& form, Completion done) = 0;
};

}  // namespace fernwake::app
