#pragma once
// The popups of the tutorial character: a message with the character's picture, and the choice of
// the character. No feature of this build asks for either yet.

#include <cstdint>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/localization.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {

// Whose picture the message shows: the tutorial manager's current character.
enum class CharacterType : int32_t { Tutorial = -1 };

// Enqueued, dismissable, over the modal background, hiding every HUD region.
class CharacterWithMessagePopupRequest final : public PopupRequest {
 public:
  CharacterWithMessagePopupRequest(foundation::LocalizedString titleText, foundation::LocalizedString bodyText,
                                   foundation::LocalizedString buttonText, CharacterType characterType,
                                   bool mirrorCharacter)
      : PopupRequest(PopupTypes::CharacterWithMessagePopup, true, true, true, false, false, HUDRegionFlags::All),
        _titleText(std::move(titleText)),
        _bodyText(std::move(bodyText)),
        _buttonText(std::move(buttonText)),
        _characterType(characterType),
        _mirrorCharacter(mirrorCharacter) {}
  // The button reads "ok".
  CharacterWithMessagePopupRequest(foundation::LocalizedString titleText, foundation::LocalizedString bodyText,
                                   CharacterType characterType, bool mirrorCharacter)
      : CharacterWithMessagePopupRequest(std::move(titleText), std::move(bodyText),
                                         foundation::Localization::Key("ok"), characterType, mirrorCharacter) {}

  const foundation::LocalizedString& TitleText() const { return _titleText; }
  const foundation::LocalizedString& BodyText() const { return _bodyText; }
  const foundation::LocalizedString& ButtonText() const { return _buttonText; }
  app::CharacterType CharacterType() const { return _characterType; }
  // Shown facing the other way.
  bool MirrorCharacter() const { return _mirrorCharacter; }

 private:
  foundation::LocalizedString _titleText;
  foundation::LocalizedString _bodyText;
  foundation::LocalizedString _buttonText;
  app::CharacterType _characterType;
  bool _mirrorCharacter;
};

// Enqueued, over the modal background, hiding every HUD region; not dismissable: the player chooses.
class TutorialCharacterSelectionPopupRequest final : public PopupRequest {
 public:
  TutorialCharacterSelectionPopupRequest()
      : PopupRequest(PopupTypes::TutorialCharacterSelectionPopup, true, false, true, false, false,
                     HUDRegionFlags::All) {}
};

}  // namespace fernwake::app
