/*
 * Finds the tags in a text in two passes. The first collects each bracketed run that ParseTag
 * accepts, with its position; the second pairs closing tags with openings through a stack of
 * indices and copies only the paired ones to the output, in text order. A run that fails to parse
 * is not an error: it is simply left out and so remains text. Tag names match in lower case only,
 * while hex digits may be either case.
 */
#include "host/ui/rich_text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace host {
namespace {

constexpr size_t kMaxTagLength = 32;  // longer "<...>" runs are never tags

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The value of a tag without surrounding quotes.
std::u32string_view Unquote(std::u32string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// "RRGGBB" or "RRGGBBAA", with or without a leading "#".
std::optional<Color32> ParseColor(std::u32string_view v) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return std::nullopt;
  // Six digits leave alpha at 255, so "#ff8000" becomes 255, 128, 0, 255.
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < v.size(); i += 2) {
    const int hi = HexValue(v[i]), lo = HexValue(v[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32{channels[0], channels[1], channels[2], channels[3]};
}

// A positive whole size of at most four digits.
std::optional<int> ParseSize(std::u32string_view v) {
  v = Unquote(v);
  // Four digits cap the result at 9999, so the sum below can't overflow an int.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int n = 0;
  for (char32_t c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<int>(c - '0');
  }
  if (n <= 0) return std::nullopt;
  return n;
}

std::optional<RichTextTag> ParseTag(std::u32string_view body, size_t begin, size_t end) {
  // The tag starts out as an opening bold one, which is why a plain "b" can be returned unchanged
  // below.
  RichTextTag t{begin, end, RichTextTagKind::Bold, false, {}, 0};
  if (!body.empty() && body.front() == '/') {
    t.closing = true;
    body.remove_prefix(1);
    if (body == U"b") t.kind = RichTextTagKind::Bold;
    else if (body == U"i") t.kind = RichTextTagKind::Italic;
    else if (body == U"color") t.kind = RichTextTagKind::Color;
    else if (body == U"size") t.kind = RichTextTagKind::Size;
    else return std::nullopt;
    return t;
  }
  if (body == U"b") return t;
  if (body == U"i") {
    t.kind = RichTextTagKind::Italic;
    return t;
  }
  if (body.starts_with(U"color=")) {
    auto c = ParseColor(body.substr(6));
    if (!c) return std::nullopt;
    t.kind = RichTextTagKind::Color;
    t.color = *c;
    return t;
  }
  if (body.starts_with(U"size=")) {
    auto s = ParseSize(body.substr(5));
    if (!s) return std::nullopt;
    t.kind = RichTextTagKind::Size;
    t.size = *s;
    return t;
  }
  return std::nullopt;
}

}  // namespace

void FindRichTextTags(std::u32string_view text, std::vector<RichTextTag>& tags) {
  tags.clear();
  std::vector<RichTextTag> found;
  std::u32string body;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    body.clear();
    size_t j = i + 1;
    for (; j < text.size() && j - i <= kMaxTagLength && text[j] != '>' && text[j] != '<'; ++j) body.push_back(text[j]);
    // On failure the scan resumes one character after this bracket, not at j, so a real tag that
    // begins inside the rejected run is still found.
    if (j >= text.size() || text[j] != '>') continue;
    if (auto tag = ParseTag(body, i, j + 1)) {
      found.push_back(*tag);
      i = j;
    }
  }
  // Pair closing tags with the nearest open tag of its kind; tags left between them stay text.
  std::vector<bool> matched(found.size(), false);
  std::vector<size_t> open;
  for (size_t k = 0; k < found.size(); ++k) {
    if (!found[k].closing) {
      open.push_back(k);
      continue;
    }
    auto it = std::find_if(open.rbegin(), open.rend(), [&](size_t o) { return found[o].kind == found[k].kind; });
    if (it == open.rend()) continue;
    matched[*it] = matched[k] = true;
    // The base of the next reverse iterator is the forward position of the match itself, so the
    // match and all tags opened after it leave the stack. For b, i, /b, /i in that order, /b takes
    // b and drops i; /i then finds no partner, and only the bold pair is honoured.
    open.erase(std::next(it).base(), open.end());
  }
  for (size_t k = 0; k < found.size(); ++k) {
    if (matched[k]) tags.push_back(found[k]);
  }
}

}  // namespace host
