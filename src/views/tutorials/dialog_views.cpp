/*
 * Fills the dialog line views and animates them in and out. Initialize must come before Show,
 * since it stores the flags Show reads: first line, talking, present or absent. Calls go down the
 * class chain, so the full and ring views add their figures or portrait to what the base does for
 * the text panel. A continue tap reaches the dialog through a weak hold that one tap uses up. The
 * Build functions assemble trees whose tweeners and references fit these methods.
 */
#include "views/tutorials/dialog_views.h"

#include <string>
#include <utility>

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/presentation_collections.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

using tutorials::DialogCharacterData;
using tutorials::DialogLineSettings;
using ui::tweening::Tweener;

namespace {

// An unset tweener, or one that cannot play now, is skipped, so callers pass authored references
// without checking them.
void PlayForwardsIfPossible(Tweener* tweener) {
  if (tweener != nullptr && tweener->CanPlay()) tweener->PlayFromStart();
}

void PlayBackwardsIfPossible(Tweener* tweener) {
  if (tweener != nullptr && tweener->CanPlayReverse()) tweener->PlayReverseFromEnd();
}

void StopAndReset(Tweener* tweener) {
  if (tweener != nullptr) tweener->StopAndReset(false);
}

// Null stands for an absent character. The collection is asked whether it has the type before the
// asset is fetched, so an unknown type also ends as null.
std::shared_ptr<const ui::DialogCharacterSettings> CharacterArt(const DialogCharacterData& character) {
  if (character.CharacterType() == foundation::DialogCharacterType::None) return nullptr;
  if (!ui::DialogCharacterAssetCollection::ContainsAsset(character.CharacterType())) return nullptr;
  return ui::DialogCharacterAssetCollection::GetAsset(character.CharacterType());
}

}  // namespace

// ---- a character figure ----

void DialogCharacterView::Initialize(const DialogCharacterData& character, bool isTalking) {
  const auto art = CharacterArt(character);
  _isActive = art != nullptr;
  // The old sprite stays when the new character has no art, so the figure still has a picture
  // while Show plays it out.
  if (_isActive && _characterImage) _characterImage->SetSprite(art->FullSprite);
  _isTalking = isTalking;
}

void DialogCharacterView::Deinitialize() {
  // Cleared before hiding, so a Show without a new Initialize would play the figure out, not in.
  _isActive = false;
  Hide(false);
}

void DialogCharacterView::Show(bool skipTweenerDelays) {
  Tweener* character = _characterTweener.get();
  // An absent figure only plays its entrance backwards; its talking look is left as it was.
  if (!_isActive) {
    PlayBackwardsIfPossible(character);
    return;
  }
  // When the entrance cannot play, the figure keeps its place and just its talking look is updated
  // below.
  if (character != nullptr && character->CanPlay()) {
    // In the tree BuildCharacter makes, both tweeners scale the same transform, so the not-talking
    // one is stopped before the entrance starts.
    StopAndReset(_nonTalkingTweener.get());
    StopAndReset(character);
    // On a first line the offset is 0 and the delay plays out; with the default 0.2 a later line
    // starts 0.2 seconds in, past the wait.
    character->PlayWithOffset(skipTweenerDelays ? _characterTweenerDelay : 0.0f);
  }
  // Forwards means not talking: the built tween goes from scale 1.0 to 0.9, so a speaker gets it
  // backwards, up to full size.
  if (_isTalking) {
    PlayBackwardsIfPossible(_nonTalkingTweener.get());
  } else {
    PlayForwardsIfPossible(_nonTalkingTweener.get());
  }
}

void DialogCharacterView::Hide(bool instant) {
  for (Tweener* tweener : {_characterTweener.get(), _nonTalkingTweener.get()}) {
    if (instant) {
      StopAndReset(tweener);
    } else {
      PlayBackwardsIfPossible(tweener);
    }
  }
}

// ---- the line views ----

void BaseDialogView::Initialize(tutorials::Dialog& dialog, const DialogLineSettings& line, bool isFirstDialogLine) {
  // Kept for Show, where the full view turns it into the choice to wait for or skip the entrance
  // delay.
  _isFirstDialogLine = isFirstDialogLine;
  if (_nameText) _nameText->SetLocalizedString(line.TalkingCharacter().LocalizedName());
  if (_dialogText) _dialogText->SetLocalizedString(line.GetLocalizedDialog(dialog.AboutYouData()));
  if (_buttonText) _buttonText->SetLocalizedString(line.LocalizedButton());
  // The dialog may end (and go) before the tap: only a weak hold on it, kept in place rather than
  // in a callback so that a line change allocates nothing for it.
  _onContinueClicked = dialog.weak_from_this();
}

// The hold is dropped first, so a tap on the panel while it animates out does nothing. Hide is
// virtual, so the figures or the ring leave along with the panel.
void BaseDialogView::Deinitialize() {
  ClearContinueCallback();
  Hide(false);
}

void BaseDialogView::Show() { PlayForwardsIfPossible(_dialogTweener.get()); }

void BaseDialogView::Hide(bool instant) {
  if (instant) {
    StopAndReset(_dialogTweener.get());
  } else {
    PlayBackwardsIfPossible(_dialogTweener.get());
  }
}

void BaseDialogView::OnContinueClicked() {
  // The local shared pointer keeps the dialog alive through the call. The member is emptied before
  // it, because asking for the next line may set this view up again, and a later reset would wipe
  // the new hold.
  const std::shared_ptr<tutorials::Dialog> dialog = _onContinueClicked.lock();
  _onContinueClicked.reset();
  if (dialog != nullptr) dialog->TryNextDialogLine();
}

void FullDialogView::Initialize(tutorials::Dialog& dialog, const DialogLineSettings& line, bool isFirstDialogLine) {
  BaseDialogView::Initialize(dialog, line, isFirstDialogLine);
  // Compares addresses, not contents: two equal characters are still told apart. Whatever is not
  // the main character counts as the extra one talking.
  const bool mainTalks = &line.TalkingCharacter() == &line.MainCharacter();
  if (_mainCharacter) _mainCharacter->Initialize(line.MainCharacter(), mainTalks);
  if (_extraCharacter) _extraCharacter->Initialize(line.ExtraCharacter(), !mainTalks);
  if (_characterNameLayoutGroup) {
    _characterNameLayoutGroup->SetChildAlignment(mainTalks ? host::TextAnchor::UpperRight : host::TextAnchor::UpperLeft);
  }
}

void FullDialogView::Deinitialize() {
  // The figures are marked absent before the base hides the view.
  if (_mainCharacter) _mainCharacter->Deinitialize();
  if (_extraCharacter) _extraCharacter->Deinitialize();
  BaseDialogView::Deinitialize();
}

void FullDialogView::Show() {
  BaseDialogView::Show();
  for (DialogCharacterView* character : {_mainCharacter.get(), _extraCharacter.get()}) {
    // The flag is inverted here: the first line passes false, so the entrance delay is kept.
    if (character != nullptr) character->Show(!IsFirstDialogLine());
  }
}

void FullDialogView::Hide(bool instant) {
  for (DialogCharacterView* character : {_mainCharacter.get(), _extraCharacter.get()}) {
    if (character != nullptr) character->Hide(instant);
  }
  BaseDialogView::Hide(instant);
}

void RingDialogView::Initialize(tutorials::Dialog& dialog, const DialogLineSettings& line, bool isFirstDialogLine) {
  BaseDialogView::Initialize(dialog, line, isFirstDialogLine);
  if (!_characterImage) return;
  // Without art the portrait is cleared, unlike a figure in the full view, so the last speaker's
  // face does not stay beside a new name.
  const auto art = CharacterArt(line.TalkingCharacter());
  _characterImage->SetSprite(art != nullptr ? art->RingSprite : nullptr);
}

void RingDialogView::Show() {
  BaseDialogView::Show();
  PlayForwardsIfPossible(_characterTweener.get());
}

void RingDialogView::Hide(bool instant) {
  if (instant) {
    StopAndReset(_characterTweener.get());
  } else {
    PlayBackwardsIfPossible(_characterTweener.get());
  }
  BaseDialogView::Hide(instant);
}

// ---- stand-in scene trees ----

namespace {

constexpr float kPanelSeconds = 0.25f;
constexpr float kCharacterSeconds = 0.35f;

// The panel with the name, the text and the continue button; its tween scales it in.
template <class View>
View& BuildPanel(host::GameObject& root, host::Vector2 size, host::Vector2 position, host::GameObject*& nameRow) {
  // The view sits on the root and the tween scales the child panel, so figures or a ring under the
  // root keep their own animation.
  auto& view = root.Add<View>();
  host::GameObject& panel = parts::Element("Panel", root, size, position);
  parts::Picture("PanelBackground", panel, size).SetColor(host::Color{0.98f, 0.95f, 0.86f, 1});
  // Handed back so that the caller can add a layout to it. For a 1000 by 420 panel the row is 960
  // by 60 at height 170, and the button lands at (340, -150).
  nameRow = &parts::Element("NameRow", panel, {size.x - 40, 60}, {0, size.y / 2 - 40});
  view._nameText = &parts::Label("Name", *nameRow, {360, 60});
  view._dialogText = &parts::Label("Text", panel, {size.x - 60, size.y - 160}, {0, 0});
  ui::VRNText* label = nullptr;
  auto& button = parts::Button("ContinueButton", panel, label, {260, 90}, {size.x / 2 - 160, -size.y / 2 + 60});
  view._buttonText = label;
  // The cast makes the object match the class that declares the handler, since View is a derived
  // type.
  button.onClick.Subscribe({static_cast<BaseDialogView*>(&view), &BaseDialogView::OnContinueClicked});
  view._dialogTweener = &parts::ScaleTweener("PanelTween", root, panel.transform(), 0.0f, 1.0f, kPanelSeconds);
  return view;
}

DialogCharacterView& BuildCharacter(host::GameObject& parent, const std::string& name, host::Vector2 position) {
  host::GameObject& figure = parts::Element(name, parent, {420, 640}, position);
  auto& view = figure.Add<DialogCharacterView>();
  view._characterImage = &parts::Picture("Figure", figure, {420, 640});
  // The tween gets the same delay field that Show later skips by; changing the field after the
  // build would put the two out of step.
  view._characterTweener = &parts::ScaleTweener("EnterTween", figure, view._characterImage->gameObject().transform(),
                                                0.0f, 1.0f, kCharacterSeconds, false, view._characterTweenerDelay);
  view._nonTalkingTweener =
      &parts::ScaleTweener("NotTalkingTween", figure, view._characterImage->gameObject().transform(), 1.0f, 0.9f, 0.15f);
  return view;
}

}  // namespace

FullDialogView& FullDialogView::Build(host::GameObject& parent) {
  host::GameObject& root = parts::Element("FullDialogView", parent, {1080, 1920});
  host::GameObject& characters = parts::Element("Characters", root, {1080, 700}, {0, -260});
  // Made before the panel so that the panel draws over the figures.
  DialogCharacterView& main = BuildCharacter(characters, "MainCharacter", {-280, 0});
  DialogCharacterView& extra = BuildCharacter(characters, "ExtraCharacter", {280, 0});
  host::GameObject* nameRow = nullptr;
  auto& view = BuildPanel<FullDialogView>(root, {1000, 420}, {0, -700}, nameRow);
  view._mainCharacter = &main;
  view._extraCharacter = &extra;
  // Filled in after BuildPanel, which makes the row; Initialize sets its alignment for each line.
  view._characterNameLayoutGroup = &nameRow->Add<ui::layout::HorizontalLayoutGroup>();
  return view;
}

RingDialogView& RingDialogView::Build(host::GameObject& parent) {
  host::GameObject& root = parts::Element("RingDialogView", parent, {1080, 1920});
  host::GameObject* nameRow = nullptr;
  auto& view = BuildPanel<RingDialogView>(root, {760, 320}, {100, -760}, nameRow);
  host::GameObject& ring = parts::Element("Ring", root, {220, 220}, {-420, -700});
  parts::Picture("RingFrame", ring, {220, 220}).SetColor(host::Color{0.85f, 0.62f, 0.25f, 1});
  view._characterImage = &parts::Picture("Portrait", ring, {190, 190});
  // Scales the ring object, so the frame and the portrait inside it grow together.
  view._characterTweener = &parts::ScaleTweener("RingTween", root, ring.transform(), 0.0f, 1.0f, kCharacterSeconds);
  return view;
}

}  // namespace fernwake::views
