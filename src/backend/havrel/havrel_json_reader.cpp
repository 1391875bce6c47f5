/*
 * Reads a whole text as one JSON value by recursive descent, in a single pass without going back.
 * The parsing methods share one position and one error text: each starts at the first byte of its
 * construct and leaves the position just behind it. A failure records its cause and returns none,
 * or false, up through the callers. The outermost step then checks that nothing follows the value
 * and adds the byte position to the error.
 */
#include "backend/havrel/havrel_json_reader.h"

#include <charconv>
#include <cstdint>

namespace fernwake::backend {

namespace {

using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;

// Good for one document, as the position and error are not reset. It keeps a view and copies
// nothing, so the text must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : _text(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    std::optional<JsonValue> value = Value(0);
    if (value) {
      Space();
      // For "1 2" the position is 2 here, with one byte left, and the result is "text after the
      // value at byte 2".
      if (_pos != _text.size()) Fail("text after the value");
    }
    // Tests the error and not the value, because trailing text fails after a value was already
    // read. On success the caller's error is left untouched.
    if (!_error.empty()) {
      error = _error + " at byte " + std::to_string(_pos);
      return std::nullopt;
    }
    return value;
  }

 private:
  // The first cause wins. A control character in a member name is reported as such, although
  // Object then calls Fail with its own broader message.
  void Fail(const char* what) {
    if (_error.empty()) _error = what;
  }
  void Space() {
    while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r')) {
      ++_pos;
    }
  }
  // Does not look at the byte after the word: "truex" matches "true", and the caller then refuses
  // the x. A text that ends early compares unequal, since substr clips to what is left.
  bool Word(std::string_view word) {
    if (_text.substr(_pos, word.size()) != word) return false;
    _pos += word.size();
    return true;
  }

  std::optional<JsonValue> Value(int depth) {
    // The outermost value has depth 0 and each container passes on one more, which bounds the
    // recursion and with it the stack used by hostile or broken nesting.
    if (depth > foundation::kMaxJsonDepth) {
      Fail("nesting too deep");
      return std::nullopt;
    }
    Space();
    if (_pos >= _text.size()) {
      Fail("unexpected end");
      return std::nullopt;
    }
    const char c = _text[_pos];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') {
      std::string text;
      if (!String(text)) return std::nullopt;
      return JsonValue(std::move(text));
    }
    if (Word("true")) return JsonValue(true);
    if (Word("false")) return JsonValue(false);
    if (Word("null")) return JsonValue(nullptr);
    if (c == '-' || (c >= '0' && c <= '9')) return Number();
    Fail("unexpected character");
    return std::nullopt;
  }

  std::optional<JsonValue> Object(int depth) {
    ++_pos;
    JsonObject object;
    Space();
    // The empty object is settled before the loop, so after a comma a name is required and
    // {"a":1,} is refused.
    if (_pos < _text.size() && _text[_pos] == '}') {
      ++_pos;
      return JsonValue(std::move(object));
    }
    while (true) {
      Space();
      std::string key;
      if (_pos >= _text.size() || _text[_pos] != '"' || !String(key)) {
        Fail("expected a member name");
        return std::nullopt;
      }
      Space();
      if (_pos >= _text.size() || _text[_pos] != ':') {
        Fail("expected ':'");
        return std::nullopt;
      }
      ++_pos;
      std::optional<JsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      // A repeated name overwrites the earlier value. Names differing only in case stay separate
      // members here.
      object[key] = std::move(*value);
      Space();
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == '}') {
        ++_pos;
        return JsonValue(std::move(object));
      }
      Fail("expected ',' or '}'");
      return std::nullopt;
    }
  }

  std::optional<JsonValue> Array(int depth) {
    ++_pos;
    JsonArray array;
    Space();
    if (_pos < _text.size() && _text[_pos] == ']') {
      ++_pos;
      return JsonValue(std::move(array));
    }
    while (true) {
      // After a comma a value must follow, so "[1,]" fails in Value with "unexpected character" at
      // the bracket.
      std::optional<JsonValue> value = Value(depth + 1);
      if (!value) return std::nullopt;
      array.push_back(std::move(*value));
      Space();
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == ']') {
        ++_pos;
        return JsonValue(std::move(array));
      }
      Fail("expected ',' or ']'");
      return std::nullopt;
    }
  }

  // Appends a code point as one to four UTF-8 bytes. 0x20AC takes the three-byte branch and gives
  // E2 82 AC.
  static void Utf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four hex digits in either case. On a bad digit the position is already past it,
  // so the reported byte is the one after.
  bool Hex4(uint32_t& out) {
    if (_pos + 4 > _text.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = _text[_pos++];
      out <<= 4;
      if (h >= '0' && h <= '9') out |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') out |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') out |= static_cast<uint32_t>(h - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool String(std::string& out) {
    ++_pos;
    while (_pos < _text.size()) {
      const char c = _text[_pos++];
      if (c == '"') return true;
      // The cast matters where char is signed: without it, UTF-8 bytes from 0x80 up would be
      // negative and refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        Fail("control character in a string");
        return false;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      // Leaves the loop, so a text ending in a backslash is reported as an unterminated string.
      if (_pos >= _text.size()) break;
      const char e = _text[_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) {
            Fail("bad \\u escape");
            return false;
          }
          // Two escapes form one code point above 0xFFFF: D83D and DE00 give 0x10000 + 0xF400 +
          // 0x200 = 0x1F600. Once a second escape follows, it must be a low half or the string
          // fails.
          if (cp >= 0xD800 && cp < 0xDC00 && _text.substr(_pos, 2) == "\\u") {
            _pos += 2;
            uint32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
              Fail("bad surrogate pair");
              return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xD800 && cp < 0xE000) {
            // A lone half has no valid UTF-8 form, so it becomes the replacement character instead
            // of failing the answer.
            cp = 0xFFFD;
          }
          Utf8(cp, out);
          break;
        }
        default:
          Fail("bad escape");
          return false;
      }
    }
    Fail("unterminated string");
    return false;
  }

  std::optional<JsonValue> Number() {
    const size_t start = _pos;
    if (_text[_pos] == '-') ++_pos;
    auto digits = [&] {
      const size_t from = _pos;
      while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
      return _pos > from;
    };
    // A leading zero stands alone: "01" ends the number after 0, and the caller then refuses the
    // 1.
    if (_pos < _text.size() && _text[_pos] == '0') {
      ++_pos;
    } else if (!digits()) {
      Fail("bad number");
      return std::nullopt;
    }
    bool integer = true;
    if (_pos < _text.size() && _text[_pos] == '.') {
      ++_pos;
      integer = false;
      if (!digits()) {
        Fail("bad number");
        return std::nullopt;
      }
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
      ++_pos;
      integer = false;
      if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) ++_pos;
      if (!digits()) {
        Fail("bad number");
        return std::nullopt;
      }
    }
    const std::string_view token = _text.substr(start, _pos - start);
    // 9007199254740993 stays exact this way, where a double would round it to 9007199254740992. An
    // integer token beyond 64 bits, such as 9223372036854775808, fails the conversion and goes on
    // to the double below.
    if (integer) {
      int64_t value = 0;
      const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (ec == std::errc() && end == token.data() + token.size()) return JsonValue(value);
    }
    double value = 0;
    if (!foundation::JsonParseDouble(token, value)) {
      // Beyond the double range too: still a number, read as the largest one of its sign.
      value = token.front() == '-' ? -1.7976931348623157e308 : 1.7976931348623157e308;
    }
    return JsonValue(value);
  }

  std::string_view _text;
  size_t _pos = 0;
  std::string _error;
};

}  // namespace

std::optional<JsonValue> ReadAnswerJson(std::string_view text, std::string& error) {
  return Reader(text).Document(error);
}

}  // namespace fernwake::backend
