#pragma once
// A text entry: the text typed so far, shown by a text component, and cut at a character limit
// counted in UTF-16 code units, as phone keyboards count (a letter outside the basic plane counts
// two; 0: no limit). The platform's keyboard types into it; tests do the same through Type.
//
// The text is always whole UTF-8: a cut never splits a character, and bytes that are not UTF-8 are
// dropped. SetText and Type raise onValueChanged once when the text changed, never otherwise.

#include <string>
#include <string_view>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/ui/text.h"

namespace host {

class InputField : public Behaviour {
 public:
  // Authored: the label that shows the text (optional).
  Ref<Text> textComponent;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  // Appends what the keyboard delivered, as much of it as the limit leaves room for.
  void Type(std::string_view characters);
  // Removes the last character, as the keyboard's delete key does.
  void DeleteBackward();

  int characterLimit() const { return characterLimit_; }
  // A smaller limit cuts the text at once, without raising the event (as the editor would).
  void SetCharacterLimit(int limit);

  // The text's length in UTF-16 code units.
  int length() const { return Utf16Length(text_); }
  static int Utf16Length(std::string_view utf8);

  Event<const std::string&> onValueChanged;

 private:
  void Set(std::string_view text, bool notify);
  void Show();

  std::string text_;
  int characterLimit_ = 0;
};

}  // namespace host
