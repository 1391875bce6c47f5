#include "ui/text/arabic_fixer.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "host/ui/rich_text.h"

namespace fernwake::ui {
namespace {

// Words as the translations hold them, in logical order.
const std::string kMarhaba = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";  // مرحبا
const std::string kAlam = "\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";              // عالم
const std::string kSalam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";             // سلام: lam and alef become one ligature
const std::string kSier = "\xD8\xB3\xD8\xB9\xD8\xB1";                      // سعر
const std::string kPak = "\xD9\xBE\xD8\xA7\xDA\xA9";                       // پاک
const std::string kGol = "\xDA\xAF\xD9\x84";                               // گل
const std::string kVa = "\xD9\x88";                                        // و

// One word fixed alone: its joining forms in visual order (the tag-free fix is checked on its
// own code points in vrn_text_test).
std::string F(const std::string& word) { return ArabicFixer::Fix(word, false); }

// Code points [begin, end) of a UTF-8 text.
std::string Slice(const std::string& text, int32_t begin, int32_t end) {
  const icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  std::string out;
  s.tempSubStringBetween(s.moveIndex32(0, begin), s.moveIndex32(0, end)).toUTF8String(out);
  return out;
}

size_t HonouredTags(const std::string& text) {
  const icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  std::u32string cps;
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) cps.push_back(static_cast<char32_t>(s.char32At(i)));
  std::vector<host::RichTextTag> tags;
  host::FindRichTextTags(cps, tags);
  return tags.size();
}

TEST(ArabicFixer, HonouredTagsWrapTheSameLettersInVisualOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"bold first word", "<b>" + kMarhaba + "</b> " + kAlam, F(kAlam) + " <b>" + F(kMarhaba) + "</b>"},
      {"colour on the last word", kMarhaba + " <color=#ff0000>" + kAlam + "</color>",
       "<color=#ff0000>" + F(kAlam) + "</color> " + F(kMarhaba)},
      {"size over a lam-alef ligature", "<size=40>" + kSalam + "</size>", "<size=40>" + F(kSalam) + "</size>"},
      {"quoted value as written", "<color=\"00ff00\">" + kSalam + "</color>",
       "<color=\"00ff00\">" + F(kSalam) + "</color>"},
      {"nested", "<b>" + kMarhaba + " <i>" + kAlam + "</i></b>",
       "<b><i>" + F(kAlam) + "</i> " + F(kMarhaba) + "</b>"},
      // The letters join across the tag (hah to beh): the forms of the whole word, the first three
      // drawn last.
      {"tag inside a word", "<color=ff0000>" + Slice(kMarhaba, 0, 3) + "</color>" + Slice(kMarhaba, 3, 5),
       Slice(F(kMarhaba), 0, 2) + "<color=ff0000>" + Slice(F(kMarhaba), 2, 5) + "</color>"},
      {"lam in a tag, alef outside: the ligature takes the lam's", "<b>" + Slice(kSalam, 0, 2) + "</b>" + Slice(kSalam, 2, 4),
       Slice(F(kSalam), 0, 1) + "<b>" + Slice(F(kSalam), 1, 3) + "</b>"},
      {"Arabic, digits and Latin in one tag", "<color=00ff00>" + kSier + " 25 coins</color> " + kSalam,
       F(kSalam) + " <color=00ff00>coins 25 " + F(kSier) + "</color>"},
      {"Arabic and digits in a tag, Latin outside", "<b>" + kSier + " 25</b> coins",
       "coins <b>25 " + F(kSier) + "</b>"},
      {"Latin word in a tag", kSalam + " <i>shop</i>", "<i>shop</i> " + F(kSalam)},
      {"Persian", "<b>" + kPak + "</b> " + kVa + " <color=0000ff>" + kGol + "</color>",
       "<color=0000ff>" + F(kGol) + "</color> " + F(kVa) + " <b>" + F(kPak) + "</b>"},
      // Each line is reordered alone; the tag stays open over the break.
      {"tag over two lines", "<b>" + kSalam + "\n" + kMarhaba + "</b>", "<b>" + F(kSalam) + "\n" + F(kMarhaba) + "</b>"},
      {"tags around nothing", "<b></b>" + kSalam, F(kSalam)},
      // The generator leaves an inner tag open inside a closed one as text: it stays text in bold.
      {"inner tag never closed", "<b><i>" + kSalam + "</b>", "<b>" + F(kSalam) + "<i></b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArabicFixer::Fix(c.text), c.shown);
    EXPECT_EQ(PersianFixer::Fix(c.text), c.shown);
  }
}

TEST(ArabicFixer, TagsTheGeneratorWouldNotHonourAreText) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"never closed", "<b>" + kSalam},
      {"another name", "<u>" + kSalam + "</u>"},
      {"closed by another kind", "<b>" + kSalam + "</i>"},
      {"bad size", "<size=abc>" + kSalam + "</size>"},
      {"colour by name", "<color=red>" + kSalam + "</color>"},
      {"too long", "<color=#ff0000ff" + std::string(20, ' ') + ">" + kSalam + "</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fixed = ArabicFixer::Fix(c.text);
    // Reordered and mirrored like any other text, as with rich text off.
    EXPECT_EQ(fixed, ArabicFixer::Fix(c.text, false));
    EXPECT_EQ(HonouredTags(fixed), 0u);
  }
  // Unclosed, the tag's text reads before the word: drawn to its left.
  EXPECT_EQ(ArabicFixer::Fix("<b>" + kSalam), F(kSalam) + "<b>");
  // Without rich text even good tags are text.
  EXPECT_EQ(ArabicFixer::Fix("<b>" + kSalam + "</b>", false), "<b/>" + F(kSalam) + "<b>");
}

}  // namespace
}  // namespace fernwake::ui
