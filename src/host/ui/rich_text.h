#pragma once
// The rich-text tags the text generator honours, for it and for code that must rearrange a tagged
// text without losing its tags (the right-to-left display fix).
//
// - <b>, <i>, <color=...> and <size=N> with their closing tags </b>, </i>, </color>, </size>.
//   Colours are "RRGGBB" or "RRGGBBAA", with or without "#", optionally quoted; sizes are
//   1..9999, optionally quoted. A tag body holds at most 32 code points and no "<".
// - A closing tag pairs with the nearest open tag of its kind; opening tags left open between them
//   stay text, as do closing tags without an opening and opening tags never closed. The honoured
//   tags are therefore properly nested.

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/math/color.h"

namespace host {

enum class RichTextTagKind { Bold, Italic, Color, Size };

struct RichTextTag {
  size_t begin, end;  // code points [begin, end) from "<" to ">"
  RichTextTagKind kind;
  bool closing;
  Color32 color;  // of an opening colour tag
  int size;       // of an opening size tag
};

// The honoured (paired) tags of `text`, a sequence of code points, in text order; `tags` is
// cleared first.
void FindRichTextTags(std::u32string_view text, std::vector<RichTextTag>& tags);

}  // namespace host
