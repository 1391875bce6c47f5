// Feeds arbitrary text to the file preference store's reader. A read never fails as a whole: it
// keeps what it can read. What was read must write back and read again to the same entries, bit
// for bit, without any line counted as damaged.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "host/core/log.h"
#include "host/storage/prefs.h"
#include "fuzz_text.h"

namespace {

bool SameValue(const host::PrefEntries::Value& a, const host::PrefEntries::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<float>(&a)) {
    // Compared by bits: NaN payloads and the sign of zero must survive.
    return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);
  bool damaged = false;
  const auto entries = host::FilePrefStore::Decode(text, "fuzz", &damaged);

  const std::string encoded = host::FilePrefStore::Encode(entries);
  bool againDamaged = true;
  const auto again = host::FilePrefStore::Decode(encoded, "fuzz again", &againDamaged);
  if (againDamaged || again.size() != entries.size()) std::abort();
  auto it = again.begin();
  for (const auto& [key, value] : entries) {
    if (it->first != key || !SameValue(it->second, value)) std::abort();
    ++it;
  }
  return 0;
}
