#include "host/ui/input_field.h"

#include <cstdint>

namespace host {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point; 0 when
// the first byte does not start one (overlong forms, surrogates and values past U+10FFFF are not
// UTF-8 either).
size_t NextCodePoint(std::string_view text, uint32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t min = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

int Units(uint32_t codePoint) { return codePoint >= 0x10000 ? 2 : 1; }

// `text` without its broken bytes, cut before the first character that would pass `limit` units
// (0: no limit) when `used` units are taken already.
std::string Clean(std::string_view text, int used, int limit) {
  std::string out;
  while (!text.empty()) {
    uint32_t codePoint = 0;
    const size_t length = NextCodePoint(text, codePoint);
    if (length == 0) {
      text.remove_prefix(1);
      continue;
    }
    if (limit > 0 && used + Units(codePoint) > limit) break;
    used += Units(codePoint);
    out.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace

int InputField::Utf16Length(std::string_view utf8) {
  int units = 0;
  while (!utf8.empty()) {
    uint32_t codePoint = 0;
    const size_t length = NextCodePoint(utf8, codePoint);
    if (length == 0) {
      utf8.remove_prefix(1);
      continue;
    }
    units += Units(codePoint);
    utf8.remove_prefix(length);
  }
  return units;
}

void InputField::Set(std::string_view text, bool notify) {
  std::string next = Clean(text, 0, characterLimit_);
  if (next == text_) return;
  text_ = std::move(next);
  Show();
  if (notify) onValueChanged.Raise(text_);
}

void InputField::Type(std::string_view characters) {
  const std::string added = Clean(characters, length(), characterLimit_);
  if (added.empty()) return;
  text_ += added;
  Show();
  onValueChanged.Raise(text_);
}

void InputField::DeleteBackward() {
  if (text_.empty()) return;
  size_t end = text_.size() - 1;
  // Back to the lead byte of the last character (the text is whole UTF-8).
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Show();
  onValueChanged.Raise(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  if (characterLimit_ > 0) {
    std::string cut = Clean(text_, 0, characterLimit_);
    if (cut != text_) {
      text_ = std::move(cut);
      Show();
    }
  }
}

void InputField::Show() {
  if (Text* label = textComponent.get()) label->SetText(text_);
}

}  // namespace host
