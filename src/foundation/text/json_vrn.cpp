#include "foundation/text/json_vrn.h"

#include "foundation/values/utf.h"

#include <cstdio>

namespace fernwake::foundation::vrn {

JsonValue Json::Deserialize(std::optional<std::string_view> json) {
  if (!json) return JsonValue();
  return Parser::Parse(*json);
}

std::string Json::Serialize(const JsonValue& value) { return Serializer::Serialize(value); }

// ---------------------------------------------------------------------------------------------
// Parser: works on UTF-16 code units, one character of look-ahead.

JsonValue Json::Parser::Parse(std::string_view json) {
  Parser parser(Utf8ToUtf16(json));
  std::optional<JsonValue> value = parser.ParseValue();
  return value ? std::move(*value) : JsonValue();
}

char16_t Json::Parser::PeekChar() const {
  if (AtEnd()) throw JsonParseError("JSON text ended where a value was still expected");
  return json_[pos_];
}

char16_t Json::Parser::NextChar() {
  char16_t c = PeekChar();
  ++pos_;
  return c;
}

void Json::Parser::EatWhitespace() {
  while (JsonIsWhiteSpace(PeekChar())) {
    ++pos_;
    if (AtEnd()) break;
  }
}

std::u16string Json::Parser::NextWord() {
  std::u16string word;
  while (!JsonIsWhiteSpace(PeekChar()) && WORD_BREAK.find(PeekChar()) == std::u16string_view::npos) {
    word.push_back(NextChar());
    if (AtEnd()) break;
  }
  return word;
}

Json::Parser::TOKEN Json::Parser::NextToken() {
  EatWhitespace();
  switch (PeekChar()) {
    case u'{': return TOKEN::CURLY_OPEN;
    case u'}': ++pos_; return TOKEN::CURLY_CLOSE;
    case u'[': return TOKEN::SQUARED_OPEN;
    case u']': ++pos_; return TOKEN::SQUARED_CLOSE;
    case u',': ++pos_; return TOKEN::COMMA;
    case u'"': return TOKEN::STRING;
    case u':': return TOKEN::COLON;
    case u'-': case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
      return TOKEN::NUMBER;
    default: break;
  }
  std::u16string word = NextWord();
  if (word == u"false") return TOKEN::FALSE;
  if (word == u"true") return TOKEN::TRUE;
  if (word == u"null") return TOKEN::NULL_;
  return TOKEN::NONE;
}

std::optional<JsonValue> Json::Parser::ParseValue() { return ParseByToken(NextToken()); }

// nullopt is a value that came out absent from a token other than null (a malformed part).
std::optional<JsonValue> Json::Parser::ParseByToken(TOKEN token) {
  switch (token) {
    case TOKEN::STRING: {
      std::optional<std::string> s = ParseString();
      if (!s) return std::nullopt;
      return JsonValue(std::move(*s));
    }
    case TOKEN::NUMBER: return ParseNumber();
    case TOKEN::CURLY_OPEN: return ParseObject();
    case TOKEN::SQUARED_OPEN: return ParseArray();
    case TOKEN::TRUE: return JsonValue(true);
    case TOKEN::FALSE: return JsonValue(false);
    case TOKEN::NULL_: return JsonValue();
    default: return std::nullopt;
  }
}

namespace {
struct DepthGuard {
  explicit DepthGuard(int& depth) : depth_(depth) {
    if (++depth_ > kMaxJsonDepth) {
      --depth_;
      throw JsonParseError("JSON text nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
  }
  ~DepthGuard() { --depth_; }
  int& depth_;
};
}  // namespace

std::optional<JsonValue> Json::Parser::ParseObject() {
  DepthGuard guard(depth_);
  ++pos_;  // {
  JsonObject table;
  while (true) {
    switch (NextToken()) {
      case TOKEN::COMMA: continue;
      case TOKEN::CURLY_CLOSE: return JsonValue(std::move(table));
      case TOKEN::STRING: {
        std::optional<std::string> name = ParseString();
        if (!name) return std::nullopt;
        if (NextToken() != TOKEN::COLON) return std::nullopt;
        ++pos_;  // :
        std::optional<JsonValue> value = ParseValue();
        if (!value) return std::nullopt;
        table.insert_or_assign(std::move(*name), std::move(*value));
        break;
      }
      default: return std::nullopt;
    }
  }
}

std::optional<JsonValue> Json::Parser::ParseArray() {
  DepthGuard guard(depth_);
  ++pos_;  // [
  JsonArray array;
  while (true) {
    TOKEN token = NextToken();
    switch (token) {
      case TOKEN::NONE: return std::nullopt;
      case TOKEN::COMMA: continue;
      case TOKEN::SQUARED_CLOSE: return JsonValue(std::move(array));
      default: {
        std::optional<JsonValue> value = ParseByToken(token);
        if (!value) return std::nullopt;
        array.push_back(std::move(*value));
      }
    }
  }
}

std::optional<std::string> Json::Parser::ParseString() {
  std::u16string s;
  ++pos_;  // opening quote
  while (!AtEnd()) {
    char16_t c = NextChar();
    if (c == u'"') break;
    if (c != u'\\') {
      s.push_back(c);
      continue;
    }
    if (AtEnd()) break;
    c = NextChar();
    switch (c) {
      case u'"': case u'\\': case u'/': s.push_back(c); break;
      case u'b': s.push_back(u'\b'); break;
      case u'f': s.push_back(u'\f'); break;
      case u'n': s.push_back(u'\n'); break;
      case u'r': s.push_back(u'\r'); break;
      case u't': s.push_back(u'\t'); break;
      case u'u': {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
          char16_t h = NextChar();
          if (HEX_DIGIT.find(h) == std::u16string_view::npos) return std::nullopt;
          int digit = h <= u'9' ? h - u'0' : (h <= u'F' ? h - u'A' + 10 : h - u'a' + 10);
          unit = static_cast<char16_t>(unit * 16 + digit);
        }
        // Two escapes of a surrogate pair join into one character when the text is converted.
        s.push_back(unit);
        break;
      }
      default: break;  // an unknown escape is dropped with its backslash
    }
  }
  return Utf16ToUtf8(s);
}

JsonValue Json::Parser::ParseNumber() {
  std::string word = Utf16ToUtf8(NextWord());
  if (word.find_first_of(".Ee") != std::string::npos) {
    double d = 0;
    JsonParseDouble(word, d);  // a word that does not read is 0
    return JsonValue(d);
  }
  int64_t i = 0;
  JsonParseInt64(word, i);  // out of range or not a number: 0
  return JsonValue(i);
}

// ---------------------------------------------------------------------------------------------
// Serializer

std::string Json::Serializer::Serialize(const JsonValue& value) {
  Serializer s;
  s.SerializeValue(value, 0);
  return std::move(s.builder_);
}

void Json::Serializer::SerializeValue(const JsonValue& value, int depth) {
  if (depth > kMaxJsonDepth)
    throw JsonParseError("JSON value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  switch (value.Kind()) {
    case JsonKind::Null: builder_ += "null"; break;
    case JsonKind::Bool: builder_ += *value.Get<bool>() ? "true" : "false"; break;
    case JsonKind::Int64: builder_ += std::to_string(*value.Get<int64_t>()); break;
    case JsonKind::UInt64: builder_ += std::to_string(*value.Get<uint64_t>()); break;
    case JsonKind::Float: builder_ += JsonNumberText(*value.Get<float>()); break;
    case JsonKind::Double: builder_ += JsonNumberText(*value.Get<double>()); break;
    case JsonKind::String: SerializeString(*value.Get<std::string>()); break;
    case JsonKind::Other: SerializeString(value.Get<JsonOther>()->text); break;
    case JsonKind::Array: {
      builder_.push_back('[');
      bool first = true;
      for (const JsonValue& v : *value.Get<JsonArray>()) {
        if (!first) builder_.push_back(',');
        SerializeValue(v, depth + 1);
        first = false;
      }
      builder_.push_back(']');
      break;
    }
    case JsonKind::Object: {
      builder_.push_back('{');
      bool first = true;
      for (const auto& [k, v] : *value.Get<JsonObject>()) {
        if (!first) builder_.push_back(',');
        SerializeString(k);
        builder_.push_back(':');
        SerializeValue(v, depth + 1);
        first = false;
      }
      builder_.push_back('}');
      break;
    }
  }
}

void Json::Serializer::SerializeString(std::string_view text) {
  builder_.push_back('"');
  for (char16_t c : Utf8ToUtf16(text)) {
    if (c == u'"') {
      builder_ += "\\\"";
    } else if (c == u'\\') {
      builder_ += "\\\\";
    } else if (c >= 0x20 && c <= 0x7E) {
      builder_.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      builder_ += buf;
    }
  }
  builder_.push_back('"');
}

}  // namespace fernwake::foundation::vrn
