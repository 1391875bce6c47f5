#pragma once
// A text entry the player types into: a selectable that takes the focus when clicked, then reads
// what the keyboard delivers each frame (InputState::keyboardInput: typed text, the delete key and
// the submit key) until it is submitted, deselected, deactivated or disabled. While it has the
// focus it keeps InputState::textInputActive set, so the platform shows its keyboard.
//
// The text is shown by a text component; the placeholder graphic is shown instead while the text
// is empty. The character limit counts UTF-16 code units, as phone keyboards count (a character
// outside the basic plane counts two; 0: no limit):
// - typing takes each character on its own: one that would pass the limit is refused whole, so no
//   surrogate pair is ever split, and the field stays full;
// - text set by code is cut after the last whole character within the limit, and the cut is
//   logged, as is a smaller limit that cuts the text already there.
// Bytes that are not UTF-8 are dropped (logged when set by code), so the text is always whole
// UTF-8. Delete removes the last code point (a combining mark on its own).
//
// onValueChanged follows every change of the text by typing or SetText (once per change, never
// without one; SetTextWithoutNotify and a limit cut raise nothing); onEndEdit carries the text
// when an edit ends by submit, by deselection or by DeactivateInputField. Disabling the field
// ends its edit silently: nothing is confirmed by a field going away.

#include <string>
#include <string_view>

#include "host/core/event.h"
#include "host/core/object.h"
#include "host/ui/graphic.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace host {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  // Authored: the label that shows the text, and what shows while it is empty (both optional).
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  // Appends typed characters, each as long as the limit leaves room for it.
  void Type(std::string_view characters);
  // Removes the last character, as the keyboard's delete key does.
  void DeleteBackward();

  int characterLimit() const { return characterLimit_; }
  // A smaller limit cuts the text at once, without raising the value-changed event.
  void SetCharacterLimit(int limit);

  // The text's length in UTF-16 code units.
  int length() const;
  static int Utf16Length(std::string_view utf8);

  bool isFocused() const { return focused_; }
  // Takes the focus (and the event system's selection) when active and interactable.
  void ActivateInputField();
  // Ends the edit, raising onEndEdit, when focused.
  void DeactivateInputField();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // A click of the primary button focuses the field.
  void OnPointerClick(PointerData& data) override;
  void OnDeselect(EventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Set(std::string_view text, bool notify);
  void Show();
  void EndEdit(bool notify);

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
};

}  // namespace host
