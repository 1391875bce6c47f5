#pragma once
// Free-text entry of a name (the player's, the park's). The request carries only texts and the
// callback: what a valid name is stays with the caller, which gets the text as typed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"

namespace fernwake::app {

// Not enqueued, over the modal background, with the default HUD hiding; dismissable exactly when
// the player may cancel.
class NameInputPopupRequest final : public PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "name_input";

  // maximumCharacters counts UTF-16 units, 0 for no limit; headerText is a localization key.
  NameInputPopupRequest(std::string currentName, std::function<void(const std::string&)> setNameCallback,
                        int32_t maximumCharacters, std::string headerText, bool allowCancel)
      : PopupRequest(PopupTypes::NameInputPopup, false, allowCancel, true, false, false),
        _currentName(std::move(currentName)),
        _setNameCallback(std::move(setNameCallback)),
        _maximumCharacters(maximumCharacters),
        _headerText(std::move(headerText)),
        _allowCancel(allowCancel) {}

  const std::string& CurrentName() const { return _currentName; }
  const std::function<void(const std::string&)>& SetNameCallback() const { return _setNameCallback; }
  int32_t MaximumCharacters() const { return _maximumCharacters; }
  const std::string& HeaderText() const { return _headerText; }
  bool AllowCancel() const { return _allowCancel; }

 private:
  std::string _currentName;
  std::function<void(const std::string&)> _setNameCallback;
  int32_t _maximumCharacters;
  std::string _headerText;
  bool _allowCancel;
};

}  // namespace fernwake::app
