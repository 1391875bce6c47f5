/*
 * Implements two tutorial popups, one showing a message beside a character picture and one letting
 * the player confirm the tutorial character. In both, Initialize takes the tutorial manager
 * together with a lifetime handle and subscribes the button, and OnDestroy drops that subscription
 * before the base class tears down. The message popup fills its widgets from the request each time
 * it opens, while the selection popup passes its choice to the manager when the button is clicked.
 * Build assembles each popup's objects in code, and Template wraps Build so that the popup can be
 * created on demand.
 */
#include "views/tutorials/tutorial_popups.h"

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "popups/template_parts.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {
using namespace popups;

// ---------------------------------------------------------------- character with a message

void CharacterWithMessagePopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  _tutorialManager = model.TutorialManager();
  // The raw pointer cannot tell whether the manager still exists, so its lifetime handle is kept
  // beside it. Without a manager the handle is empty, which reads as expired.
  _tutorialManagerLifetime = _tutorialManager != nullptr ? _tutorialManager->Lifetime() : std::weak_ptr<const void>();
  Popup::Initialize(model, popupViewModel);
  // Only the first Initialize subscribes. A second subscription would run the close handler twice
  // for one click.
  if (_button && _clicks.empty()) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_button, _button->onClick, {static_cast<BasePopup*>(this), &BasePopup::OnCloseClicked}));
  }
}

void CharacterWithMessagePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  auto message = GetRequest<app::CharacterWithMessagePopupRequest>();
  if (_titleText) _titleText->SetLocalizedString(message->TitleText());
  if (_bodyText) _bodyText->SetLocalizedString(message->BodyText());
  if (_buttonText) _buttonText->SetLocalizedString(message->ButtonText());
  // The texts are already set at this point. Everything below concerns the picture, so a popup
  // without one is finished here.
  if (!_characterImage) return;
  // The tutorial character is the tutorial manager's; without one the authored picture stays.
  if (message->CharacterType() == app::CharacterType::Tutorial && _tutorialManager != nullptr &&
      !_tutorialManagerLifetime.expired()) {
    const foundation::TutorialCharacterType character = _tutorialManager->TutorialCharacterType();
    // A character with no sprite in the collection leaves the current picture in place.
    if (ui::TutorialCharacterSpriteAssetCollection::ContainsAsset(character)) {
      _characterImage->SetSprite(ui::TutorialCharacterSpriteAssetCollection::GetAsset(character));
    }
  }
  host::Transform& transform = _characterImage->gameObject().transform();
  host::Vector3 scale = transform.localScale();
  // x is assigned outright, not negated, so the result does not depend on the previous opening: a
  // mirrored message sets -1, and an unmirrored one after it sets 1 again. Any other authored x
  // scale is replaced, while y and z keep their values.
  scale.x = message->MirrorCharacter() ? -1.0f : 1.0f;
  transform.SetLocalScale(scale);
}

void CharacterWithMessagePopup::OnDestroy() {
  _clicks.clear();
  Popup::OnDestroy();
}

CharacterWithMessagePopup& CharacterWithMessagePopup::Build() {
  PopupFrame frame = BuildPopupFrame("CharacterWithMessagePopup", {900, 1100});
  auto& popup = frame.root.Add<CharacterWithMessagePopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._characterImage = &parts::Element("Character", panel, {360, 520}, {-260, 200}).Add<host::Image>();
  popup._titleText = &parts::Label("Title", panel, {480, 100}, {180, 380});
  popup._bodyText = &parts::Label("Body", panel, {480, 360}, {180, 120});
  popup._button = &parts::Button("Button", panel, {360, 140}, {0, -420}, "ok");
  // The button's first text becomes the caption that OnPopupOpen overwrites. If the button has no
  // texts, the reference stays empty and OnPopupOpen skips the caption.
  if (!popup._button->texts().empty()) popup._buttonText = popup._button->texts().front();
  return popup;
}

PopupTemplate CharacterWithMessagePopup::Template() {
  return PopupTemplate::Of<CharacterWithMessagePopup>(
      std::function<CharacterWithMessagePopup&()>(&CharacterWithMessagePopup::Build));
}

// ---------------------------------------------------------------- character selection

void TutorialCharacterSelectionPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  _tutorialManager = model.TutorialManager();
  _tutorialManagerLifetime = _tutorialManager != nullptr ? _tutorialManager->Lifetime() : std::weak_ptr<const void>();
  Popup::Initialize(model, popupViewModel);
  if (_chooseFemaleButton && _clicks.empty()) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_chooseFemaleButton, _chooseFemaleButton->onClick, {this, &TutorialCharacterSelectionPopup::OnChooseFemaleClicked}));
  }
}

void TutorialCharacterSelectionPopup::OnChooseFemaleClicked() {
  if (!IsOpen() || !Interactable()) return;
  // Interaction goes off before the manager is called. A second click that arrives while the
  // choice is made or the popup closes then fails the check above, so the character is chosen
  // once.
  SetInteractable(false);
  if (_tutorialManager != nullptr && !_tutorialManagerLifetime.expired()) {
    _tutorialManager->ChooseTutorialCharacter(ChosenCharacter, false);
  } else {
    host::EngineLog::Error("[TutorialCharacterSelectionPopup] No tutorial manager takes the choice");
  }
  // Closing happens on both paths. With no manager the choice is lost and logged, but the player
  // is not left in front of a popup whose only button has been switched off.
  ForceClose();
}

void TutorialCharacterSelectionPopup::OnDestroy() {
  _clicks.clear();
  ToggleableInteractionPopup::OnDestroy();
}

TutorialCharacterSelectionPopup& TutorialCharacterSelectionPopup::Build() {
  PopupFrame frame = BuildPopupFrame("TutorialCharacterSelectionPopup", {900, 1100});
  auto& popup = frame.root.Add<TutorialCharacterSelectionPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  // No reference to the title or the picture is kept, because this class changes neither after
  // building.
  parts::Label("Title", panel, {800, 120}, {0, 420}, "tutorial_character_selection_title");
  parts::Element("Character", panel, {360, 520}, {0, 80}).Add<host::Image>();
  popup._chooseFemaleButton = &parts::Button("ChooseButton", panel, {400, 140}, {0, -420}, "choose");
  popup._buttons = {host::Ref<host::Selectable>(*popup._chooseFemaleButton)};
  return popup;
}

PopupTemplate TutorialCharacterSelectionPopup::Template() {
  return PopupTemplate::Of<TutorialCharacterSelectionPopup>(
      std::function<TutorialCharacterSelectionPopup&()>(&TutorialCharacterSelectionPopup::Build));
}

}  // namespace fernwake::views
