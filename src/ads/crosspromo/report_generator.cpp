/*
 * Collects entries and writes them as one object text. The Add methods only append to a vector, so
 * the entries keep their order and a key added twice is written twice. GenerateReport walks the
 * vector, sends keys and texts through Quote, and calls itself for nested objects and list items.
 */
#include "ads/crosspromo/report_generator.h"

#include "foundation/values/utf.h"

namespace fernwake::ads {

void ReportGenerator::AddValue(std::string key, std::optional<std::string> value) {
  entries_.emplace_back(std::move(key), Value(value.value_or(std::string())));
}

void ReportGenerator::AddList(std::string key, std::vector<ReportGenerator> items) {
  entries_.emplace_back(std::move(key), Value(std::move(items)));
}

void ReportGenerator::AddDictionary(std::string key, ReportGenerator value) {
  // Value cannot hold a ReportGenerator directly, as the class is still incomplete where the
  // variant is declared, hence the pointer. Copies of the outer report share this nested object.
  entries_.emplace_back(std::move(key), Value(std::make_shared<ReportGenerator>(std::move(value))));
}

std::string ReportGenerator::Quote(std::string_view text) {
  // Round-tripping through UTF-16 replaces malformed sequences; a valid text is unchanged.
  const std::string valid = foundation::Utf16ToUtf8(foundation::Utf8ToUtf16(text));
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "\"";
  // The bytes must be unsigned: as a negative char, a UTF-8 byte from 0x80 up would pass the c <
  // 0x20 test and index digits out of range.
  for (unsigned char c : valid) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\u00";
          out += digits[c >> 4];
          out += digits[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string ReportGenerator::GenerateReport() const {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : entries_) {
    if (!first) out += ",";
    first = false;
    out += Quote(key);
    out += ": ";
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += Quote(*text);
    } else if (const auto* list = std::get_if<std::vector<ReportGenerator>>(&value)) {
      out += "[";
      for (size_t i = 0; i < list->size(); ++i) {
        if (i > 0) out += ",";
        out += (*list)[i].GenerateReport();
      }
      out += "]";
    } else {
      out += std::get<std::shared_ptr<ReportGenerator>>(value)->GenerateReport();
    }
  }
  out += "}";
  return out;
}

}  // namespace fernwake::ads
