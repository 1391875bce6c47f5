#pragma once
// The authored records of a character dialog: its framing and its lines, each line with the two
// characters on screen, who speaks, the text key with its parameters, the button's key and whether
// reaching the line pauses the dialog. Built once from the dialog assets and never changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"

namespace fernwake::app {
class AboutYouData;
}

namespace fernwake::tutorials {

enum class DialogVisualisationType : int32_t { Full = 0, Ring = 1 };

class DialogCharacterData {
 public:
  DialogCharacterData() = default;
  explicit DialogCharacterData(foundation::DialogCharacterType characterType) : _characterType(characterType) {}

  foundation::DialogCharacterType CharacterType() const { return _characterType; }
  // Empty for None.
  foundation::LocalizedString LocalizedName() const;

 private:
  foundation::DialogCharacterType _characterType = foundation::DialogCharacterType::None;
};

class DialogParameterData;

class DialogLineSettings {
 public:
  enum class TalkingCharacterType : int32_t { Main = 0, Extra = 1 };
  enum class ParameterType : int32_t { Custom = 0, PlayerName = 1 };

  DialogLineSettings(DialogCharacterData mainCharacter, DialogCharacterData extraCharacter,
                     TalkingCharacterType talkingCharacterType, DialogVisualisationType visualisationType,
                     std::string dialogLocalizationKey, std::vector<DialogParameterData> dialogParameters,
                     std::string buttonLocalization, bool pauseDialog);

  const DialogCharacterData& MainCharacter() const { return _mainCharacter; }
  const DialogCharacterData& ExtraCharacter() const { return _extraCharacter; }
  // The extra character when it speaks, else the main one.
  const DialogCharacterData& TalkingCharacter() const;
  TalkingCharacterType TalkingCharacterKind() const { return _talkingCharacterType; }
  DialogVisualisationType VisualisationType() const { return _visualisationType; }
  bool ShouldPauseDialog() const { return _pauseDialog; }
  const std::string& DialogLocalizationKey() const { return _dialogLocalizationKey; }
  const std::vector<DialogParameterData>& DialogParameters() const { return _dialogParameters; }
  foundation::LocalizedString LocalizedButton() const;
  // The line's text key formatted with each parameter's text, in order.
  foundation::LocalizedString GetLocalizedDialog(const app::AboutYouData& aboutYouData) const;

 private:
  DialogCharacterData _mainCharacter;
  DialogCharacterData _extraCharacter;
  TalkingCharacterType _talkingCharacterType;
  DialogVisualisationType _visualisationType;
  std::string _dialogLocalizationKey;
  std::vector<DialogParameterData> _dialogParameters;
  std::string _buttonLocalization;
  bool _pauseDialog;
};

class DialogParameterData {
 public:
  DialogParameterData(DialogLineSettings::ParameterType parameterType, std::string customParameterLocalizationKey)
      : _parameterType(parameterType), _customParameterLocalizationKey(std::move(customParameterLocalizationKey)) {}

  DialogLineSettings::ParameterType ParameterType() const { return _parameterType; }
  const std::string& CustomParameterLocalizationKey() const { return _customParameterLocalizationKey; }
  // The player's name as typed (not translated) for PlayerName, else the custom key.
  foundation::LocalizedString LocalizedParameter(const app::AboutYouData& aboutYouData) const;

 private:
  DialogLineSettings::ParameterType _parameterType;
  std::string _customParameterLocalizationKey;
};

class DialogSettings {
 public:
  enum class DialogCinematicModeType : int32_t { None = 0, BlackOverlay = 1, Bars = 2 };

  DialogSettings(DialogCinematicModeType dialogCinematicMode, std::vector<DialogLineSettings> dialogLines)
      : _dialogCinematicMode(dialogCinematicMode), _dialogLines(std::move(dialogLines)) {}

  DialogCinematicModeType DialogCinematicMode() const { return _dialogCinematicMode; }
  const std::vector<DialogLineSettings>& DialogLines() const { return _dialogLines; }
  // At least one line.
  bool IsValid() const { return !_dialogLines.empty(); }

 private:
  DialogCinematicModeType _dialogCinematicMode;
  std::vector<DialogLineSettings> _dialogLines;
};

// Where the dialog manager finds a dialog's settings by its identifier; the dialog asset collection
// of the UI toolkit implements it.
class IDialogSettingsSource {
 public:
  virtual ~IDialogSettingsSource() = default;
  // None for an unknown identifier.
  virtual std::shared_ptr<const DialogSettings> FindDialogSettings(std::string_view dialogIdentifier) const = 0;
};

}  // namespace fernwake::tutorials

namespace fernwake::foundation {
template <>
struct EnumInfo<tutorials::DialogVisualisationType> {
  using E = tutorials::DialogVisualisationType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Full", E::Full}, {"Ring", E::Ring}};
};
template <>
struct EnumInfo<tutorials::DialogLineSettings::TalkingCharacterType> {
  using E = tutorials::DialogLineSettings::TalkingCharacterType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Main", E::Main}, {"Extra", E::Extra}};
};
template <>
struct EnumInfo<tutorials::DialogLineSettings::ParameterType> {
  using E = tutorials::DialogLineSettings::ParameterType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Custom", E::Custom}, {"PlayerName", E::PlayerName}};
};
template <>
struct EnumInfo<tutorials::DialogSettings::DialogCinematicModeType> {
  using E = tutorials::DialogSettings::DialogCinematicModeType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None}, {"BlackOverlay", E::BlackOverlay}, {"Bars", E::Bars}};
};
}  // namespace fernwake::foundation
