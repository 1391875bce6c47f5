/*
 * Decodes JSON text into a JsonValue tree by recursive descent, and writes such a tree back as
 * ASCII-only text. Decode turns the UTF-8 input into UTF-16, then ParseValue peeks at the next
 * token and hands over to the parser for that kind; objects and arrays call back into ParseValue.
 * A failure travels up as false through each level, and Decode replaces whatever was built with
 * null. Encode walks the tree the other way, appending to a single buffer that is given up if some
 * value cannot be written.
 */
#include "foundation/text/json_tool.h"

#include "foundation/values/utf.h"

#include <cstdio>

namespace fernwake::foundation {

namespace {

// Holds one text and the cursor index_ that its methods share. On success a parse method leaves
// the cursor just past what it read; on failure the cursor stays where reading stopped, so a
// Decoder serves one text and one ParseValue call from outside.
class Decoder {
 public:
  explicit Decoder(std::u16string json) : json_(std::move(json)) {}

  // Only peeks, because the string, number, object and array parsers expect the cursor still
  // before their first character. The three literals have no parser of their own and are consumed
  // here. out is assigned on success only.
  bool ParseValue(JsonValue& out) {
    switch (LookAhead()) {
      case JsonTool::TOKEN_STRING: {
        std::string s;
        if (!ParseString(s)) return false;
        out = JsonValue(std::move(s));
        return true;
      }
      case JsonTool::TOKEN_NUMBER: return ParseNumber(out);
      case JsonTool::TOKEN_CURLY_OPEN: return ParseObject(out);
      case JsonTool::TOKEN_SQUARED_OPEN: return ParseArray(out);
      case JsonTool::TOKEN_TRUE: NextToken(); out = JsonValue(true); return true;
      case JsonTool::TOKEN_FALSE: NextToken(); out = JsonValue(false); return true;
      case JsonTool::TOKEN_NULL: NextToken(); out = JsonValue(); return true;
      default: return false;
    }
  }

 private:
  static bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

  void EatWhitespace() {
    while (index_ < json_.size() && IsWhite(json_[index_])) ++index_;
  }

  // Restores the cursor to where it was, before any white space that NextToken skipped. Callers
  // must therefore call NextToken or a parser afterwards to move on, or a loop would see the same
  // token again.
  int LookAhead() {
    size_t saved = index_;
    int token = NextToken();
    index_ = saved;
    return token;
  }

  // Moves past one token, except that for a string or number it takes just the first character.
  // Those two must be peeked with LookAhead and then read by ParseString or ParseNumber.
  // TOKEN_NONE stands both for the end of the text and for a character that starts no token.
  int NextToken() {
    EatWhitespace();
    if (index_ == json_.size()) return JsonTool::TOKEN_NONE;
    char16_t c = json_[index_++];
    switch (c) {
      case u'{': return JsonTool::TOKEN_CURLY_OPEN;
      case u'}': return JsonTool::TOKEN_CURLY_CLOSE;
      case u'[': return JsonTool::TOKEN_SQUARED_OPEN;
      case u']': return JsonTool::TOKEN_SQUARED_CLOSE;
      case u',': return JsonTool::TOKEN_COMMA;
      case u'"': return JsonTool::TOKEN_STRING;
      case u':': return JsonTool::TOKEN_COLON;
      case u'-': case u'0': case u'1': case u'2': case u'3': case u'4':
      case u'5': case u'6': case u'7': case u'8': case u'9':
        return JsonTool::TOKEN_NUMBER;
      default: break;
    }
    // The literals are compared from their first letter, which was already taken above. For an
    // unknown character this also leaves the cursor on it.
    --index_;
    std::u16string_view rest(json_.data() + index_, json_.size() - index_);
    if (rest.size() >= 5 && rest.substr(0, 5) == u"false") {
      index_ += 5;
      return JsonTool::TOKEN_FALSE;
    }
    if (rest.size() >= 4 && rest.substr(0, 4) == u"true") {
      index_ += 4;
      return JsonTool::TOKEN_TRUE;
    }
    if (rest.size() >= 4 && rest.substr(0, 4) == u"null") {
      index_ += 4;
      return JsonTool::TOKEN_NULL;
    }
    return JsonTool::TOKEN_NONE;
  }

  // Counts open objects and arrays for as long as the guard lives. The destructor lowers the count
  // on the failing returns as well, so siblings do not add up, only nesting does. The outermost
  // container counts as 1: 512 levels are accepted and the 513th is refused.
  struct Depth {
    explicit Depth(int& d) : d_(++d) {}
    ~Depth() { --d_; }
    bool TooDeep() const { return d_ > kMaxJsonDepth; }
    int& d_;
  };

  bool ParseObject(JsonValue& out) {
    Depth depth(depth_);
    if (depth.TooDeep()) return false;
    NextToken();  // {
    JsonObject table;
    while (true) {
      int token = LookAhead();
      // Covers a text that ends inside the object, such as {"a":1 without its brace; the loop
      // would otherwise have no way out.
      if (token == JsonTool::TOKEN_NONE) return false;
      if (token == JsonTool::TOKEN_COMMA) {
        NextToken();
      } else if (token == JsonTool::TOKEN_CURLY_CLOSE) {
        NextToken();
        out = JsonValue(std::move(table));
        return true;
      } else {
        std::string name;
        if (!ParseString(name)) return false;
        if (NextToken() != JsonTool::TOKEN_COLON) return false;
        JsonValue value;
        if (!ParseValue(value)) return false;
        // A repeated name keeps the last value: {"a":1,"a":2} gives a = 2.
        table.insert_or_assign(std::move(name), std::move(value));
      }
    }
  }

  // Works like ParseObject and shares its depth count, so mixed nesting of arrays and objects is
  // limited as a whole. Elements are kept in text order, and [] gives an empty array, not null.
  bool ParseArray(JsonValue& out) {
    Depth depth(depth_);
    if (depth.TooDeep()) return false;
    NextToken();  // [
    JsonArray array;
    while (true) {
      int token = LookAhead();
      if (token == JsonTool::TOKEN_NONE) return false;
      if (token == JsonTool::TOKEN_COMMA) {
        NextToken();
      } else if (token == JsonTool::TOKEN_SQUARED_CLOSE) {
        NextToken();
        out = JsonValue(std::move(array));
        return true;
      } else {
        JsonValue value;
        if (!ParseValue(value)) return false;
        array.push_back(std::move(value));
      }
    }
  }

  static int HexValue(char16_t h) {
    if (h >= u'0' && h <= u'9') return h - u'0';
    if (h >= u'a' && h <= u'f') return h - u'a' + 10;
    if (h >= u'A' && h <= u'F') return h - u'A' + 10;
    return -1;
  }

  // Four hexadecimal digits at `at`, or -1.
  int ReadHex4(size_t at) const {
    // The first test keeps the unsigned subtraction from wrapping around.
    if (at > json_.size() || json_.size() - at < 4) return -1;
    int value = 0;
    for (size_t i = 0; i < 4; ++i) {
      int d = HexValue(json_[at + i]);
      if (d < 0) return -1;
      // For "00e9" the value goes 0, 0, 14, 14 * 16 + 9 = 233.
      value = value * 16 + d;
    }
    return value;
  }

  // Gathers UTF-16 units and converts them to UTF-8 once at the end, because the two halves of a
  // surrogate pair have to be joined before they can be encoded. out is untouched on failure, and
  // a text that ends before the closing quote is a failure.
  bool ParseString(std::string& out) {
    std::u16string s;
    s.reserve(JsonTool::BUILDER_CAPACITY);
    EatWhitespace();
    if (index_ == json_.size()) return false;
    ++index_;  // the opening quote, whatever character it is
    while (true) {
      if (index_ == json_.size()) return false;
      char16_t c = json_[index_++];
      if (c == u'"') break;
      if (c != u'\\') {
        s.push_back(c);
        continue;
      }
      if (index_ == json_.size()) return false;
      c = json_[index_++];
      switch (c) {
        case u'"': case u'\\': case u'/': s.push_back(c); break;
        case u'b': s.push_back(u'\b'); break;
        case u'f': s.push_back(u'\f'); break;
        case u'n': s.push_back(u'\n'); break;
        case u'r': s.push_back(u'\r'); break;
        case u't': s.push_back(u'\t'); break;
        case u'u': {
          int unit = ReadHex4(index_);
          if (unit < 0) return false;
          index_ += 4;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by the escape of its low half: together they
            // are one character (an emoji, say); alone it is no character.
            if (json_.size() - index_ < 6 || json_[index_] != u'\\' || json_[index_ + 1] != u'u') return false;
            int low = ReadHex4(index_ + 2);
            // ReadHex4's -1 for bad digits is below 0xDC00, so it is refused by the same test.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            index_ += 6;
            s.push_back(static_cast<char16_t>(unit));
            s.push_back(static_cast<char16_t>(low));
          } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low half reached here has no high half before it, since the branch above consumes
            // both.
            return false;
          } else {
            s.push_back(static_cast<char16_t>(unit));
          }
          break;
        }
        default: break;  // an unknown escape is dropped with its backslash
      }
    }
    out = Utf16ToUtf8(s);
    return true;
  }

  // Takes the longest run of characters that can occur in a number and lets JsonParseDouble judge
  // it as a whole. "1-2" is thus one run that fails, not two numbers; 1e999 fails as too large,
  // and with it the whole decode.
  bool ParseNumber(JsonValue& out) {
    EatWhitespace();
    static constexpr std::u16string_view kNumberChars = u"0123456789+-.eE";
    size_t end = index_;
    while (end < json_.size() && kNumberChars.find(json_[end]) != std::u16string_view::npos) ++end;
    std::string run = Utf16ToUtf8(std::u16string_view(json_.data() + index_, end - index_));
    index_ = end;
    double number = 0;
    if (!JsonParseDouble(run, number)) return false;
    out = JsonValue(number);
    return true;
  }

  std::u16string json_;
  size_t index_ = 0;
  int depth_ = 0;
};

// Appends to builder_ as it walks the tree. After a false return the buffer holds a partial text,
// which the caller must not use.
class Encoder {
 public:
  Encoder() { builder_.reserve(JsonTool::BUILDER_CAPACITY); }

  // The root has depth 0 and each container passes depth + 1 to its children, so a value at depth
  // 513 makes the whole encode fail. Separators are a comma with a space and a bare colon, as in
  // {"a":1, "b":2}.
  bool SerializeValue(const JsonValue& value, int depth) {
    if (depth > kMaxJsonDepth) return false;
    switch (value.Kind()) {
      case JsonKind::String: SerializeString(*value.Get<std::string>()); return true;
      case JsonKind::Object: {
        builder_.push_back('{');
        bool first = true;
        for (const auto& [k, v] : *value.Get<JsonObject>()) {
          if (!first) builder_ += ", ";
          SerializeString(k);
          builder_.push_back(':');
          if (!SerializeValue(v, depth + 1)) return false;
          first = false;
        }
        builder_.push_back('}');
        return true;
      }
      case JsonKind::Array: {
        builder_.push_back('[');
        bool first = true;
        for (const JsonValue& v : *value.Get<JsonArray>()) {
          if (!first) builder_ += ", ";
          if (!SerializeValue(v, depth + 1)) return false;
          first = false;
        }
        builder_.push_back(']');
        return true;
      }
      case JsonKind::Null: builder_ += "null"; return true;
      case JsonKind::Bool: builder_ += *value.Get<bool>() ? "true" : "false"; return true;
      // Integers are written through a double, in line with a decoder that reads numbers only as
      // doubles. Above 2^53 digits can be lost: 9007199254740993 is written as
      // 9.007199254740992E+15.
      case JsonKind::Int64: builder_ += JsonNumberText(static_cast<double>(*value.Get<int64_t>())); return true;
      case JsonKind::UInt64: builder_ += JsonNumberText(static_cast<double>(*value.Get<uint64_t>())); return true;
      // Widening comes before formatting, so the float 0.1f is written as 0.10000000149011612.
      case JsonKind::Float: builder_ += JsonNumberText(static_cast<double>(*value.Get<float>())); return true;
      case JsonKind::Double: builder_ += JsonNumberText(*value.Get<double>()); return true;
      case JsonKind::Other: return false;
    }
    return false;
  }

  void SerializeString(std::string_view text) {
    builder_.push_back('"');
    for (char16_t c : Utf8ToUtf16(text)) {
      switch (c) {
        case u'"': builder_ += "\\\""; break;
        case u'\\': builder_ += "\\\\"; break;
        case u'\b': builder_ += "\\b"; break;
        case u'\f': builder_ += "\\f"; break;
        case u'\n': builder_ += "\\n"; break;
        case u'\r': builder_ += "\\r"; break;
        case u'\t': builder_ += "\\t"; break;
        default:
          if (c >= 0x20 && c <= 0x7E) {
            builder_.push_back(static_cast<char>(c));
          } else {
            // A unit is at most 0xFFFF, so the escape takes six characters and a terminator, which
            // fits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            builder_ += buf;
          }
      }
    }
    builder_.push_back('"');
  }

  std::string builder_;
};

}  // namespace

// Drops the flag, so a malformed text and the text "null" cannot be told apart here.
JsonValue JsonTool::Decode(std::optional<std::string_view> json) {
  bool success = false;
  return Decode(json, success);
}

JsonValue JsonTool::Decode(std::optional<std::string_view> json, bool& success) {
  success = true;
  // Absent differs from empty: an empty text goes on to ParseValue, finds no token and fails.
  if (!json) return JsonValue();
  Decoder decoder(Utf8ToUtf16(*json));
  JsonValue value;
  success = decoder.ParseValue(value);
  return success ? value : JsonValue();
}

std::optional<std::string> JsonTool::Encode(const JsonValue& value) {
  Encoder encoder;
  if (!encoder.SerializeValue(value, 0)) return std::nullopt;
  // builder_ is a member, not a local variable, so without the explicit move the text would be
  // copied.
  return std::move(encoder.builder_);
}

}  // namespace fernwake::foundation
