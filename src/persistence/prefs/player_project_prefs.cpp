/*
 * Turns typed preference values into the integers, floats and strings of the key-value store and
 * back. Bool, int, float and string go straight to the store, while long and date-time travel as
 * decimal text and enum values as names or numbers. A parser answers nullopt for text it cannot
 * use, and the getters turn that into the caller's default. Formatting and parsing must stay in
 * step, because text written by one run is read by later ones.
 */
#include "persistence/prefs/player_project_prefs.h"

#include <charconv>

#include "host/core/log.h"
#include "host/text/ascii.h"

namespace fernwake::persistence {

namespace prefs_detail {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Commas are skipped anywhere after the first digit without checking the groups, so "1,234" and
// "12,34" both read as 1234. Empty text, a lone sign or a leading comma gives nullopt.
std::optional<int64_t> ParseInvariantLong(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Accumulate as a negative number so that the smallest long fits.
  int64_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ',' && digits) continue;
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Tested before multiplying, since signed overflow is undefined. The division truncates toward
    // zero, which gives the exact limit: with -922337203685477580 accumulated, a digit 8 passes
    // and lands on INT64_MIN, while a digit 9 is refused.
    if (value < (INT64_MIN + d) / 10) return std::nullopt;
    value = value * 10 - d;
    digits = true;
  }
  if (!digits) return std::nullopt;
  if (negative) return value;
  // 9223372036854775808 fits only with a minus sign; negating it below would overflow.
  if (value == INT64_MIN) return std::nullopt;
  return -value;
}

std::string FloatText(float value) {
  char buffer[64];
  // Gives the shortest text that reads back as the same float, such as "0.1".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<float> ParseInvariantFloat(std::string_view text) {
  text = Trim(text);
  std::string plain;
  bool digits = false;
  for (char c : text) {
    if (c == ',' && digits) continue;
    if (c >= '0' && c <= '9') digits = true;
    plain += c;
  }
  // from_chars accepts a leading minus but no plus.
  if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
  if (plain.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  // The whole text must be consumed: "1,234.5" arrives as "1234.5" and passes, while "1.5x" stops
  // at the x and is refused, as is a value outside the float range.
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

// An exact match wins, the first one if several names share the value. With flags A=1, B=2 and
// C=4, the value 5 takes C, then A, and gives "A, C"; the value 9 leaves 8 over and is written as
// "9".
std::string FormatEnum(int64_t value, std::span<const NamedValue> names, bool flags) {
  for (const NamedValue& n : names)
    if (n.value == value) return std::string(n.name);
  if (flags && value > 0) {
    // Largest flags first, as their combination is written; the names then read in declaration
    // order of the bits that make up the value.
    uint64_t rest = static_cast<uint64_t>(value);
    std::vector<const NamedValue*> used;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      const uint64_t bits = static_cast<uint64_t>(it->value);
      // A name with value zero would match whatever is left, so it is skipped. A name with several
      // bits is taken only when all of them are still unclaimed.
      if (bits != 0 && (rest & bits) == bits) {
        used.push_back(&*it);
        rest &= ~bits;
      }
    }
    if (rest == 0) {
      std::string out;
      for (auto it = used.rbegin(); it != used.rend(); ++it) {
        if (!out.empty()) out += ", ";
        out += (*it)->name;
      }
      return out;
    }
  }
  return std::to_string(value);
}

std::optional<int64_t> ParseEnum(std::string_view text, std::span<const NamedValue> names) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  // A leading digit or sign selects the number form, which FormatEnum writes when names do not
  // cover a value. The number is not checked against the names.
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    int64_t value = 0;
    const char* begin = text.data() + (first == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
  int64_t combined = 0;
  size_t pos = 0;
  // The <= gives a trailing comma one more, empty part, so "A," is looked up as "A" and then as an
  // empty name.
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view part = Trim(text.substr(pos, comma - pos));
    bool found = false;
    for (const NamedValue& n : names) {
      if (host::EqualsIgnoreAsciiCase(part, n.name)) {
        combined |= n.value;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
    pos = comma + 1;
  }
  return combined;
}

}  // namespace prefs_detail

bool PlayerProjectPrefs::GetBool(std::string_view key, bool defaultValue) {
  return ToBool(Store().GetInt(key, defaultValue ? 1 : 0));
}
void PlayerProjectPrefs::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

int32_t PlayerProjectPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerProjectPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

float PlayerProjectPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void PlayerProjectPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string PlayerProjectPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerProjectPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

int64_t PlayerProjectPrefs::GetLong(std::string_view key, int64_t defaultValue) {
  if (!HasKey(key)) return defaultValue;
  // Text that does not parse counts as absent and yields the default.
  auto parsed = prefs_detail::ParseInvariantLong(Store().GetString(key, ""));
  return parsed ? *parsed : defaultValue;
}
void PlayerProjectPrefs::SetLong(std::string_view key, int64_t value) { Store().SetString(key, std::to_string(value)); }

foundation::DateTime PlayerProjectPrefs::GetDateTime(std::string_view key, foundation::DateTime defaultValue) {
  if (!HasKey(key)) return defaultValue;
  auto binary = prefs_detail::ParseInvariantLong(Store().GetString(key, ""));
  if (!binary) return defaultValue;
  auto value = foundation::DateTime::TryFromBinary(*binary);
  // A number that maps to no date-time is logged; text that is no number at all has already
  // returned the default silently.
  if (!value) {
    host::EngineLog::Warning("Failed to parse " + std::string(key) + " DateTime from binary " +
                             std::to_string(*binary));
    return defaultValue;
  }
  return *value;
}
void PlayerProjectPrefs::SetDateTime(std::string_view key, foundation::DateTime value) {
  // Shares the decimal text of SetLong, which GetDateTime parses back.
  SetLong(key, value.ToBinary());
}

bool PlayerProjectPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerProjectPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

}  // namespace fernwake::persistence
