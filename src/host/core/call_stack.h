#pragma once
// The call stack of the calling code, as the engine hands it to log listeners: one frame a line,
// innermost first. Capturing keeps only the return addresses, which is cheap; turning them into
// text (symbol names where the binary exports them, else the module and offset) costs more and is
// done only for what is kept.

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class CallStack {
 public:
  static constexpr size_t MaxFrames = 48;

  // The caller's stack without the innermost `skip` frames (this function's own frame is never in it).
  static CallStack Capture(size_t skip = 0);

  const std::vector<void*>& Frames() const { return frames_; }
  // The addresses as hexadecimal numbers, one a line: equal exactly when the stacks are equal.
  std::string AddressText() const;
  // One frame a line, in the engine's stack-trace form.
  std::string ToString() const;

 private:
  std::vector<void*> frames_;
};

}  // namespace host
