#pragma once
// What the save warnings and the cloud-save resolvers need of the popup framework, which lands with
// the HUD later: the generic message popup's request and the two ways of asking the popup manager
// to show a request. The popup framework implements IPopupManager and reads the requests; until
// then only tests provide a manager.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/localized_string.h"
#include "host/math/text_anchor.h"

namespace fernwake::persistence {

// Where a button's label sits in its box.
using TextAnchor = host::TextAnchor;

// Any popup request; the popup framework tells the kinds apart.
class PopupRequest {
 public:
  virtual ~PopupRequest() = default;
};

// The generic message popup: dismissable unless told otherwise, with the modal background.
class GenericPopupRequest final : public PopupRequest {
 public:
  using Action = std::function<void()>;

  // The amount shown above a button.
  struct UpperCurrency {
    std::string Name;
    int64_t Value = 0;
  };

  struct GreenButton {
    foundation::LocalizedString Text;
    foundation::LocalizedString UpperText;
    Action OnClick;
    std::string Icon;  // empty: none
    std::optional<UpperCurrency> Currency;
    TextAnchor Anchor = TextAnchor::MiddleCenter;
    std::function<float()> GetEventMultiplier;
  };

  GenericPopupRequest(std::string analyticsScreenName, bool enqueue)
      : AnalyticsScreenName(std::move(analyticsScreenName)), Enqueue(enqueue) {}

  GenericPopupRequest& SetTexts(foundation::LocalizedString title, foundation::LocalizedString body,
                                foundation::LocalizedString subtitle, foundation::LocalizedString warning) {
    Title = std::move(title);
    Body = std::move(body);
    Subtitle = std::move(subtitle);
    Warning = std::move(warning);
    return *this;
  }

  GenericPopupRequest& SetGreenButton(foundation::LocalizedString text, foundation::LocalizedString upperText,
                                      Action action, std::string icon, std::optional<UpperCurrency> upperCurrency,
                                      TextAnchor textAnchor, std::function<float()> getEventMultiplier) {
    Button = GreenButton{std::move(text),  std::move(upperText),     std::move(action),
                         std::move(icon),  std::move(upperCurrency), textAnchor,
                         std::move(getEventMultiplier)};
    return *this;
  }

  GenericPopupRequest& SetDismissable(bool dismissable) {
    Dismissable = dismissable;
    return *this;
  }

  // One green OK button running the action, if any.
  GenericPopupRequest& SetGreenOkButton(Action action) {
    GreenOk = true;
    GreenOkAction = std::move(action);
    return *this;
  }

  std::string AnalyticsScreenName;
  bool Enqueue = false;
  bool Dismissable = true;
  foundation::LocalizedString Title;
  foundation::LocalizedString Body;
  foundation::LocalizedString Subtitle;
  foundation::LocalizedString Warning;
  std::optional<GreenButton> Button;
  bool GreenOk = false;
  Action GreenOkAction;
};

class IPopupManager {
 public:
  virtual ~IPopupManager() = default;
  // Shows the request in a new sequence of its own; an empty request does nothing.
  virtual void RequestSinglePopup(std::shared_ptr<PopupRequest> request) = 0;
  // Adds the request to the active sequence, or shows it alone when none is active; an empty
  // request is ignored.
  virtual void RequestInActiveSequence(std::shared_ptr<PopupRequest> request) = 0;
};

}  // namespace fernwake::persistence
