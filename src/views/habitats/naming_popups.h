/*
 * Declares two separate popups that follow one pattern: Build creates the object and fills in the
 * widget references, Initialize connects the clicks, and every opening reloads what is shown from
 * the request. They differ in where the name lives while the popup is open.
 */
#pragma once
// Naming: another suggested name for an animal, and free-text entry of the player's or the park's
// name. Both hand the name to their request's callback on confirm and close; neither judges it.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/name_input_popup_request.h"
#include "app/records/name_suggestion_properties.h"
#include "habitats/name_selection_popup_request.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/ui/input_field.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

// Keeps the name in _currentName; the label only mirrors it, so ShowName has to follow each
// change.
class NameSelectionPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = habitats::HabitatPopupTypes::NameSelectionPopup;

  // Authored.
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::buttons::VRNButton> _randomizeButton;
  host::Ref<ui::buttons::VRNButton> _confirmButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(habitats::NameSelectionPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // A random suggestion other than the current name; empty when no other is left.
  void OnRandomizeClicked();
  void OnConfirmClicked();

  // A reference to the live value: it changes with each randomize and with each opening, so copy
  // it to keep it.
  const std::string& CurrentName() const { return _currentName; }

  static NameSelectionPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  void ShowName();

  // Borrowed from the model's properties and not owned, so those must outlive its use here. While
  // null, there are no suggestions.
  const app::NameSuggestionProperties* _nameSuggestionProperties = nullptr;
  std::string _currentName;
  // Refilled on each opening for the animal in the request's slot.
  std::vector<std::string> _possibleNames;
  // Also serves as the mark that Initialize has already connected the buttons.
  std::vector<host::EventSubscription<>> _clicks;
};

// Holds no name of its own: the input field carries the text until confirm reads it.
class NameInputPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::NameInputPopup;
  static constexpr const char* EnterNameKey = "enter_name";
  static constexpr const char* MaximumCharactersKey = "maximum_of_0_characters";

  // Authored.
  host::Ref<host::InputField> _inputField;
  host::Ref<ui::VRNText> _placeholderText;
  host::Ref<ui::VRNText> _headerText;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _hintText;
  // Shown only when the request does not allow cancelling.
  host::Ref<host::GameObject> _subtitle;
  host::Ref<ui::buttons::VRNButton> _confirmButton;
  host::Ref<ui::buttons::VRNButton> _cancelButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return std::string(app::NameInputPopupRequest::AnalyticsScreenName); }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnConfirmClicked();

  static NameInputPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnDestroy() override;

 private:
  // Emptied only in OnDestroy, so the subscriptions last across openings.
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
