/*
 * Keeps a text field's text as well-formed UTF-8 and edits it at its end while the field has the
 * focus. OnFrame feeds the frame's keyboard input to Type, DeleteBackward and EndEdit; a changed
 * text is first shown through Show and then announced by onValueChanged. The character limit
 * counts UTF-16 units while text_ is stored in bytes, so lengths are converted wherever the two
 * meet. ActivateInputField and EndEdit switch the focus and the system's text input together.
 */
#include "host/ui/input_field.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/text/utf16_units.h"

namespace host {
namespace {

void Warn(const InputField& field, const std::string& what) {
  EngineLog::Warning("[InputField] " + field.gameObject().name + ": " + what);
}

}  // namespace

int InputField::Utf16Length(std::string_view utf8) { return host::Utf16Length(utf8); }

int InputField::length() const { return host::Utf16Length(text_); }

void InputField::Set(std::string_view text, bool notify) {
  size_t dropped = 0;
  std::string next = WellFormedUtf8(text, &dropped);
  if (dropped > 0) Warn(*this, std::to_string(dropped) + " bytes that are not UTF-8 were dropped");
  // A limit of 0 means no limit.
  if (characterLimit_ > 0) {
    const size_t kept = Utf8PrefixWithinUtf16Units(next, characterLimit_);
    if (kept < next.size()) {
      Warn(*this, "the text of " + std::to_string(host::Utf16Length(next)) + " UTF-16 units was cut to the limit of " +
                      std::to_string(characterLimit_));
      next.resize(kept);
    }
  }
  // Compared after cleaning and cutting, so a too long text that is cut to the current one raises
  // nothing.
  if (next == text_) return;
  text_ = std::move(next);
  Show();
  if (notify) onValueChanged.Raise(text_);
}

void InputField::Type(std::string_view characters) {
  const std::string typed = WellFormedUtf8(characters);
  int used = length();
  bool changed = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
  const auto size = static_cast<int64_t>(typed.size());
  for (int64_t i = 0; i < size;) {
    const int64_t start = i;
    UChar32 c = 0;
    // Moves i past one whole code point. It gives a negative value for malformed bytes, which is
    // why the input is cleaned first.
    U8_NEXT(bytes, i, size, c);
    const int units = U16_LENGTH(c);
    // Skips this character but tries the rest: with 4 units used of 5, an emoji of 2 units is left
    // out and a letter after it still fits.
    if (characterLimit_ > 0 && used + units > characterLimit_) continue;
    used += units;
    text_.append(typed, static_cast<size_t>(start), static_cast<size_t>(i - start));
    changed = true;
  }
  if (!changed) return;
  Show();
  // Raised once for the whole input, however many characters were added.
  onValueChanged.Raise(text_);
}

void InputField::DeleteBackward() {
  if (text_.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text_.data());
  auto end = static_cast<int64_t>(text_.size());
  // Steps back over one code point, not one byte: for "aé", 3 bytes long, end goes from 3 to 1. A
  // combining accent is removed on its own, leaving its base letter.
  U8_BACK_1(bytes, 0, end);
  text_.erase(static_cast<size_t>(end));
  Show();
  onValueChanged.Raise(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  if (characterLimit_ == 0) return;
  const size_t kept = Utf8PrefixWithinUtf16Units(text_, characterLimit_);
  if (kept == text_.size()) return;
  Warn(*this, "the text of " + std::to_string(length()) + " UTF-16 units was cut to the new limit of " +
                  std::to_string(characterLimit_));
  text_.resize(kept);
  // A cut made by a new limit is shown but does not raise onValueChanged.
  Show();
}

void InputField::Show() {
  // Label and placeholder are both optional; the placeholder is enabled only while the text is
  // empty.
  if (Text* label = textComponent.get()) label->SetText(text_);
  if (Graphic* shown = placeholder.get()) shown->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Selecting first: a field that had the focus ends its edit (and lets go of the keyboard)
  // before this one takes it.
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  focused_ = true;
  InputState::SetTextInputActive(true);
}

void InputField::DeactivateInputField() { EndEdit(true); }

void InputField::EndEdit(bool notify) {
  if (!focused_) return;
  // Cleared before the event, so a handler that deactivates or deselects the field does not raise
  // onEndEdit again.
  focused_ = false;
  InputState::SetTextInputActive(false);
  if (notify) onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerData& data) {
  if (data.button != PointerData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect(EventData& data) {
  Selectable::OnDeselect(data);
  EndEdit(true);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void InputField::OnDisable() {
  // Disabling ends the edit without onEndEdit, and a deselect that follows finds no edit to end.
  EndEdit(false);
  Selectable::OnDisable();
}

void InputField::OnFrame() {
  if (!focused_) return;
  // A canvas group above may have taken interaction away while the field held the focus.
  if (!IsInteractable()) {
    // The text typed so far is kept and onEndEdit is raised, but this frame's input is not
    // applied.
    EndEdit(true);
    return;
  }
  // A copy: a handler of the events below may write the input state.
  const std::vector<KeyboardInput> input = InputState::keyboardInput();
  for (const KeyboardInput& key : input) {
    if (!focused_) return;  // the rest of the frame's typing goes nowhere
    switch (key.kind) {
      case KeyboardInput::Kind::Text:
        Type(key.text);
        break;
      case KeyboardInput::Kind::Backspace:
        DeleteBackward();
        break;
      case KeyboardInput::Kind::Submit:
        // Input after a submit is dropped: "ab", submit, "c" in one frame leaves "ab" added,
        // unless a handler activates the field again.
        EndEdit(true);
        break;
    }
  }
}

}  // namespace host
