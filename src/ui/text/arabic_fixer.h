#pragma once
// Display fixes for right-to-left scripts drawn by a generator that places characters left to
// right: letters are shaped into their joining (presentation) forms and the text is reordered from
// logical to visual order, line by line. Malformed UTF-8 shows U+FFFD; text ICU refuses to shape or
// reorder comes back unchanged.
//
// With rich text, the tags the text generator honours (host/ui/rich_text.h) are kept as written
// and wrap the same characters afterwards: letters join across them, and each run of characters
// that shares tags in visual order is written inside them. Tags around nothing are dropped. Text
// that looks like a tag but is not honoured is text and is reordered as such.

#include <string>
#include <string_view>

namespace fernwake::ui {

class ArabicFixer {
 public:
  static std::string Fix(std::string_view text, bool richText = true);
};

// Persian uses the Arabic script: ICU shapes its letters (peh, tcheh, gaf, farsi yeh) with the
// same pass.
class PersianFixer {
 public:
  static std::string Fix(std::string_view text, bool richText = true) { return ArabicFixer::Fix(text, richText); }
};

}  // namespace fernwake::ui
