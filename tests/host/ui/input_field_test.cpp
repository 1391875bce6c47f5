/*
 * Checks text entry from two sides: calls made straight on a field, and taps and keys sent through
 * the event system. Input is read as UTF-8 with broken bytes dropped, and its length is counted in
 * UTF-16 units against the limit. A change raises onValueChanged, unless made without notifying,
 * and the label and placeholder follow. With the event system, a tap gives a field the focus, keys
 * go to the focused field, and a confirmed edit reports its text through onEndEdit.
 */
#include "host/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/input_script.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace host {
namespace {

// "é" is one unit in two bytes, "€" one in three, the dinosaur emoji two in four; the combining
// acute accent is one unit of its own.
constexpr const char* kAcute = "\xC3\xA9";
constexpr const char* kEuro = "\xE2\x82\xAC";
constexpr const char* kDino = "\xF0\x9F\xA6\x95";
constexpr const char* kCombiningAcute = "\xCC\x81";

// Joins byte strings, so that constants and literals mix in one value. Cat({"ab", kDino}) has 6
// bytes but counts as 4 units.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

TEST(InputField, TheLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
  struct Case {
    const char* name;
    // 0 means no limit; otherwise a number of UTF-16 units, not of bytes or characters.
    int limit;
    std::string input;
    // Typing and setting part ways at a character that does not fit. With a limit of 4 and "abc",
    // an emoji, "d", typing skips the emoji, which needs two units where one is left, and still
    // takes the d; setting stops there and keeps "abc".
    std::string typed;  // each character judged on its own
    std::string set;    // cut after the last whole character within the limit
  };
  const std::vector<Case> cases = {
      {"no limit", 0, "hello world", "hello world", "hello world"},
      {"ASCII up to the limit", 5, "hello", "hello", "hello"},
      {"ASCII past the limit", 5, "hello world", "hello", "hello"},
      {"two-byte letters count one", 3, Cat({kAcute, kAcute, kAcute, kAcute}), Cat({kAcute, kAcute, kAcute}),
       Cat({kAcute, kAcute, kAcute})},
      {"three-byte letters count one", 2, Cat({kEuro, kEuro, "x"}), Cat({kEuro, kEuro}), Cat({kEuro, kEuro})},
      {"an emoji filling the last two units", 4, Cat({"ab", kDino, "c"}), Cat({"ab", kDino}), Cat({"ab", kDino})},
      {"an emoji with one unit left is refused whole", 4, Cat({"abc", kDino, "d"}), "abcd", "abc"},
      {"an emoji alone under a limit of one", 1, kDino, "", ""},
      {"combining marks count a unit each", 3, Cat({"e", kCombiningAcute, "e", kCombiningAcute}),
       Cat({"e", kCombiningAcute, "e"}), Cat({"e", kCombiningAcute, "e"})},
      {"broken bytes are dropped", 0, "a\xFF" "b\xC3", "ab", "ab"},
      {"an overlong form is not UTF-8", 0, "a\xC0\xAF" "b", "ab", "ab"},
      {"an encoded lone surrogate is not UTF-8", 3, "a\xED\xA0\x80" "bcd", "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture ui;
    auto& field = ui.Make<InputField>("Field", {400, 80});
    field.SetCharacterLimit(c.limit);
    field.Type(c.input);
    EXPECT_EQ(field.text(), c.typed) << "typed";
    // Emptied first, so the second result owes nothing to the typed text.
    field.SetText("");
    field.SetText(c.input);
    EXPECT_EQ(field.text(), c.set) << "set by code";
    EXPECT_LE(field.length(), c.limit == 0 ? field.length() : c.limit);
  }
}

TEST(InputField, TextSetByCodeIsCutWithALogAndTypingIsNot) {
  UiFixture ui;
  LogCapture log;
  auto& field = ui.Make<InputField>("NameField", {400, 80});
  field.SetCharacterLimit(4);
  field.Type("abcdef");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a full field refusing keys is no fault";

  // 3 + 2 = 5 units. The limit of 4 would fall inside the emoji, so the cut goes back to 3.
  field.SetText(Cat({"abc", kDino}));
  EXPECT_EQ(field.text(), "abc");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InputField] NameField: the text of 5 UTF-16 units was cut to the limit of 4"));
  field.SetText("x\xFFy");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InputField] NameField: 1 bytes that are not UTF-8 were dropped"));
  field.SetText("wxyz");
  // The four letters just fit the old limit; lowering it cuts the text already there, at once.
  field.SetCharacterLimit(2);
  EXPECT_EQ(field.text(), "wx");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut to the new limit of 2"));
}

TEST(InputField, ChangesRaiseTheEventOnceAndTheLabelAndPlaceholderFollow) {
  UiFixture ui;
  auto& field = ui.Make<InputField>("Field", {400, 80});
  auto& label = ui.Make<Text>("Label", {400, 80}, &field.gameObject());
  auto& hint = ui.Make<Text>("Placeholder", {400, 80}, &field.gameObject());
  field.textComponent = &label;
  field.placeholder = &hint;
  field.SetCharacterLimit(4);
  ui.fx.Step();
  EXPECT_TRUE(hint.enabled()) << "empty at the start";
  std::vector<std::string> seen;
  field.onValueChanged.Subscribe([&](const std::string& text) { seen.push_back(text); });

  field.Type("ab");
  EXPECT_FALSE(hint.enabled());
  field.Type(kDino);
  field.Type("c");  // full: nothing changes
  EXPECT_EQ(field.length(), 4);
  field.DeleteBackward();  // the whole emoji
  field.SetText("ab");     // unchanged
  // No event, but the label still has to follow: it shows "xyz" though the last event said "ab".
  field.SetTextWithoutNotify("xyz");
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", Cat({"ab", kDino}), "ab"}));
  EXPECT_EQ(label.text(), "xyz");

  field.SetText(Cat({"e", kCombiningAcute}));
  field.DeleteBackward();  // the mark, not the letter under it
  EXPECT_EQ(field.text(), "e");
  field.DeleteBackward();
  field.DeleteBackward();  // empty: nothing
  // Three events from before, one for setting the accented letter and one for each of the two
  // deletions that removed something.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.back(), "");
  EXPECT_TRUE(hint.enabled());
}

// Two fields on a canvas with an event system: Name centred at (540, 1200), Park at (540, 700).
struct FieldFixture {
  FieldFixture() {
    ui.fx.Step();
    ui.canvasObject.Add<UiRaycaster>();
    eventObject.Add<PointerModule>();
    for (const auto& placed : {std::pair{&name, 240.0f}, std::pair{&park, -260.0f}}) {
      // A local copy of the pointer for the lambda to capture by value; the loop's own variable is
      // gone by the time an edit ends.
      InputField* field = placed.first;
      field->gameObject().Add<Image>();
      RectTransform::Ensure(field->gameObject()).SetAnchoredPosition({0, placed.second});
      field->onEndEdit.Subscribe([this, field](const std::string& text) {
        ended.push_back(field->gameObject().name + ": " + text);
      });
    }
    ui.fx.Step();
  }

  // Declared first because later members are built from it: the script takes its host, and the
  // fields are made through it.
  UiFixture ui;
  InputScript input{ui.fx};
  GameObject& eventObject = GameObject::Create("EventSystem");
  EventSystem& events = eventObject.Add<EventSystem>();
  InputField& name = ui.Make<InputField>("Name", {600, 100});
  InputField& park = ui.Make<InputField>("Park", {600, 100});
  std::vector<std::string> ended;

  // The canvas centre at y = 960 plus the offsets above: 960 + 240 = 1200 and 960 - 260 = 700.
  const Vector2 onName{540, 1200};
  const Vector2 onPark{540, 700};
};

TEST(InputField, AClickFocusesItAndTheKeyboardTypesUntilSubmit) {
  FieldFixture f;
  f.input.Type("lost");  // nothing has the focus
  EXPECT_EQ(f.name.text(), "");
  EXPECT_FALSE(InputState::textInputActive());

  f.input.Tap(f.onName);
  EXPECT_TRUE(f.name.isFocused());
  EXPECT_TRUE(InputState::textInputActive()) << "the keyboard is up";
  f.input.Type("Rexy");
  f.input.Backspace();
  EXPECT_EQ(f.name.text(), "Rex");
  EXPECT_EQ(f.park.text(), "") << "only the focused field types";

  // Moving to the other field ends the first one's edit; the keyboard stays up.
  f.input.Tap(f.onPark);
  EXPECT_FALSE(f.name.isFocused());
  EXPECT_TRUE(f.park.isFocused());
  EXPECT_TRUE(InputState::textInputActive());
  f.input.Type("Fern Park");
  f.input.Submit();
  EXPECT_FALSE(f.park.isFocused());
  EXPECT_FALSE(InputState::textInputActive());
  f.input.Type(" more");
  EXPECT_EQ(f.park.text(), "Fern Park") << "no typing after the submit";
  EXPECT_EQ(f.ended, (std::vector<std::string>{"Name: Rex", "Park: Fern Park"}));

  // A field that cannot be interacted with takes no focus; one made so while focused ends its edit.
  f.name.SetInteractable(false);
  f.input.Tap(f.onName);
  EXPECT_FALSE(f.name.isFocused());
  f.input.Tap(f.onPark);
  // Losing interactability ends the edit and reports it, although Park's text is unchanged. That
  // is the third entry in the final list; disabling Name adds none.
  f.park.SetInteractable(false);
  EXPECT_FALSE(f.park.isFocused());
  EXPECT_FALSE(InputState::textInputActive());
  // Disabled while focused: the keyboard goes away, and nothing is confirmed.
  f.name.SetInteractable(true);
  f.input.Tap(f.onName);
  f.name.SetEnabled(false);
  EXPECT_FALSE(InputState::textInputActive());
  EXPECT_EQ(f.ended, (std::vector<std::string>{"Name: Rex", "Park: Fern Park", "Park: Fern Park"}));
}

TEST(InputField, ANameLongerThanTheLimitCannotBeTyped) {
  FieldFixture f;
  f.name.SetCharacterLimit(12);
  std::vector<std::string> seen;
  f.name.onValueChanged.Subscribe([&](const std::string& text) { seen.push_back(text); });
  f.input.Tap(f.onName);
  f.input.Type("Maximilian");
  f.input.Type(Cat({"o", kDino}));  // 11 units, then an emoji that would make 13
  EXPECT_EQ(f.name.text(), "Maximiliano");
  // The s takes the twelfth and last unit, and "Rex" is refused within the same call.
  f.input.Type("sRex");
  f.input.Type("t");
  EXPECT_EQ(f.name.text(), "Maximilianos");
  EXPECT_EQ(f.name.length(), 12);
  // One entry for each call to Type that changed the text, not one for each character.
  EXPECT_EQ(seen, (std::vector<std::string>{"Maximilian", "Maximiliano", "Maximilianos"}))
      << "no event for keys the full field refused";
}

}  // namespace
}  // namespace host
