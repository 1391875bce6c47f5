#pragma once
// The platform's secure key storage as this host has it: one 256-bit key for the app, which seals
// short secrets with AES-256-GCM into a text and opens them again. On the desktop the key is a file
// that only its owner may read (mode 0600), made on the first seal; without a configured file the
// key lives in the process only. A sealed text that does not open (no key, another key, damaged
// text) gives nothing, and the caller decides what that means.

#include <optional>
#include <string>
#include <string_view>

namespace host {

class SecureStore {
 public:
  SecureStore() = delete;
  static constexpr std::string_view KeyFileName = "secure_store.key";

  // The key file's path (empty: a key kept in the process).
  static void Configure(std::string keyPath);
  static const std::string& KeyPath();
  // The sealed text; nothing when no key could be made or kept (logged).
  static std::optional<std::string> Seal(std::string_view secret);
  // The secret; nothing when there is no key or the text does not open under it.
  static std::optional<std::string> Open(std::string_view sealed);
  // Forgets the configuration and the process key (the key file stays).
  static void ResetForTesting();
};

}  // namespace host
