#pragma once
// The call stack of the calling code, as the engine hands it to log listeners: one frame a line,
// innermost first. Capturing keeps only the return addresses, which is cheap; turning them into
// text (symbol names where the binary exports them, else the module and offset) costs more and is
// done only for what is kept.

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace host {

class CallStack {
 public:
  static constexpr size_t MaxFrames = 48;

  // The caller's stack without the innermost `skip` frames (this function's own frame is never in it).
  static CallStack Capture(size_t skip = 0);

  std::span<void* const> Frames() const { return {frames_.data(), count_}; }
  // The addresses as hexadecimal numbers, one a line: equal exactly when the stacks are equal.
  std::string AddressText() const;
  // The addresses' bytes appended to `key`: a cheap identity of the stack, not for reading.
  void AppendIdentity(std::string& key) const;
  // One frame a line, in the engine's stack-trace form.
  std::string ToString() const;

 private:
  // In place: capturing allocates nothing.
  std::array<void*, MaxFrames> frames_{};
  size_t count_ = 0;
};

}  // namespace host
