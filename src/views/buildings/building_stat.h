#pragma once
// One stat row of the building, shop and habitat popups: a name, the value now (with an optional
// maximum), what the next level adds, and small icons for endless or finished values. Which stat a
// row shows is its style; the row itself only formats what its caller hands it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

// The look and name of one kind of stat, shared by every row that shows it.
struct BuildingStatStyle {
  std::string LocalizationKey;
  ui::TextStyleType UpgradeValueTextStyle = ui::TextStyleType::None;
  std::shared_ptr<host::Sprite> SmallIcon;
  std::shared_ptr<host::Sprite> MediumIcon;
  // Used for a row of several current values ("{0}/{1}"); empty for the plain "{0}".
  std::string CustomCurrentValueFormat;
};

class BuildingStat : public host::Behaviour {
 public:
  enum class IconType : int32_t { None = 0, InfinitValueCurrent = 1, InfinitValueNextLevel = 2, Checkmark = 3 };

  static constexpr const char* UpgradeValueFormat = "+{0}";
  static constexpr const char* DefaultCurrentValueFormat = "{0}";
  static constexpr ui::TextStyleType WarningTextStyle = ui::TextStyleType::RedShSt;
  // Opacity of the current value while what it describes is still locked.
  static constexpr float LockedAlpha = 0.4f;

  // Authored.
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _upgradeValueText;
  host::Ref<host::GameObject> _upgradeValueIconContainer;
  host::Ref<host::Image> _upgradeValueIcon;
  host::Ref<host::Image> _icon;
  host::Ref<ui::VRNText> _currentValueText;
  host::Ref<host::GameObject> _currentValueIconContainer;
  host::Ref<host::Image> _currentValueIcon;
  // Optional: rows without it are never dimmed.
  host::Ref<host::CanvasGroup> _currentValueGroup;
  std::shared_ptr<const BuildingStatStyle> _buildingStatStyle;
  ui::TextStyleType _normalTextStyle = ui::TextStyleType::None;
  std::shared_ptr<host::Sprite> _infiniteValueCurrentSprite;
  std::shared_ptr<host::Sprite> _infiniteValueNextLevelSprite;
  std::shared_ptr<host::Sprite> _checkmarkSprite;

  // Several current values, formatted together by the style's custom format when there are more
  // than one. Without current values only the name, upgrade value and icon change.
  void Initialize(std::optional<foundation::LocalizedString> upgradeValue, std::shared_ptr<host::Sprite> iconOverride,
                  bool currentValueTooLow, std::vector<foundation::LocalizedString> currentValues);
  // One current value, shown as "current/maximum" when a maximum is given. A negative upgrade
  // value already carries its sign and gets no plus.
  void Initialize(std::optional<foundation::LocalizedString> upgradeValue,
                  std::optional<foundation::LocalizedString> currentValue = std::nullopt,
                  std::optional<foundation::LocalizedString> maximumValue = std::nullopt,
                  std::shared_ptr<host::Sprite> iconOverride = nullptr, bool currentValueTooLow = false,
                  std::optional<foundation::LocalizedString> nameOverride = std::nullopt,
                  bool upgradeValueIsNegative = false);

  BuildingStat& SetUpgradeValueIcon(IconType type);
  BuildingStat& SetCurrentValueIcon(IconType type, bool showText = false);
  BuildingStat& SetCurrentValueUnlocked(bool unlocked);
  std::shared_ptr<host::Sprite> GetIconSprite(IconType type) const;
  void OverrideStatName(foundation::LocalizedString name);
  void UpdateCurrentValueText(foundation::LocalizedString text);

  // A row of the stand-in art under the parent (name, icon, values and their icons), styled.
  static BuildingStat& Build(const std::string& name, host::GameObject& parent,
                             std::shared_ptr<const BuildingStatStyle> style, host::Vector2 size = {600, 80},
                             host::Vector2 position = {0, 0});

 private:
  foundation::LocalizedString StyleName() const;
  void ApplyIconOverride(const std::shared_ptr<host::Sprite>& iconOverride);
  void ApplyCurrentValueStyle(bool tooLow);
};

}  // namespace fernwake::views
