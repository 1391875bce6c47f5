/*
 * Records return addresses with backtrace and turns them into text on request. Capture fills the
 * fixed array and count that the other methods read. ToString has backtrace_symbols describe each
 * frame, then Readable demangles its C++ name.
 */
#include "host/core/call_stack.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace host {

namespace {

// "module(mangled+0x1f) [0x…]" with the mangled name demangled when it can be.
std::string Readable(const char* symbol) {
  std::string text = symbol;
  const size_t open = text.find('(');
  const size_t plus = text.find('+', open == std::string::npos ? 0 : open);
  // An entry without a symbol name, such as "app(+0x1f)", is returned as it is.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                   std::free);
  if (status != 0 || !demangled) return text;
  // "app(_Z3foov+0x1f) [0x10]" becomes "app(foo()+0x1f) [0x10]".
  return text.substr(0, open + 1) + demangled.get() + text.substr(plus);
}

}  // namespace

CallStack CallStack::Capture(size_t skip) {
  // One extra slot makes up for the dropped own frame; skipped frames are not replaced, so skip 2
  // leaves at most 49 - 3 = 46.
  void* buffer[MaxFrames + 1];
  const int count = backtrace(buffer, static_cast<int>(MaxFrames + 1));
  CallStack stack;
  // Frame 0 is this function.
  const size_t first = 1 + skip;
  for (size_t i = first; i < static_cast<size_t>(count) && stack.count_ < MaxFrames; ++i) stack.frames_[stack.count_++] = buffer[i];
  return stack;
}

std::string CallStack::AddressText() const {
  std::string text;
  char line[32];
  for (void* frame : Frames()) {
    std::snprintf(line, sizeof line, "%p\n", frame);
    text += line;
  }
  return text;
}

void CallStack::AppendIdentity(std::string& key) const {
  key.append(reinterpret_cast<const char*>(frames_.data()), count_ * sizeof(void*));
}

std::string CallStack::ToString() const {
  if (count_ == 0) return {};
  // The strings lie inside the one malloc'd block, so freeing the array frees them too.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames_.data(), static_cast<int>(count_)), std::free);
  std::string text;
  for (size_t i = 0; i < count_; ++i) {
    text += symbols ? Readable(symbols.get()[i]) : AddressText();
    text += '\n';
    if (!symbols) break;
  }
  return text;
}

}  // namespace host
