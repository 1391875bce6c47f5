#pragma once
// Letter case of ASCII text only, independent of culture and locale: for keywords, names and
// headers that are plain ASCII by their format.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when only the case of ASCII letters differs; other bytes must match exactly.
constexpr bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

inline std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ToLowerAscii(c);
  return lower;
}

// Whether `text` contains `fragment` when only the case of ASCII letters differs.
constexpr bool ContainsIgnoreAsciiCase(std::string_view text, std::string_view fragment) {
  if (fragment.size() > text.size()) return false;
  for (size_t at = 0; at + fragment.size() <= text.size(); ++at) {
    if (EqualsIgnoreAsciiCase(text.substr(at, fragment.size()), fragment)) return true;
  }
  return false;
}

}  // namespace host
