#pragma once
// The generic message popup: the one view of every GenericPopupRequest (confirmations, notices and
// errors of every feature). A title, up to three more texts, up to three buttons (green, red,
// gold), a large and a small image, the gold bar and a close button, each shown only when the
// request has it.
//
// A button press closes the popup and then runs that button's action; dismissing (the close
// button, or the modal background and the back key of a dismissable request) closes it and then
// runs the close action. A button press never runs the close action. Each action is taken and
// cleared before it runs, so it runs at most once per opening; it runs after the close was asked
// for, so it may open a further popup in the same sequence. While the popup shows, the buttons are
// filled again whenever the running expansion-discount event changes, so their event badges
// follow it.
//
// GenericPopupButton and GenericPopupImage are its parts, which other popups embed too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/time/event_query.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "host/ui/layout_group.h"
#include "popups/hud/hud_currency_bar.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/buildings.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/event_image.h"

namespace fernwake::popups {

// One button of a popup: a layout with an icon and one without, each with its label and event
// badge, a text and a currency above it. A plain record inside its popup.
class GenericPopupButton final : public app::IPopupButtonParts {
 public:
  using Action = app::ButtonSettings::Action;

  // Authored.
  host::Ref<host::GameObject> _root;
  host::Ref<ui::VRNText> _upperLabel;
  host::Ref<host::LayoutGroup> _buttonWithIconRoot;
  host::Ref<ui::VRNText> _buttonWithIconLabel;
  host::Ref<ui::widgets::EventBadge> _buttonWithIconEventBadge;
  host::Ref<host::Image> _icon;
  host::Ref<host::LayoutGroup> _buttonWithoutIconRoot;
  host::Ref<ui::VRNText> _buttonWithoutIconLabel;
  host::Ref<ui::widgets::EventBadge> _buttonWithoutIconBadge;
  host::Ref<ui::CurrencyView> _upperCurrencyView;
  // The pressable part, which the scene binds to the popup's handler.
  host::Ref<ui::buttons::VRNButton> _button;

  // Shows the button filled from the settings and writes its action to `action`; without settings
  // hides it and clears `action`.
  void SetButton(const std::optional<app::ButtonSettings>& settings, Action& action);
  bool IsShown() const;

  void SetLabel(const foundation::LocalizedString& text, host::TextAnchor anchor) override;
  void ShowEventBadge(const app::ButtonEventMultiplier& badge) override;
  void HideEventBadge() override;
  void SetUpperLabel(const foundation::LocalizedString* text) override;
  void SetIcon(const std::shared_ptr<host::Sprite>* icon) override;
  void SetUpperCurrency(const app::Currency* currency) override;

 private:
  ui::VRNText* Label() const { return _withIcon ? _buttonWithIconLabel.get() : _buttonWithoutIconLabel.get(); }
  host::LayoutGroup* Group() const { return _withIcon ? _buttonWithIconRoot.get() : _buttonWithoutIconRoot.get(); }
  ui::widgets::EventBadge* Badge() const {
    return _withIcon ? _buttonWithIconEventBadge.get() : _buttonWithoutIconBadge.get();
  }

  bool _withIcon = false;
};

enum class LargeImageType : int32_t { Building = 0, IconWithBackground = 1, IconWithoutBackground = 2 };

// The large and the small image of a popup.
class GenericPopupImage : public host::Behaviour {
 public:
  // Authored. The layout element's minimum width and height size the image slot.
  host::Ref<host::LayoutElement> _layoutElement;
  // The slot of a building and of an icon with background.
  host::Vector2 _defaultSize{300, 300};
  host::Ref<host::GameObject> _imageRoot;
  host::Ref<host::GameObject> _buildingImageRoot;
  // Through the buildings subsystem's port; until it lands a template has none, and a building
  // shows its slot without a picture.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _largeImageWithBackgroundRoot;
  host::Ref<host::Image> _largeImageWithBackground;
  host::Ref<host::GameObject> _largeImageWithoutBackgoundRoot;
  host::Ref<host::Image> _largeImageWithoutBackgound;
  host::Ref<host::Image> _smallImage;
  // Each axis of the small image is bounded on its own.
  host::Vector2 _smallImageMaxSize{120, 120};

  // Shows the images of the settings; true when a large image shows. None shows nothing.
  bool Initialize(const app::IconSettings* settings);
  // Releases the building image.
  void Deinitialize();
  // The kind of large image set last; none before any.
  std::optional<LargeImageType> Type() const { return _type; }

  // Stand-in art of the image slot, as popups that embed it build it: plain images, no backdrop.
  static GenericPopupImage& Build(host::GameObject& parent, host::Vector2 position);

 private:
  bool SetLargeImage(const app::IconSettings& settings);
  void SetSmallImage(const std::shared_ptr<host::Sprite>& sprite);
  void SetIconType(LargeImageType type);
  void SetSlotSize(host::Vector2 size);

  std::optional<LargeImageType> _type;
  bool _buildingShown = false;
};

class GenericPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::GenericPopup;
  using Action = app::ButtonSettings::Action;

  // Authored.
  host::Ref<ui::buttons::VRNButton> _closeButton;
  host::Ref<ui::VRNText> _titleLabel;
  host::Ref<ui::VRNText> _subtitleLabel;
  host::Ref<ui::VRNText> _bodyLabel;
  host::Ref<ui::VRNText> _warningLabel;
  GenericPopupButton _greenButton;
  GenericPopupButton _redButton;
  GenericPopupButton _goldButton;
  host::Ref<HUDCurrencyBar> _goldCurrencyBar;
  host::Ref<GenericPopupImage> _genericPopupImage;
  std::vector<host::Ref<host::LayoutGroup>> _textLayoutGroups;
  // Its preferred width bounds the window.
  host::Ref<host::LayoutElement> _windowLayoutElement;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return _analyticsScreenName; }

  // The base, the live query of the running expansion-discount event (none without the live events),
  // and the gold bar over the game's queue, state and shop.
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // Dismissing: the close button, and through the base the modal background and back key of a
  // dismissable request. Closes, then runs the close action.
  void OnCloseClicked() override;
  // Each closes, then runs its own action (never the close action).
  void OnGreenButtonClicked() { PressButton(_greenButtonAction); }
  void OnRedButtonClicked() { PressButton(_redButtonAction); }
  void OnGoldButtonClicked() { PressButton(_goldButtonAction); }
  // Closes as the close button does, without running the close action.
  void ClosePopup();
  using Popup::ClosePopup;

  static GenericPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void SetButtons();
  void SetIcons(const app::IconSettings* settings);
  void PressButton(Action& action);
  void OnActiveEventChanged(const foundation::EventBase* oldEvent);
  void SubscribeToEventQuery();
  void UnsubscribeFromEventQuery();

  std::string _analyticsScreenName;
  Action _greenButtonAction;
  Action _redButtonAction;
  Action _goldButtonAction;
  Action _closeAction;
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> _emergencyExpansionsEventQuery;
  bool _subscribedToEventQuery = false;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::popups
