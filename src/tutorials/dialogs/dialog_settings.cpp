/*
 * Turns the authored records of a dialog line into localized text. GetLocalizedDialog asks each
 * parameter for its own text through LocalizedParameter, then formats the line's key with the
 * results. The player's profile is passed in with each call, so the shared records hold no player
 * data.
 */
#include "tutorials/dialogs/dialog_settings.h"

#include "app/profile/about_you_data.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::tutorials {

using foundation::Localization;

foundation::LocalizedString DialogCharacterData::LocalizedName() const {
  return foundation::EnumExtensions::ToCharacterName(_characterType);
}

DialogLineSettings::DialogLineSettings(DialogCharacterData mainCharacter, DialogCharacterData extraCharacter,
                                       TalkingCharacterType talkingCharacterType,
                                       DialogVisualisationType visualisationType, std::string dialogLocalizationKey,
                                       std::vector<DialogParameterData> dialogParameters,
                                       std::string buttonLocalization, bool pauseDialog)
    : _mainCharacter(mainCharacter),
      _extraCharacter(extraCharacter),
      _talkingCharacterType(talkingCharacterType),
      _visualisationType(visualisationType),
      _dialogLocalizationKey(std::move(dialogLocalizationKey)),
      _dialogParameters(std::move(dialogParameters)),
      _buttonLocalization(std::move(buttonLocalization)),
      _pauseDialog(pauseDialog) {}

// Any kind other than Extra falls back to the main character, so the returned reference is valid
// for every value; it points into this line and lives as long as it does.
const DialogCharacterData& DialogLineSettings::TalkingCharacter() const {
  return _talkingCharacterType == TalkingCharacterType::Extra ? _extraCharacter : _mainCharacter;
}

foundation::LocalizedString DialogLineSettings::LocalizedButton() const { return Localization::Key(_buttonLocalization); }

foundation::LocalizedString DialogLineSettings::GetLocalizedDialog(const app::AboutYouData& aboutYouData) const {
  foundation::LocalizedStrings parameters;
  // The authored order must be kept, since the text receives its parameters by position. A line
  // without parameters formats with an empty list.
  for (const DialogParameterData& parameter : _dialogParameters)
    parameters.push_back(parameter.LocalizedParameter(aboutYouData));
  return Localization::Format(Localization::Key(_dialogLocalizationKey), std::move(parameters));
}

foundation::LocalizedString DialogParameterData::LocalizedParameter(const app::AboutYouData& aboutYouData) const {
  // The name goes in as a literal because it is player input, not a key to look up. The custom key
  // is ignored in this case.
  if (_parameterType == DialogLineSettings::ParameterType::PlayerName)
    return Localization::Literal(aboutYouData.PlayerName());
  return Localization::Key(_customParameterLocalizationKey);
}

}  // namespace fernwake::tutorials
