#include "host/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ui/text.h"
#include "ui_fixture.h"

namespace host {
namespace {

// "é" is one unit in two bytes, "€" one in three, the dinosaur emoji two in four.
constexpr const char* kAcute = "\xC3\xA9";
constexpr const char* kEuro = "\xE2\x82\xAC";
constexpr const char* kDino = "\xF0\x9F\xA6\x95";

TEST(InputField, TheLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
  struct Case {
    const char* name;
    int limit;
    std::string typed;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"no limit", 0, "hello world", "hello world"},
      {"cut at the limit", 5, "hello world", "hello"},
      {"two-byte letters count one", 3, std::string(kAcute) + kAcute + kAcute + kAcute,
       std::string(kAcute) + kAcute + kAcute},
      {"three-byte letters count one", 2, std::string(kEuro) + kEuro + "x", std::string(kEuro) + kEuro},
      {"a letter past the basic plane counts two", 4, std::string("ab") + kDino + "c", std::string("ab") + kDino},
      {"one that no longer fits is left out whole", 3, std::string("ab") + kDino, "ab"},
      {"broken bytes are dropped", 0, "a\xFF" "b\xC3", "ab"},
      {"an overlong form is not UTF-8", 0, "a\xC0\xAF" "b", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture ui;
    auto& field = ui.Make<InputField>("Field", {400, 80});
    field.SetCharacterLimit(c.limit);
    field.Type(c.typed);
    EXPECT_EQ(field.text(), c.kept);
    field.SetText("");
    field.SetText(c.typed);
    EXPECT_EQ(field.text(), c.kept) << "set as a whole";
  }
}

TEST(InputField, ChangesRaiseTheEventOnceAndTheLabelFollows) {
  UiFixture ui;
  auto& field = ui.Make<InputField>("Field", {400, 80});
  auto& label = ui.Make<Text>("Label", {400, 80}, &field.gameObject());
  field.textComponent = &label;
  field.SetCharacterLimit(4);
  std::vector<std::string> seen;
  field.onValueChanged.Subscribe([&](const std::string& text) { seen.push_back(text); });

  field.Type("ab");
  field.Type(kDino);
  field.Type("c");  // full: nothing changes
  EXPECT_EQ(field.length(), 4);
  field.DeleteBackward();  // the whole emoji
  field.SetText("ab");     // unchanged
  field.SetTextWithoutNotify("xyz");
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", std::string("ab") + kDino, "ab"}));
  EXPECT_EQ(label.text(), "xyz");

  field.SetCharacterLimit(2);
  EXPECT_EQ(field.text(), "xy");
  EXPECT_EQ(label.text(), "xy");
  field.DeleteBackward();
  field.DeleteBackward();
  field.DeleteBackward();  // empty: nothing
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.back(), "");
}

}  // namespace
}  // namespace host
