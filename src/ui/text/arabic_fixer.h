#pragma once
// Display fixes for right-to-left scripts drawn by a generator that places characters left to
// right: letters are shaped into their joining (presentation) forms and the text is reordered from
// logical to visual order, line by line. Malformed UTF-8 shows U+FFFD; text ICU refuses to shape or
// reorder comes back unchanged.

#include <string>
#include <string_view>

namespace fernwake::ui {

class ArabicFixer {
 public:
  static std::string Fix(std::string_view text);
};

// Persian uses the Arabic script: ICU shapes its letters (peh, tcheh, gaf, farsi yeh) with the
// same pass.
class PersianFixer {
 public:
  static std::string Fix(std::string_view text) { return ArabicFixer::Fix(text); }
};

}  // namespace fernwake::ui
