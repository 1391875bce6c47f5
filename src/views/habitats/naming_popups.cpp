/*
 * Drives both name popups along the same path. Initialize hooks up the buttons once, each opening
 * loads the widgets from the popup's own request, and confirm hands the name to that request's
 * callback before closing. The close and cancel buttons go straight to the base popup's handler,
 * so the name callback is not called on that way out.
 */
#include "views/habitats/naming_popups.h"

#include <algorithm>
#include <utility>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/math/color.h"
#include "host/math/random.h"
#include "host/ui/image.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {
void SubscribeClick(std::vector<host::EventSubscription<>>& clicks, const host::Ref<ui::buttons::VRNButton>& button,
                    host::Event<>::Handler handler) {
  // A button the layout leaves out is skipped, so its handler is simply never called.
  if (button) clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, handler));
}
}  // namespace

// ---- NameSelectionPopup ----

void NameSelectionPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  if (const app::Properties* properties = model.Properties()) {
    _nameSuggestionProperties = &properties->NameSuggestionProperties();
  }
  // Subscriptions from an earlier Initialize are still in place; adding them again would run each
  // handler twice per click.
  if (!_clicks.empty()) return;
  SubscribeClick(_clicks, _randomizeButton, {this, &NameSelectionPopup::OnRandomizeClicked});
  SubscribeClick(_clicks, _confirmButton, {this, &NameSelectionPopup::OnConfirmClicked});
  SubscribeClick(_clicks, _closeButton, {static_cast<popups::BasePopup*>(this), &popups::BasePopup::OnCloseClicked});
}

void NameSelectionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  auto own = GetRequest<habitats::NameSelectionPopupRequest>();
  _currentName = own->CurrentName();
  const habitats::HabitatAnimalSlot& slot = own->AnimalSlot();
  // Emptied even when there are no properties, so that names suggested for the animal of an
  // earlier opening cannot turn up for this one.
  _possibleNames.clear();
  if (_nameSuggestionProperties != nullptr) {
    _nameSuggestionProperties->GetPossibleNames(slot.AnimalType(), slot.Gender(), slot.Age(), _possibleNames);
  }
  ShowName();
}

void NameSelectionPopup::ShowName() {
  if (_nameText) _nameText->SetLocalizedString(Localization::Literal(_currentName));
}

void NameSelectionPopup::OnRandomizeClicked() {
  // The popup can still receive clicks while it closes; they are ignored here and in the confirm
  // handlers, where a second click would call the callback again.
  if (!IsOpen() || IsClosing()) return;
  // Holds pointers into _possibleNames, which must not change until the pick is copied. With Fern,
  // Moss and Reed suggested and Moss current, Fern and Reed remain and Range(0, 2) has to give
  // index 0 or 1.
  std::vector<const std::string*> others;
  for (const std::string& name : _possibleNames) {
    if (name != _currentName) others.push_back(&name);
  }
  // With Fern as the only suggestion and also the current name, nothing remains and the name
  // becomes empty. The next press finds Fern different from the empty name and brings it back.
  _currentName = others.empty() ? std::string()
                                : *others[static_cast<size_t>(host::Random::Range(0, static_cast<int>(others.size())))];
  ShowName();
}

void NameSelectionPopup::OnConfirmClicked() {
  if (!IsOpen() || IsClosing()) return;
  auto own = GetRequest<habitats::NameSelectionPopupRequest>();
  // Taken before the close, which lets the request go.
  std::function<void(const std::string&)> callback = own->SetNameCallback();
  // A copy, so the callback's argument does not change if the callback reaches back into this
  // popup.
  const std::string name = _currentName;
  if (callback) callback(name);
  ClosePopup(!CanPlayCloseAnimation());
}

void NameSelectionPopup::OnDestroy() {
  // Clicks are cut off before the base tears the popup down, so no handler runs on a
  // half-destroyed popup.
  _clicks.clear();
  Popup::OnDestroy();
}

NameSelectionPopup& NameSelectionPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("NameSelectionPopup", {800, 700});
  auto& popup = frame.root.Add<NameSelectionPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._nameText = &parts::Label("Name", panel, {500, 90}, {-40, 120});
  popup._randomizeButton = &parts::Button("RandomizeButton", panel, {100, 100}, {280, 120}, "randomize");
  popup._confirmButton = &parts::Button("ConfirmButton", panel, {340, 130}, {0, -200}, "confirm");
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {350, 300}, "close_symbol");
  return popup;
}

popups::PopupTemplate NameSelectionPopup::Template() {
  // Passes the builder function itself, not a popup built here.
  return popups::PopupTemplate::Of<NameSelectionPopup>(std::function<NameSelectionPopup&()>(&NameSelectionPopup::Build));
}

// ---- NameInputPopup ----

void NameInputPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Same guard as in the other popup: one set of subscriptions, however often Initialize runs.
  if (!_clicks.empty()) return;
  SubscribeClick(_clicks, _confirmButton, {this, &NameInputPopup::OnConfirmClicked});
  SubscribeClick(_clicks, _cancelButton, {static_cast<popups::BasePopup*>(this), &popups::BasePopup::OnCloseClicked});
}

void NameInputPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  auto own = GetRequest<app::NameInputPopupRequest>();
  const std::string& current = own->CurrentName();
  if (_inputField) {
    // The limit first, so that a current name longer than it is cut (and logged) like typed text.
    _inputField->SetCharacterLimit(std::max(0, own->MaximumCharacters()));
    // Filling in the current name is not an edit by the player, so the field's listeners are not
    // told.
    _inputField->SetTextWithoutNotify(current);
  }
  if (_placeholderText) {
    // Once the player empties the field, the old name shows through as placeholder. That is
    // display only: confirm reads the field's text, which is then empty.
    _placeholderText->SetLocalizedString(current.empty() ? Localization::Key(EnterNameKey) : Localization::Literal(current));
  }
  // The request supplies a localization key for the header, whereas the player's name is a literal
  // and is shown as it stands.
  if (_headerText) _headerText->SetLocalizedString(Localization::Key(own->HeaderText()));
  if (_nameText) _nameText->SetLocalizedString(Localization::Literal(current));
  if (_hintText) {
    _hintText->SetLocalizedString(
        Localization::Format(Localization::Key(MaximumCharactersKey), {Localization::Integer(own->MaximumCharacters())}));
  }
  // Subtitle and cancel button exclude each other: with AllowCancel true the button shows and the
  // subtitle is hidden, with false the other way round.
  if (_subtitle) _subtitle->SetActive(!own->AllowCancel());
  if (_cancelButton) _cancelButton->gameObject().SetActive(own->AllowCancel());
}

void NameInputPopup::OnConfirmClicked() {
  if (!IsOpen() || IsClosing()) return;
  auto own = GetRequest<app::NameInputPopupRequest>();
  std::function<void(const std::string&)> callback = own->SetNameCallback();
  // Without an input field the callback gets an empty name. An empty entry is passed on just the
  // same.
  const std::string name = _inputField ? _inputField->text() : std::string();
  if (callback) callback(name);
  ClosePopup(!CanPlayCloseAnimation());
}

void NameInputPopup::OnDestroy() {
  _clicks.clear();
  Popup::OnDestroy();
}

NameInputPopup& NameInputPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("NameInputPopup", {900, 900});
  auto& popup = frame.root.Add<NameInputPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._headerText = &parts::Label("Header", panel, {800, 90}, {0, 360});
  // Kept as a game object because opening only switches it on or off; its text is fixed here by
  // its key.
  popup._subtitle = &parts::Label("Subtitle", panel, {800, 60}, {0, 280}, "name_input_subtitle").gameObject();
  popup._nameText = &parts::Label("Name", panel, {800, 60}, {0, 200});
  host::GameObject& input = parts::Element("Input", panel, {700, 110}, {0, 60});
  input.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0.9f});
  popup._inputField = &input.Add<host::InputField>();
  // The typed text and the placeholder are two labels of equal size over the same spot, and the
  // field has to be given both.
  popup._inputField->textComponent = &parts::Label("Text", input, {660, 100});
  popup._placeholderText = &parts::Label("Placeholder", input, {660, 100});
  popup._inputField->placeholder = popup._placeholderText.get();
  popup._hintText = &parts::Label("Hint", panel, {800, 60}, {0, -60});
  popup._confirmButton = &parts::Button("ConfirmButton", panel, {340, 130}, {180, -300}, "confirm");
  popup._cancelButton = &parts::Button("CancelButton", panel, {340, 130}, {-180, -300}, "cancel");
  return popup;
}

popups::PopupTemplate NameInputPopup::Template() {
  return popups::PopupTemplate::Of<NameInputPopup>(std::function<NameInputPopup&()>(&NameInputPopup::Build));
}

}  // namespace fernwake::views
