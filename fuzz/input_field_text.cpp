// Types and sets arbitrary bytes into a text field under limits of 0 to 30 UTF-16 units: text
// typed directly and through the keyboard's frames, text set by code (with and without the event),
// deletes, submits and limit changes. After every step the text is whole UTF-8 (no code point cut,
// no broken bytes), within the limit, shown by its label, and every value-changed event carried the
// text the field then had.
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/input_state.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/input_field.h"
#include "host/ui/text.h"
#include "fuzz_bytes.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "input field invariant broken: %s\n", what);
    abort();
  }
}

// Whole UTF-8 survives a trip through ICU's UTF-16 unchanged; anything broken comes back with
// replacement characters instead.
bool WholeUtf8(const std::string& text, int32_t& units) {
  const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(text);
  units = utf16.length();
  std::string back;
  utf16.toUTF8String(back);
  return back == text;
}

std::string Chunk(FuzzBytes& in) {
  std::string out;
  const int length = in.Next() % 24;
  for (int i = 0; i < length && !in.Empty(); ++i) out += static_cast<char>(in.Next());
  return out;
}

struct FieldWorld {
  FieldWorld() {
    field.textComponent = &label;
    field.onValueChanged.Subscribe([this](const std::string& text) {
      ::Check(text == field.text(), "the event carries the field's text");
    });
    fx.Step();
    field.ActivateInputField();
  }
  ~FieldWorld() { host::InputState::SetKeyboardInput({}); }

  void Run(FuzzBytes& in) {
    switch (in.Next() % 8) {
      case 0:
        field.Type(Chunk(in));
        break;
      case 1:
        field.SetText(Chunk(in));
        break;
      case 2:
        field.SetTextWithoutNotify(Chunk(in));
        break;
      case 3:
        field.DeleteBackward();
        break;
      case 4:
        field.SetCharacterLimit(in.Next() % 31);
        break;
      case 5: {
        // One frame of the keyboard: text, then maybe a delete or a submit.
        std::vector<host::KeyboardInput> keys{{host::KeyboardInput::Kind::Text, Chunk(in)}};
        const uint8_t after = in.Next() % 4;
        if (after == 1) keys.push_back({host::KeyboardInput::Kind::Backspace, {}});
        if (after == 2) keys.push_back({host::KeyboardInput::Kind::Submit, {}});
        host::InputState::SetKeyboardInput(std::move(keys));
        fx.Step();
        host::InputState::SetKeyboardInput({});
        break;
      }
      case 6:
        field.ActivateInputField();
        break;
      default:
        field.DeactivateInputField();
        break;
    }
  }

  void Check() {
    int32_t units = 0;
    ::Check(WholeUtf8(field.text(), units), "the text is whole UTF-8");
    ::Check(field.length() == units, "the length counts UTF-16 units");
    ::Check(field.characterLimit() == 0 || units <= field.characterLimit(), "the text keeps within the limit");
    ::Check(label.text() == field.text(), "the label shows the text");
  }

  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  host::Canvas& canvasComponent = canvas.Add<host::Canvas>();
  host::GameObject& fieldObject = host::GameObject::Create("Field", &canvas);
  host::InputField& field = fieldObject.Add<host::InputField>();
  host::Text& label = host::GameObject::Create("Label", &fieldObject).Add<host::Text>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte is the starting limit; the rest are the steps.
  QuietFuzzLog();
  FieldWorld world;
  world.field.SetCharacterLimit(data[0] % 31);
  FuzzBytes in(data + 1, size - 1);
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
