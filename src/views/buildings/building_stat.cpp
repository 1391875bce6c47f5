/*
 * Fills the texts, icons and colours of a stat row and can build such a row in code. Build creates
 * the child objects and stores the style; an Initialize call then writes the name and values, and
 * the chainable setters swap values for icons or dim them. Widget references are checked before
 * use, so a row may lack some of them. Both Initialize forms stop early when no current value is
 * given, leaving the current text and its colour as they were.
 */
#include "views/buildings/building_stat.h"

#include <utility>

#include "foundation/text/localization.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::LocalizedString;
using foundation::Localization;

// A row without a style gets an empty name instead of a lookup by key.
LocalizedString BuildingStat::StyleName() const {
  if (!_buildingStatStyle) return Localization::EmptyLocalizedString();
  return Localization::Key(_buildingStatStyle->LocalizationKey);
}

// A null override keeps the sprite already shown, whether it came from Build or from an earlier
// override.
void BuildingStat::ApplyIconOverride(const std::shared_ptr<host::Sprite>& iconOverride) {
  if (iconOverride && _icon) _icon->SetSprite(iconOverride);
}

// Sets the normal style as well as the warning one, so a reused row loses its red once the value
// is high enough.
void BuildingStat::ApplyCurrentValueStyle(bool tooLow) {
  if (_currentValueText) _currentValueText->ApplyStyle(tooLow ? WarningTextStyle : _normalTextStyle);
}

void BuildingStat::Initialize(std::optional<LocalizedString> upgradeValue, std::shared_ptr<host::Sprite> iconOverride,
                              bool currentValueTooLow, std::vector<LocalizedString> currentValues) {
  if (_nameText) _nameText->SetLocalizedString(StyleName());
  if (_upgradeValueText) {
    _upgradeValueText->SetLocalizedString(upgradeValue ? Localization::Format(UpgradeValueFormat, {*upgradeValue})
                                                       : Localization::EmptyLocalizedString());
    // Switched in both directions, so a row that hid its upgrade text shows it again when a later
    // call brings a value.
    _upgradeValueText->SetEnabled(upgradeValue.has_value());
  }
  ApplyIconOverride(iconOverride);
  if (currentValues.empty()) return;
  const std::string customFormat = _buildingStatStyle ? _buildingStatStyle->CustomCurrentValueFormat : std::string();
  // The custom format needs at least two values: with "{0}/{1}", the values 3 and 5 give "3/5",
  // while 3 alone falls back to "{0}" and gives "3".
  const bool custom = !customFormat.empty() && currentValues.size() > 1;
  if (_currentValueText) {
    _currentValueText->SetLocalizedString(
        Localization::Format(custom ? customFormat : std::string(DefaultCurrentValueFormat), std::move(currentValues)));
  }
  ApplyCurrentValueStyle(currentValueTooLow);
}

void BuildingStat::Initialize(std::optional<LocalizedString> upgradeValue, std::optional<LocalizedString> currentValue,
                              std::optional<LocalizedString> maximumValue, std::shared_ptr<host::Sprite> iconOverride,
                              bool currentValueTooLow, std::optional<LocalizedString> nameOverride,
                              bool upgradeValueIsNegative) {
  if (_nameText) _nameText->SetLocalizedString(nameOverride ? std::move(*nameOverride) : StyleName());
  // This form leaves the upgrade text switched as it was: the caller decides whether it shows.
  if (_upgradeValueText) {
    if (upgradeValue) {
      // An upgrade value of 5 becomes "+5", while -5 flagged as negative stays "-5" instead of
      // turning into "+-5".
      _upgradeValueText->SetLocalizedString(Localization::Format(
          upgradeValueIsNegative ? std::string(DefaultCurrentValueFormat) : std::string(UpgradeValueFormat), {*upgradeValue}));
    } else {
      _upgradeValueText->SetLocalizedString(Localization::EmptyLocalizedString());
    }
  }
  ApplyIconOverride(iconOverride);
  // Must follow the name, upgrade and icon updates, which apply even without a current value; a
  // maximum given alone is ignored.
  if (!currentValue) return;
  if (_currentValueText) {
    _currentValueText->SetLocalizedString(maximumValue ? Localization::Format("{0}/{1}", {*currentValue, *maximumValue})
                                                       : std::move(*currentValue));
  }
  ApplyCurrentValueStyle(currentValueTooLow);
}

// None yields null, which the icon setters pass on to clear the image while its container is
// hidden.
std::shared_ptr<host::Sprite> BuildingStat::GetIconSprite(IconType type) const {
  switch (type) {
    case IconType::InfinitValueCurrent:
      return _infiniteValueCurrentSprite;
    case IconType::InfinitValueNextLevel:
      return _infiniteValueNextLevelSprite;
    case IconType::Checkmark:
      return _checkmarkSprite;
    case IconType::None:
      break;
  }
  return nullptr;
}

// Icon and text replace each other here. The text is switched through its game object, separately
// from the enabled flag that Initialize may set.
BuildingStat& BuildingStat::SetUpgradeValueIcon(IconType type) {
  if (_upgradeValueIcon) _upgradeValueIcon->SetSprite(GetIconSprite(type));
  if (_upgradeValueIconContainer) _upgradeValueIconContainer->SetActive(type != IconType::None);
  if (_upgradeValueText) _upgradeValueText->gameObject().SetActive(type == IconType::None);
  return *this;
}

BuildingStat& BuildingStat::SetCurrentValueIcon(IconType type, bool showText) {
  if (_currentValueIcon) _currentValueIcon->SetSprite(GetIconSprite(type));
  if (_currentValueIconContainer) _currentValueIconContainer->SetActive(type != IconType::None);
  // With showText the text stays beside the icon; otherwise a type other than None hides it.
  if (_currentValueText) _currentValueText->gameObject().SetActive(type == IconType::None || showText);
  return *this;
}

BuildingStat& BuildingStat::SetCurrentValueUnlocked(bool unlocked) {
  // The alpha sits on the group that Build puts above both text and icon, so they dim together.
  if (_currentValueGroup) _currentValueGroup->alpha = unlocked ? 1.0f : LockedAlpha;
  return *this;
}

void BuildingStat::OverrideStatName(LocalizedString name) {
  if (_nameText) _nameText->SetLocalizedString(std::move(name));
}

void BuildingStat::UpdateCurrentValueText(LocalizedString text) {
  if (_currentValueText) _currentValueText->SetLocalizedString(std::move(text));
}

BuildingStat& BuildingStat::Build(const std::string& name, host::GameObject& parent,
                                  std::shared_ptr<const BuildingStatStyle> style, host::Vector2 size,
                                  host::Vector2 position) {
  namespace parts = popups::parts;
  host::GameObject& row = parts::Element(name, parent, size, position);
  auto& stat = row.Add<BuildingStat>();
  const float w = size.x;
  const float h = size.y;
  // Offsets count from the row's centre: at 600 by 80 the icon is 80 wide at -260, flush with the
  // left edge.
  host::GameObject& icon = parts::Element("Icon", row, {h, h}, {-w / 2 + h / 2, 0});
  stat._icon = &icon.Add<host::Image>();
  if (style && style->MediumIcon) stat._icon->SetSprite(style->MediumIcon);
  stat._nameText = &parts::Label("Name", row, {w * 0.4f, h}, {-w * 0.1f, 0});
  host::GameObject& current = parts::Element("CurrentValue", row, {w * 0.25f, h}, {w * 0.2f, 0});
  stat._currentValueGroup = &current.Add<host::CanvasGroup>();
  stat._currentValueText = &parts::Label("Text", current, {w * 0.25f, h});
  stat._currentValueIconContainer = &parts::Element("IconContainer", current, {h, h});
  stat._currentValueIcon = &parts::Element("Icon", *stat._currentValueIconContainer, {h, h}).Add<host::Image>();
  // Both icon containers start hidden, matching IconType::None, until a setter picks an icon.
  stat._currentValueIconContainer->SetActive(false);
  stat._upgradeValueText = &parts::Label("UpgradeValue", row, {w * 0.15f, h}, {w * 0.42f, 0});
  if (style) stat._upgradeValueText->ApplyStyle(style->UpgradeValueTextStyle);
  stat._upgradeValueIconContainer = &parts::Element("UpgradeIconContainer", row, {h, h}, {w * 0.42f, 0});
  stat._upgradeValueIcon = &parts::Element("Icon", *stat._upgradeValueIconContainer, {h, h}).Add<host::Image>();
  stat._upgradeValueIconContainer->SetActive(false);
  // A concrete normal style: None would leave a warning colour in place once the value is fine.
  stat._normalTextStyle = ui::TextStyleType::BrownDefault;
  stat._currentValueText->ApplyStyle(stat._normalTextStyle);
  // Moved last, because the pointer is empty afterwards and the steps above still read the style.
  stat._buildingStatStyle = std::move(style);
  return stat;
}

}  // namespace fernwake::views
