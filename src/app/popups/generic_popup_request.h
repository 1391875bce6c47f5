#pragma once
// The request of the generic message popup: confirmations, notices and errors of every feature.
// A feature fills it with chained setters and hands it to the popup manager; missing texts, buttons
// and icons are simply not shown. ButtonSettings describes one of its three buttons and fills a
// button's parts; IconSettings its large and small image.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/time/event_query.h"
#include "host/math/text_anchor.h"
#include "host/render/sprite.h"

namespace fernwake::app {

class PopupManager;
class TARNBuildingProperties;

// What a button's event badge shows: the event, the key of its image and the multiplier.
struct ButtonEventMultiplier {
  // The running live event (the live events framework defines its kinds).
  std::shared_ptr<const foundation::EventBase> Event;
  std::string ImageKey;
  float Multiplier = 1;
};

// The parts of one popup button, as the generic popup's view offers them.
class IPopupButtonParts {
 public:
  virtual ~IPopupButtonParts() = default;
  // The label and the alignment of the label and of its layout group.
  virtual void SetLabel(const foundation::LocalizedString& text, host::TextAnchor anchor) = 0;
  virtual void ShowEventBadge(const ButtonEventMultiplier& badge) = 0;
  virtual void HideEventBadge() = 0;
  // None hides the upper label, the icon, the upper currency.
  virtual void SetUpperLabel(const foundation::LocalizedString* text) = 0;
  virtual void SetIcon(const std::shared_ptr<host::Sprite>* icon) = 0;
  virtual void SetUpperCurrency(const Currency* currency) = 0;
};

class ButtonSettings {
 public:
  using Action = std::function<void()>;
  using EventMultiplierFunction = std::function<ButtonEventMultiplier()>;

  ButtonSettings(foundation::LocalizedString text, host::TextAnchor textAnchor, foundation::LocalizedString upperText,
                 std::shared_ptr<host::Sprite> icon, Action action, Currency upperCurrency,
                 EventMultiplierFunction getEventMultiplier);

  const foundation::LocalizedString& Text() const { return _text; }
  const foundation::LocalizedString& UpperText() const { return _upperText; }
  const std::shared_ptr<host::Sprite>& Icon() const { return _icon; }
  const Action& GetAction() const { return _action; }
  const Currency& UpperCurrency() const { return _upperCurrency; }
  host::TextAnchor TextAnchor() const { return _textAnchor; }
  const EventMultiplierFunction& GetEventMultiplier() const { return _getEventMultiplier; }
  // Chooses the button layout with an icon.
  bool HasIcon() const { return _icon != nullptr; }

  // Fills one button: label and alignment, the action field, the event badge (shown only with an
  // event and an image key), and the upper label, icon and upper currency, each shown only when
  // set. Holds no state: the view may apply it again while the popup is open.
  void ApplyTo(IPopupButtonParts& parts, Action& actionField) const;

 private:
  foundation::LocalizedString _text;
  foundation::LocalizedString _upperText;
  std::shared_ptr<host::Sprite> _icon;
  Action _action;
  Currency _upperCurrency;
  host::TextAnchor _textAnchor;
  EventMultiplierFunction _getEventMultiplier;
};

class IconSettings {
 public:
  IconSettings(std::shared_ptr<host::Sprite> largeIcon, std::shared_ptr<host::Sprite> smallIcon, bool showBackground)
      : IconSettings(nullptr, std::move(largeIcon), std::move(smallIcon), showBackground) {}
  // The record belongs to the building list, which outlives every popup.
  IconSettings(const TARNBuildingProperties* buildingProperties, std::shared_ptr<host::Sprite> smallIcon,
               bool showBackground)
      : IconSettings(buildingProperties, nullptr, std::move(smallIcon), showBackground) {}
  IconSettings(const TARNBuildingProperties* buildingProperties, std::shared_ptr<host::Sprite> largeIcon,
               std::shared_ptr<host::Sprite> smallIcon, bool showBackground)
      : _buildingProperties(buildingProperties),
        _largeIcon(std::move(largeIcon)),
        _smallIcon(std::move(smallIcon)),
        _showBackground(showBackground) {}

  // The building shown as the large image, or none.
  const TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  const std::shared_ptr<host::Sprite>& LargeIcon() const { return _largeIcon; }
  const std::shared_ptr<host::Sprite>& SmallIcon() const { return _smallIcon; }
  // The large icon sits on a background of the default size.
  bool ShowBackground() const { return _showBackground; }

 private:
  const TARNBuildingProperties* _buildingProperties;
  std::shared_ptr<host::Sprite> _largeIcon;
  std::shared_ptr<host::Sprite> _smallIcon;
  bool _showBackground;
};

class GenericPopupRequest final : public PopupRequest {
 public:
  using Action = std::function<void()>;
  using LocalizedString = foundation::LocalizedString;

  // Dismissable, with the modal background and the default HUD regions.
  GenericPopupRequest(std::string analyticsScreenName, bool enqueue);

  // In this argument order (body before subtitle); any may be none.
  GenericPopupRequest& SetTexts(LocalizedString title, LocalizedString body, LocalizedString subtitle,
                                LocalizedString warning);
  GenericPopupRequest& SetGreenButton(LocalizedString text, LocalizedString upperText = nullptr, Action action = nullptr,
                                      std::shared_ptr<host::Sprite> icon = nullptr,
                                      Currency upperCurrency = Currency::Invalid(),
                                      host::TextAnchor textAnchor = host::TextAnchor::MiddleCenter,
                                      ButtonSettings::EventMultiplierFunction getEventMultiplier = nullptr);
  GenericPopupRequest& SetRedButton(LocalizedString text, LocalizedString upperText = nullptr, Action action = nullptr,
                                    std::shared_ptr<host::Sprite> icon = nullptr,
                                    Currency upperCurrency = Currency::Invalid(),
                                    host::TextAnchor textAnchor = host::TextAnchor::MiddleCenter,
                                    ButtonSettings::EventMultiplierFunction getEventMultiplier = nullptr);
  GenericPopupRequest& SetGoldButton(LocalizedString text, LocalizedString upperText = nullptr, Action action = nullptr,
                                     std::shared_ptr<host::Sprite> icon = nullptr,
                                     Currency upperCurrency = Currency::Invalid(),
                                     host::TextAnchor textAnchor = host::TextAnchor::MiddleCenter,
                                     ButtonSettings::EventMultiplierFunction getEventMultiplier = nullptr);
  // The green button labelled with the key "ok", centred.
  GenericPopupRequest& SetGreenOkButton(Action action = nullptr, std::shared_ptr<host::Sprite> icon = nullptr,
                                        Currency upperCurrency = Currency::Invalid(),
                                        ButtonSettings::EventMultiplierFunction getEventMultiplier = nullptr);
  // The red button labelled with the key "cancel", centred.
  GenericPopupRequest& SetRedCancelButton(Action action = nullptr, std::shared_ptr<host::Sprite> icon = nullptr,
                                          Currency upperCurrency = Currency::Invalid(),
                                          ButtonSettings::EventMultiplierFunction getEventMultiplier = nullptr);
  // Sets Dismissable and the action run when the popup is dismissed without a button.
  GenericPopupRequest& SetDismissable(bool dismissable, Action action = nullptr);
  GenericPopupRequest& SetIcon(std::shared_ptr<host::Sprite> largeIcon, std::shared_ptr<host::Sprite> smallIcon,
                               bool showBackground);
  // The building's balance record as the large image, with the background.
  GenericPopupRequest& SetIcon(const TARNBuildingProperties* buildingProperties,
                               std::shared_ptr<host::Sprite> smallIcon);
  GenericPopupRequest& SetShowGoldCurrencyBar(bool show);

  // The generic work-in-progress notice.
  static std::shared_ptr<GenericPopupRequest> CreateWIPRequest();
  // Demolishing asks for confirmation; the caller adds the buttons.
  static std::shared_ptr<GenericPopupRequest> DemolishPopupRequest(foundation::BuildingType buildingType,
                                                                   foundation::BuildingObtainSource obtainSource);
  // The building cannot stand on any surface the player has: explore, or perhaps later. Exploring
  // closes every open popup at once. The balloon icon comes from the UI sprite collection.
  static std::shared_ptr<GenericPopupRequest> UnavailableSurfaceTypePopupRequest(
      PopupManager& popupManager, const TARNBuildingProperties& buildingProperties,
      std::shared_ptr<host::Sprite> balloonIcon);
  // A backend error; no text shows the key "social_code_error".
  static std::shared_ptr<GenericPopupRequest> HavrelErrorPopup(LocalizedString errorText);

  std::string AnalyticsScreenName;
  LocalizedString Title;
  LocalizedString Subtitle;
  LocalizedString Body;
  LocalizedString Warning;
  std::optional<ButtonSettings> GreenButton;
  std::optional<ButtonSettings> RedButton;
  std::optional<ButtonSettings> GoldButton;
  Action CloseAction;
  std::optional<app::IconSettings> IconSettings;
  std::optional<float> WindowMaxWidth;
  bool ShowGoldCurrencyBar = false;

 private:
  GenericPopupRequest& SetButton(std::optional<ButtonSettings>& button, LocalizedString text, LocalizedString upperText,
                                 Action action, std::shared_ptr<host::Sprite> icon, Currency upperCurrency,
                                 host::TextAnchor textAnchor, ButtonSettings::EventMultiplierFunction getEventMultiplier);
};

}  // namespace fernwake::app
