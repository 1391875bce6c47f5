/*
 * Keeps a process-wide table from an object and method name to a handler, and runs the handler on
 * the thread that delivers. One mutex guards the table, and it is released before a handler is
 * called.
 */
#include "host/native/native_messages.h"

#include <map>
#include <mutex>
#include <utility>

#include "host/core/log.h"

namespace host::native {
namespace {

struct Entry {
  uint64_t token = 0;
  NativeMessages::Handler handler;
};

struct State {
  std::mutex mutex;
  uint64_t lastToken = 0;
  std::map<std::pair<std::string, std::string>, Entry, std::less<>> entries;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

uint64_t NativeMessages::Register(std::string objectName, std::string methodName, Handler handler) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Tokens start at 1, leaving 0 free to mean no registration. Replacing an entry gives it a new
  // token, so Unregister with the old one finds nothing.
  const uint64_t token = ++s.lastToken;
  s.entries[{std::move(objectName), std::move(methodName)}] = Entry{token, std::move(handler)};
  return token;
}

void NativeMessages::Unregister(uint64_t token) {
  if (token == 0) return;
  State& s = S();
  std::lock_guard lock(s.mutex);
  for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
    if (it->second.token == token) {
      s.entries.erase(it);
      return;
    }
  }
}

bool NativeMessages::Deliver(std::string_view objectName, std::string_view methodName, const std::string& text) {
  // A copy, so a handler that unregisters itself is not destroyed while it runs; it may therefore
  // still be running after Unregister has returned on another thread.
  Handler handler;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(std::pair<std::string, std::string>(objectName, methodName));
    if (it != s.entries.end()) handler = it->second.handler;
  }
  if (!handler) {
    EngineLog::Warning("[NativeMessages] No object '" + std::string(objectName) + "' answers '" +
                       std::string(methodName) + "'; the message is dropped.");
    return false;
  }
  // Called outside the lock: a handler may register or deliver itself.
  handler(text);
  return true;
}

bool NativeMessages::IsRegistered(std::string_view objectName, std::string_view methodName) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.entries.find(std::pair<std::string, std::string>(objectName, methodName)) != s.entries.end();
}

}  // namespace host::native
