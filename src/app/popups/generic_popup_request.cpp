/*
 * Fills in a popup request piece by piece through setters that return the request itself, so calls
 * can be chained, and offers factories that use the same setters for recurring popups. Texts,
 * buttons and icon are only stored here; a button reaches the screen when ApplyTo hands its
 * settings to the view's parts. Each setter replaces what an earlier call stored in the same
 * place, so the last call wins.
 */
#include "app/popups/generic_popup_request.h"

#include "app/popups/popup_manager.h"
#include "app/popups/popup_types.h"
#include "app/records/building_properties.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::app {

using foundation::Localization;
using foundation::LocalizedString;

ButtonSettings::ButtonSettings(LocalizedString text, host::TextAnchor textAnchor, LocalizedString upperText,
                               std::shared_ptr<host::Sprite> icon, Action action, Currency upperCurrency,
                               EventMultiplierFunction getEventMultiplier)
    : _text(std::move(text)),
      _upperText(std::move(upperText)),
      _icon(std::move(icon)),
      _action(std::move(action)),
      _upperCurrency(std::move(upperCurrency)),
      _textAnchor(textAnchor),
      _getEventMultiplier(std::move(getEventMultiplier)) {}

// Sets every part on each call and passes null for an absent one, so the result does not depend on
// what the parts showed before. The non-null pointers lead into these settings and are good only
// while the settings live.
void ButtonSettings::ApplyTo(IPopupButtonParts& parts, Action& actionField) const {
  parts.SetLabel(_text, _textAnchor);
  // A copy, so the settings can be applied again; an empty action also overwrites whatever the
  // field held.
  actionField = _action;
  // Asked for now and not when the request was built, so a request that waited in the queue shows
  // the multiplier of the moment. Without a function, a default badge goes through the same test
  // below.
  const ButtonEventMultiplier badge = _getEventMultiplier ? _getEventMultiplier() : ButtonEventMultiplier{};
  // Both are needed: an event without an image key hides the badge just as no event does.
  if (badge.Event != nullptr && !badge.ImageKey.empty()) {
    parts.ShowEventBadge(badge);
  } else {
    parts.HideEventBadge();
  }
  parts.SetUpperLabel(_upperText ? &_upperText : nullptr);
  parts.SetIcon(_icon ? &_icon : nullptr);
  // The currency is held by value and has no null of its own, so validity decides whether one was
  // given.
  parts.SetUpperCurrency(_upperCurrency.IsValid() ? &_upperCurrency : nullptr);
}

// Starts out dismissable and over the modal background; SetDismissable can change the former
// afterwards.
GenericPopupRequest::GenericPopupRequest(std::string analyticsScreenName, bool enqueue)
    : PopupRequest(PopupTypes::GenericPopup, enqueue, true, true, false, false),
      AnalyticsScreenName(std::move(analyticsScreenName)) {}

// Replaces all four texts together: a null argument clears that text and does not keep the earlier
// one.
GenericPopupRequest& GenericPopupRequest::SetTexts(LocalizedString title, LocalizedString body,
                                                   LocalizedString subtitle, LocalizedString warning) {
  Title = std::move(title);
  Body = std::move(body);
  Subtitle = std::move(subtitle);
  Warning = std::move(warning);
  return *this;
}

// Shared by the three colour setters, which differ only in the optional they pass in. One request
// can therefore hold a green, a red and a gold button at once, and a colour that was never set
// stays empty.
GenericPopupRequest& GenericPopupRequest::SetButton(std::optional<ButtonSettings>& button, LocalizedString text,
                                                    LocalizedString upperText, Action action,
                                                    std::shared_ptr<host::Sprite> icon, Currency upperCurrency,
                                                    host::TextAnchor textAnchor,
                                                    ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  // Builds the button anew, so nothing of an earlier one in this slot survives. The constructor's
  // order differs from this method's: the anchor comes second, and the icon goes before the
  // action.
  button.emplace(std::move(text), textAnchor, std::move(upperText), std::move(icon), std::move(action),
                 std::move(upperCurrency), std::move(getEventMultiplier));
  return *this;
}

GenericPopupRequest& GenericPopupRequest::SetGreenButton(LocalizedString text, LocalizedString upperText, Action action,
                                                         std::shared_ptr<host::Sprite> icon, Currency upperCurrency,
                                                         host::TextAnchor textAnchor,
                                                         ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  return SetButton(GreenButton, std::move(text), std::move(upperText), std::move(action), std::move(icon),
                   std::move(upperCurrency), textAnchor, std::move(getEventMultiplier));
}

GenericPopupRequest& GenericPopupRequest::SetRedButton(LocalizedString text, LocalizedString upperText, Action action,
                                                       std::shared_ptr<host::Sprite> icon, Currency upperCurrency,
                                                       host::TextAnchor textAnchor,
                                                       ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  return SetButton(RedButton, std::move(text), std::move(upperText), std::move(action), std::move(icon),
                   std::move(upperCurrency), textAnchor, std::move(getEventMultiplier));
}

GenericPopupRequest& GenericPopupRequest::SetGoldButton(LocalizedString text, LocalizedString upperText, Action action,
                                                        std::shared_ptr<host::Sprite> icon, Currency upperCurrency,
                                                        host::TextAnchor textAnchor,
                                                        ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  return SetButton(GoldButton, std::move(text), std::move(upperText), std::move(action), std::move(icon),
                   std::move(upperCurrency), textAnchor, std::move(getEventMultiplier));
}

// Fills the same slot as SetGreenButton, so a request can have one or the other, not both.
GenericPopupRequest& GenericPopupRequest::SetGreenOkButton(Action action, std::shared_ptr<host::Sprite> icon,
                                                           Currency upperCurrency,
                                                           ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  return SetGreenButton(Localization::Key("ok"), nullptr, std::move(action), std::move(icon), std::move(upperCurrency),
                        host::TextAnchor::MiddleCenter, std::move(getEventMultiplier));
}

// Uses the red slot, and so replaces a button set by SetRedButton, just as that would replace this
// one.
GenericPopupRequest& GenericPopupRequest::SetRedCancelButton(Action action, std::shared_ptr<host::Sprite> icon,
                                                             Currency upperCurrency,
                                                             ButtonSettings::EventMultiplierFunction getEventMultiplier) {
  return SetRedButton(Localization::Key("cancel"), nullptr, std::move(action), std::move(icon),
                      std::move(upperCurrency), host::TextAnchor::MiddleCenter, std::move(getEventMultiplier));
}

GenericPopupRequest& GenericPopupRequest::SetDismissable(bool dismissable, Action action) {
  // The qualified name matters: this class's own method hides the base's, and an unqualified call
  // would come back here without end.
  PopupRequest::SetDismissable(dismissable);
  // Replaced on every call, so changing only the flag later also drops an earlier close action.
  CloseAction = std::move(action);
  return *this;
}

GenericPopupRequest& GenericPopupRequest::SetIcon(std::shared_ptr<host::Sprite> largeIcon,
                                                  std::shared_ptr<host::Sprite> smallIcon, bool showBackground) {
  IconSettings.emplace(std::move(largeIcon), std::move(smallIcon), showBackground);
  return *this;
}

// Shares IconSettings with the sprite form above, so whichever is called last decides the icon.
// There is no choice of background here: it passes true where the other passes showBackground.
GenericPopupRequest& GenericPopupRequest::SetIcon(const TARNBuildingProperties* buildingProperties,
                                                  std::shared_ptr<host::Sprite> smallIcon) {
  IconSettings.emplace(buildingProperties, std::move(smallIcon), true);
  return *this;
}

GenericPopupRequest& GenericPopupRequest::SetShowGoldCurrencyBar(bool show) {
  ShowGoldCurrencyBar = show;
  return *this;
}

std::shared_ptr<GenericPopupRequest> GenericPopupRequest::CreateWIPRequest() {
  // The setters return a plain reference, so the shared pointer is kept in a variable and returned
  // by itself after the chain.
  auto request = std::make_shared<GenericPopupRequest>("WIP", false);
  request->SetDismissable(true)
      .SetTexts(Localization::Key("work_in_progress"), Localization::Key("work_in_progress_description"), nullptr,
                nullptr)
      .SetGreenOkButton();
  return request;
}

// Returns the request without buttons and not dismissable, so the caller has to add the buttons,
// with the demolishing itself as an action, before showing it.
std::shared_ptr<GenericPopupRequest> GenericPopupRequest::DemolishPopupRequest(
    foundation::BuildingType buildingType, foundation::BuildingObtainSource obtainSource) {
  namespace Enums = foundation::EnumExtensions;
  const LocalizedString typeName = Enums::ToLocalizedString(buildingType, false);
  const bool habitat = Enums::Contains(buildingType, foundation::BuildingType::Habitat);
  // The two sentences are joined first and formatted as one text, so the type name can fill a
  // placeholder in either of them.
  LocalizedString body = Localization::Format(
      Localization::Join(Localization::LiteralWhiteSpace(),
                         {Localization::Key(habitat ? "demolish_confirm_habitat" : "demolish.confirm"),
                          Localization::Key("cannot_be_undone")}),
      {typeName});
  LocalizedString warning;
  // Both conditions must hold, otherwise the warning stays null. A habitat bought in the shop gets
  // none; one from another source gets the text with its type name as argument 0 and the gold
  // currency's name as argument 1. A plain decoration gets none whatever its source.
  if (obtainSource != foundation::BuildingObtainSource::ShopPurchase &&
      buildingType != foundation::BuildingType::Decoration) {
    warning = Localization::Format(Localization::Key("warning_this_0_was_obtained_purchase_1"),
                                   {typeName, Enums::ToLocalization(foundation::CurrencyType::Gold, true)});
  }
  auto request = std::make_shared<GenericPopupRequest>("building_demolish_confirm", false);
  request->SetDismissable(false).SetTexts(Localization::Key("demolish"), std::move(body), nullptr, std::move(warning));
  return request;
}

// The green button's action holds the popup manager by reference, and ApplyTo copies that action
// into the view, so the manager must outlive both the request and the button showing it. The red
// button is given no action.
std::shared_ptr<GenericPopupRequest> GenericPopupRequest::UnavailableSurfaceTypePopupRequest(
    PopupManager& popupManager, const TARNBuildingProperties& buildingProperties,
    std::shared_ptr<host::Sprite> balloonIcon) {
  // Used twice below: in the body, which says there is no such surface available, and in the
  // subtitle, which says the building needs it.
  const LocalizedString surface = foundation::EnumExtensions::ToLocalizedString(buildingProperties.SurfaceType());
  auto request = std::make_shared<GenericPopupRequest>("unavailable_surface", false);
  request
      ->SetTexts(buildingProperties.LocalizedName(), Localization::Format(Localization::Key("no_x_available_explore"), {surface}),
                 Localization::Format(Localization::Key("has_to_be_built_on_x"), {surface}), nullptr)
      .SetGreenButton(Localization::Key("explore"), nullptr, [&popupManager] { popupManager.CloseAllOpenPopups(true); })
      .SetRedButton(Localization::Key("perhaps_later"))
      .SetIcon(&buildingProperties, std::move(balloonIcon));
  return request;
}

// A null text falls back to the general error message, so callers without a specific one can pass
// null. The popup keeps the constructor's dismissable default and adds an OK button without an
// action.
std::shared_ptr<GenericPopupRequest> GenericPopupRequest::HavrelErrorPopup(LocalizedString errorText) {
  auto request = std::make_shared<GenericPopupRequest>("gs_error", false);
  request
      ->SetTexts(Localization::Key("oops_exclamation"),
                 errorText ? std::move(errorText) : Localization::Key("social_code_error"), nullptr, nullptr)
      .SetGreenOkButton();
  return request;
}

}  // namespace fernwake::app
