/*
 * Runs the tutorial speech dialog as a state machine driven by the tweeners of advisor, bubble and
 * overlay. Show stores content and options in members, ShowStep decides between entering, swapping
 * the text and moving, and the finish events carry the sequence on. The text waits in _dialogText
 * until ShowDialog or ShowNow puts it into the current pose. Advisor and bubble events are
 * subscribed for the current pose alone, so a change of pose has to go through SetAdvisorPosition.
 * Initialize comes before the first Show, as it hooks up the overlay and the character. The
 * functions at the end build the object tree.
 */
#include "views/tutorials/tutorial_dialog.h"

#include <string>
#include <utility>

#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/ui/canvas_group.h"
#include "host/ui/selectable.h"
#include "popups/template_parts.h"
#include "ui/collections/presentation_collections.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/tweening/tracks.h"

namespace fernwake::views {

using foundation::Localization;
using ui::tweening::Tweener;

namespace {

// Both tests are false for a stopped tweener, so the show and hide methods can tell entering,
// leaving and at rest apart. At rest, the showing flags tell at which end the part stopped.
bool PlayingForwards(const Tweener& tweener) { return tweener.IsPlaying() && !tweener.IsPlaybackReversed(); }
bool PlayingBackwards(const Tweener& tweener) { return tweener.IsPlaying() && tweener.IsPlaybackReversed(); }

// From the start, forwards: the part comes in.
void PlayIn(Tweener& tweener) {
  tweener.Reset(false);
  tweener.Play();
}

// From the end, backwards: the part goes out.
void PlayOut(Tweener& tweener) {
  tweener.Reset(true);
  tweener.PlayReverse();
}

}  // namespace

// The overlay is shared by the poses, so its finish event is subscribed here once; advisor and
// bubble events follow the current pose in Subscribe. InstantHide comes last and leaves the object
// inactive until ShowStep turns it on.
void TutorialDialog::Initialize(popups::ITutorialManagerCharacter* tutorialManager) {
  _tutorialManager = tutorialManager;
  _tutorialManagerLifetime = tutorialManager != nullptr ? tutorialManager->Lifetime() : std::weak_ptr<const void>();
  if (tutorialManager != nullptr) {
    _characterChanged = host::EventSubscription<foundation::TutorialCharacterType, bool>::WhileAlive(
        _tutorialManagerLifetime, tutorialManager->TutorialCharacterChangedEvent(),
        {this, &TutorialDialog::SetTutorialCharacterContent});
  }
  if (_overlayTweener) {
    _overlayFinished = host::EventSubscription<Tweener&>::WhileAlive(*_overlayTweener, _overlayTweener->FinishedPlaying,
                                                                     {this, &TutorialDialog::OnOverlayTweenerFinished});
  }
  SetTutorialCharacterContent(TutorialCharacterType(), false);
  for (const host::Ref<TutorialAdvisorView>& view : _advisorPositions) {
    if (view) view->Initialize();
  }
  InstantHide();
}

foundation::TutorialCharacterType TutorialDialog::TutorialCharacterType() const {
  // The weak pointer guards the raw one: after the lifetime has expired, _tutorialManager is still
  // non-null but must not be dereferenced.
  if (_tutorialManager == nullptr || _tutorialManagerLifetime.expired()) return foundation::TutorialCharacterType::Unknown;
  return _tutorialManager->TutorialCharacterType();
}

// An Unknown character, or one without a sprite asset, leaves the earlier picture and
// _lastSetTutorialCharacterType as they are, while the name plate still follows `show`. The sprite
// goes to every pose, not just the current one, so a later move needs no new lookup.
void TutorialDialog::SetTutorialCharacterContent(foundation::TutorialCharacterType character, bool show) {
  if (character != foundation::TutorialCharacterType::Unknown && ui::TutorialCharacterSpriteAssetCollection::ContainsAsset(character)) {
    std::shared_ptr<host::Sprite> sprite = ui::TutorialCharacterSpriteAssetCollection::GetAsset(character);
    for (const host::Ref<TutorialAdvisorView>& view : _advisorPositions) {
      if (view && view->_advisorImage) view->_advisorImage->SetSprite(sprite);
    }
    _lastSetTutorialCharacterType = character;
  }
  for (const host::Ref<TutorialAdvisorView>& view : _advisorPositions) {
    if (!view) continue;
    if (view->_advisorImage) view->_advisorImage->SetEnabled(true);
    if (view->_advisorNameObject) view->_advisorNameObject->SetActive(show);
  }
}

void TutorialDialog::Show(foundation::LocalizedString bodyText, AdvisorPositionType position, bool useOverlay,
                          bool useContinueButton, bool useQuitButton, bool showCharacter, Action continueCallback,
                          foundation::LocalizedString characterName,
                          std::optional<foundation::TutorialCharacterType> characterOverride, int32_t dialogYOffset,
                          foundation::LocalizedString continueButtonText, bool useSkipButton) {
  // Everything is stored before ShowStep, which reads the quit, skip and overlay options at once.
  // The texts may be read only later, when a finish event leads to ShowDialog.
  _dialogText = std::move(bodyText);
  _continueButtonText = std::move(continueButtonText);
  _useOverlay = useOverlay;
  _useContinueButton = useContinueButton;
  _useQuitButton = useQuitButton;
  _useSkipButton = useSkipButton;
  _dialogYOffset = dialogYOffset;
  _continueCallback = std::move(continueCallback);
  _characterName = std::move(characterName);
  ShowStep(position);
  SetTutorialCharacterContent(characterOverride.value_or(TutorialCharacterType()), showCharacter);
  app::ScreenView::PushScreenView(ScreenName);
}

// _isAdvisorShowing stays false until the entry has ended, so an advisor still arriving at Left
// can be switched to Right directly, without playing out first. The pending text then follows when
// the entry at Right ends.
void TutorialDialog::ShowStep(AdvisorPositionType position) {
  gameObject().SetActive(true);
  TutorialAdvisorView* current = _currentTutorialAdvisorView.get();
  if (!_isAdvisorShowing) {
    ShowAdvisor(position);
  } else if (current == nullptr || current->PositionType() == position) {
    ShowAdvisor(position);
    // A bubble that shows plays out first; its end brings it back with the new text.
    if (_isDialogShowing) {
      HideDialog();
    } else {
      ShowDialog();
    }
  } else {
    // The advisor leaves first; its end brings it in at the new position.
    _newPositionType = position;
    // HideAdvisor is called directly because AnimatedHide would also drop the continue callback
    // that Show has just stored. The overlay fades out too; ShowAdvisor brings it back with the
    // advisor if this showing uses it.
    HideAdvisor();
  }
}

// Works from whatever state the advisor is in: one that is leaving is put at its end position, one
// at rest and hidden plays in, and one arriving or already in is left alone. ShowDialog and
// ShowOverlay treat their parts the same way.
void TutorialDialog::ShowAdvisor(AdvisorPositionType position) {
  SetAdvisorPosition(position);
  if (TutorialAdvisorView* view = _currentTutorialAdvisorView.get()) {
    if (Tweener* tweener = view->AdvisorTweener()) {
      if (PlayingBackwards(*tweener)) {
        tweener->StopAndReset(true);
      } else if (!tweener->IsPlaying() && !_isAdvisorShowing) {
        PlayIn(*tweener);
      }
    }
  }
  ShowOverlay();
}

void TutorialDialog::SetAdvisorPosition(AdvisorPositionType position) {
  for (const host::Ref<TutorialAdvisorView>& ref : _advisorPositions) {
    TutorialAdvisorView* view = ref.get();
    if (view == nullptr) continue;
    // Only the chosen pose takes taps: the others' bubbles, unseen or on their way out, would
    // take those meant for its buttons.
    if (auto* group = view->gameObject().Get<host::CanvasGroup>()) group->blocksRaycasts = view->PositionType() == position;
    if (view->PositionType() != position) {
      if (view->_advisor) view->_advisor->gameObject().SetActive(false);
      continue;
    }
    // InstantHide sets the current view to null, so this branch also runs when the same pose comes
    // back after a hide. That renews the subscriptions and clears the flags, without which
    // ShowAdvisor would not play the advisor in.
    if (view != _currentTutorialAdvisorView.get()) {
      _isAdvisorShowing = false;
      _isDialogShowing = false;
      if (view->_advisor) view->_advisor->gameObject().SetActive(true);
      // Subscribe replaces a tweener subscription only if the new pose has that tweener. Without
      // this reset, the old pose's tweener could go on reporting to the dialog.
      Unsubscribe();
      Subscribe(*view);
      _currentTutorialAdvisorView = view;
    }
    if (view->_quitButton) view->_quitButton->SetActive(_useQuitButton);
    // Quit wins over skip: with both options true, only the quit button shows. BuildPose gives the
    // two the same place.
    if (view->_skipButton) view->_skipButton->gameObject().SetActive(_useSkipButton && !_useQuitButton);
  }
}

void TutorialDialog::HideAdvisor() {
  if (TutorialAdvisorView* view = _currentTutorialAdvisorView.get()) {
    if (Tweener* tweener = view->AdvisorTweener()) {
      if (PlayingForwards(*tweener)) {
        // Still arriving: gone at once.
        InstantHide();
      } else if (!tweener->IsPlaying() && _isAdvisorShowing) {
        PlayOut(*tweener);
      }
    }
  }
  // Bubble and overlay leave together with the advisor, not after it. If InstantHide has just run,
  // the current view is null and HideDialog returns at once.
  HideDialog();
  HideOverlay();
}

// A non-null _dialogText means that a text is waiting. The call at the end of a bubble's exit
// therefore does nothing when no new text has come, and plays the bubble in again when one has.
void TutorialDialog::ShowDialog() {
  TutorialAdvisorView* view = _currentTutorialAdvisorView.get();
  if (view == nullptr || !_dialogText) return;
  if (view->_continueButton) view->_continueButton->gameObject().SetActive(_useContinueButton);
  view->SetDialogYOffset(_dialogYOffset);
  if (view->_dialogBodyText) view->_dialogBodyText->SetLocalizedString(_dialogText);
  // Taken once: if it stayed set, the same text would come back after the bubble next played out.
  _dialogText = nullptr;
  if (view->_advisorNameText) view->_advisorNameText->SetLocalizedString(_characterName);
  SetContinueText(*view);
  if (Tweener* tweener = view->DialogTweener()) {
    if (PlayingBackwards(*tweener)) {
      tweener->StopAndReset(true);
    } else if (!tweener->IsPlaying() && !_isDialogShowing) {
      PlayIn(*tweener);
    }
  }
}

// A bubble that is still arriving jumps back to its start, one fully in plays out, and one already
// leaving is left to finish. Only the flag and the tweener are consulted, so calling it twice does
// not restart the exit.
void TutorialDialog::HideDialog() {
  TutorialAdvisorView* view = _currentTutorialAdvisorView.get();
  if (view == nullptr) return;
  if (Tweener* tweener = view->DialogTweener()) {
    if (PlayingForwards(*tweener)) {
      tweener->StopAndReset(false);
    } else if (!tweener->IsPlaying() && _isDialogShowing) {
      PlayOut(*tweener);
    }
  }
}

void TutorialDialog::SetContinueText(TutorialAdvisorView& view) {
  foundation::LocalizedString text = std::exchange(_continueButtonText, nullptr);
  // Without the fallback, a button used in an earlier showing would keep that showing's label.
  if (!text) text = Localization::Key(DefaultContinueKey);
  if (view._continueButtonText) view._continueButtonText->SetLocalizedString(std::move(text));
}

void TutorialDialog::ShowOverlay() {
  // A step without an overlay must still fade out the one left by the step before.
  if (!_useOverlay) {
    HideOverlay();
    return;
  }
  // Taps are blocked from the start of the fade, while the image is still clear. HideOverlay
  // likewise lets them through as soon as the fade-out begins, not when it ends.
  if (_overlayImage) _overlayImage->raycastTarget = true;
  if (Tweener* tweener = _overlayTweener.get()) {
    if (PlayingBackwards(*tweener)) {
      tweener->StopAndReset(true);
    } else if (!tweener->IsPlaying() && !_isOverlayShowing) {
      PlayIn(*tweener);
    }
  }
}

void TutorialDialog::HideOverlay() {
  if (_overlayImage) _overlayImage->raycastTarget = false;
  if (Tweener* tweener = _overlayTweener.get()) {
    if (PlayingForwards(*tweener)) {
      tweener->StopAndReset(false);
    } else if (!tweener->IsPlaying() && _isOverlayShowing) {
      PlayOut(*tweener);
    }
  }
}

// The end of an entry brings the bubble. The end of an exit means one of two things, told apart by
// _newPositionType: a move goes on at the new position, and a real hide ends in InstantHide, which
// switches the object off.
void TutorialDialog::OnAdvisorTweenerFinished(Tweener& tweener) {
  if (!tweener.IsPlaybackReversed()) {
    _isAdvisorShowing = true;
    ShowDialog();
    return;
  }
  _isAdvisorShowing = false;
  if (_newPositionType) {
    // The position is taken out before ShowAdvisor. If it stayed set, the next exit would be taken
    // for another move and the dialog would come back instead of hiding.
    const AdvisorPositionType position = *std::exchange(_newPositionType, std::nullopt);
    ShowAdvisor(position);
  } else {
    InstantHide();
  }
}

void TutorialDialog::OnDialogTweenerFinished(Tweener& tweener) {
  _isDialogShowing = !tweener.IsPlaybackReversed();
  if (_isDialogShowing) return;
  TutorialAdvisorView* view = _currentTutorialAdvisorView.get();
  // While the advisor is on its way out, a pending text has to wait, or the bubble would open in
  // the pose being left. OnAdvisorTweenerFinished calls ShowDialog once the advisor has arrived.
  Tweener* advisor = view != nullptr ? view->AdvisorTweener() : nullptr;
  // The next pending text, if any.
  if (advisor == nullptr || !advisor->IsPlaying()) ShowDialog();
}

void TutorialDialog::OnOverlayTweenerFinished(Tweener& tweener) { _isOverlayShowing = !tweener.IsPlaybackReversed(); }

// The screen view is popped as soon as the exit starts, not when the animation ends.
void TutorialDialog::Hide() {
  AnimatedHide();
  app::ScreenView::PopScreenView(ScreenName);
}

void TutorialDialog::AnimatedHide() {
  _continueCallback = nullptr;
  HideAdvisor();
}

// Ends a showing without animation and drops what was pending: callback, text and a planned move.
// It does not pop the screen view, because it also runs at the end of an animated hide, where Hide
// has already done so.
void TutorialDialog::InstantHide() {
  _continueCallback = nullptr;
  if (_overlayTweener) _overlayTweener->StopAndReset(false);
  _dialogText = nullptr;
  _newPositionType.reset();
  if (TutorialAdvisorView* view = _currentTutorialAdvisorView.get()) {
    // Unsubscribing comes before the pose is hidden, so that nothing its tweeners report meanwhile
    // can reach the handlers here and start the next step.
    Unsubscribe();
    view->Hide();
    _isDialogShowing = false;
  }
  _currentTutorialAdvisorView = nullptr;
  gameObject().SetActive(false);
}

void TutorialDialog::OnContinueClicked() {
  if (TutorialAdvisorView* view = _currentTutorialAdvisorView.get()) {
    const Tweener* advisor = view->AdvisorTweener();
    const Tweener* dialog = view->DialogTweener();
    // Playing alone is not enough: a part on its way out also plays, but keeps its showing flag
    // until the exit ends. Only a part that plays with the flag still false is arriving.
    const bool advisorArriving = advisor != nullptr && advisor->IsPlaying() && !_isAdvisorShowing;
    const bool dialogArriving = dialog != nullptr && dialog->IsPlaying() && !_isDialogShowing;
    if (advisorArriving || dialogArriving) {
      ShowNow();
      return;
    }
  }
  // Hide clears _continueCallback, so the callback is moved to a local first. It runs after Hide
  // because it may call Show for the next step, which a later Hide would close again. A second
  // press during the exit finds no callback.
  Action callback = std::exchange(_continueCallback, nullptr);
  Hide();
  if (callback) callback();
}

void TutorialDialog::ShowNow() {
  TutorialAdvisorView* view = _currentTutorialAdvisorView.get();
  if (view == nullptr) return;
  view->Show();
  // With both flags set, the next press no longer counts anything as arriving and goes on to hide
  // the dialog.
  _isAdvisorShowing = true;
  _isDialogShowing = true;
  // The continue button must be there for the next press, also when the bubble had not come yet.
  if (view->_continueButton) view->_continueButton->gameObject().SetActive(_useContinueButton);
  // A press during the advisor's entry comes before ShowDialog has run, so the text is still
  // pending and is filled in here. If the bubble was already on its way, it has its text and
  // _dialogText is null.
  if (_dialogText) {
    if (view->_dialogBodyText) view->_dialogBodyText->SetLocalizedString(_dialogText);
    _dialogText = nullptr;
  }
  if (view->_advisorNameText) view->_advisorNameText->SetLocalizedString(_characterName);
  SetContinueText(*view);
  if (_useOverlay) {
    if (_overlayTweener) _overlayTweener->StopAndReset(true);
    _isOverlayShowing = true;
  }
}

// A tap on the overlay counts as continue only where the continue button is offered; otherwise the
// step has to be ended some other way.
void TutorialDialog::OnOverlayClicked() {
  if (_useContinueButton) OnContinueClicked();
}

void TutorialDialog::OnSkip() {
  if (_tutorialManager == nullptr || _tutorialManagerLifetime.expired()) return;
  if (popups::ITutorial* tutorial = _tutorialManager->ActiveTutorial()) tutorial->Finish();
}

void TutorialDialog::Subscribe(TutorialAdvisorView& view) {
  if (Tweener* tweener = view.AdvisorTweener()) {
    _advisorFinished = host::EventSubscription<Tweener&>::WhileAlive(*tweener, tweener->FinishedPlaying,
                                                                     {this, &TutorialDialog::OnAdvisorTweenerFinished});
  }
  if (Tweener* tweener = view.DialogTweener()) {
    _dialogFinished = host::EventSubscription<Tweener&>::WhileAlive(*tweener, tweener->FinishedPlaying,
                                                                    {this, &TutorialDialog::OnDialogTweenerFinished});
  }
  _skip = host::EventSubscription<>::WhileAlive(view, view.TutorialSkipEvent, {this, &TutorialDialog::OnSkip});
}

void TutorialDialog::Unsubscribe() {
  _advisorFinished.Reset();
  _dialogFinished.Reset();
  _skip.Reset();
}

// A dialog destroyed while on screen may not have gone through Hide, so the screen view is popped
// here as well.
void TutorialDialog::OnDestroy() {
  _characterChanged.Reset();
  _overlayFinished.Reset();
  Unsubscribe();
  app::ScreenView::PopScreenView(ScreenName);
  host::Behaviour::OnDestroy();
}

// ---------------------------------------------------------------- the scene tree

namespace {

// One row of the table in Build: the pose's type, its object's name, and the offsets of the
// picture and the bubble.
struct Pose {
  AdvisorPositionType type;
  const char* name;
  host::Vector2 advisor;
  host::Vector2 bubble;
};

// Shared by advisor, bubble and overlay. A move to another position takes about 0.9 s: 0.3 out,
// 0.3 in and 0.3 for the bubble.
constexpr float kAppearSeconds = 0.3f;

// Scales `target` in from nothing. The tweener sits on the pose's own object, which stays active
// while the dialog hides the picture of a pose not in use.
Tweener& AppearTweener(host::GameObject& owner, host::Transform& target) {
  // The z scale stays at 1 throughout; only x and y grow from 0. BuildPose calls this twice with
  // the same owner, so the object carries two tweeners, and the view has to keep a reference to
  // each to tell them apart.
  auto& track = owner.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &target, .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = kAppearSeconds}});
  return owner.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
}

TutorialAdvisorView& BuildPose(TutorialDialog& dialog, host::GameObject& root, const Pose& pose) {
  host::GameObject& object = popups::parts::Element(pose.name, root, {1080, 1920});
  auto& view = object.Add<TutorialAdvisorView>();
  view._positionType = pose.type;
  // No pose takes taps until the dialog chooses it.
  object.Add<host::CanvasGroup>().blocksRaycasts = false;

  host::GameObject& advisor = popups::parts::Element("Advisor", object, {420, 640}, pose.advisor);
  view._advisor = &host::RectTransform::Ensure(advisor);
  view._advisorImage = &advisor.Add<host::Image>();
  view._advisorTweener = &AppearTweener(object, advisor.transform());

  host::GameObject& bubble = popups::parts::Element("Bubble", object, {640, 360}, pose.bubble);
  bubble.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0.95f});
  // Lined up from the bottom: the buttons, the text, the name plate.
  // The parts keep their own sizes (none asks for one), so the text never lies over the buttons
  // and takes their taps; the dialog's offset is the bottom padding.
  auto& layout = bubble.Add<ui::layout::ReverseVerticalLayoutGroup>();
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::LowerCenter);
  view._dialogLayoutGroup = &layout;
  view._dialogTweener = &AppearTweener(object, bubble.transform());
  host::GameObject& buttons = popups::parts::Element("Buttons", bubble, {600, 90});
  view._continueButton = &popups::parts::Button("ContinueButton", buttons, {260, 90}, {160, 0}, TutorialDialog::DefaultContinueKey);
  // A button without a text leaves the reference empty, and SetContinueText then skips it.
  if (!view._continueButton->texts().empty()) view._continueButtonText = view._continueButton->texts().front();
  view._continueButton->onClick.Subscribe({&dialog, &TutorialDialog::OnContinueClicked});
  // No click handler is attached here: TutorialManagerView::Build connects the quit button of each
  // pose to its own confirmation.
  view._quitButton = &popups::parts::Button("QuitButton", buttons, {160, 90}, {-200, 0}, "quit").gameObject();
  view._skipButton = &popups::parts::Button("SkipButton", buttons, {160, 90}, {-200, 0}, "skip");
  // Skip goes to the view, not to the dialog. The dialog listens to TutorialSkipEvent of the
  // current pose alone, through Subscribe.
  view._skipButton->onClick.Subscribe({&view, &TutorialAdvisorView::SkipTutorial});
  view._dialogBodyText = &popups::parts::Label("Body", bubble, {600, 200});
  // Dark on the light bubble, so that the lines can be read.
  view._dialogBodyText->SetColor(host::Color{0.16f, 0.14f, 0.12f, 1});
  host::GameObject& name = popups::parts::Element("NamePlate", bubble, {300, 60});
  view._advisorNameObject = &name;
  view._advisorNameText = &popups::parts::Label("Name", name, {300, 60});
  view._advisorNameText->SetColor(host::Color{0.16f, 0.14f, 0.12f, 1});
  return view;
}

}  // namespace

TutorialDialog& TutorialDialog::Build(host::GameObject* parent) {
  host::GameObject& root = host::GameObject::Create("TutorialDialog", parent);
  host::RectTransform::Ensure(root).SetSizeDelta({1080, 1920});
  auto& dialog = root.Add<TutorialDialog>();

  // The overlay is created before the poses so that it lies behind them and their buttons stay
  // within reach while it blocks the rest.
  host::GameObject& overlay = popups::parts::Element("Overlay", root, {1080, 1920});
  dialog._overlayImage = &overlay.Add<host::Image>();
  // Starts fully clear and lets taps through until ShowOverlay; the fade then takes the alpha from
  // 0 to 0.6.
  dialog._overlayImage->SetColor(host::Color{0, 0, 0, 0});
  dialog._overlayImage->raycastTarget = false;
  auto& fade = overlay.Add<ui::tweening::ImageAlphaTweenerTrack>(ui::tweening::ImageAlphaTweenerTrack::Settings{
      .component = dialog._overlayImage.get(), .from = 0, .to = 0.6f, .timing = {.duration = kAppearSeconds}});
  dialog._overlayTweener = &overlay.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = {&fade}});
  overlay.Add<host::Button>().onClick.Subscribe({&dialog, &TutorialDialog::OnOverlayClicked});

  // The bubble sits on the side away from the advisor: Left has the picture at x -300 and the
  // bubble at 120, and Right mirrors both to 300 and -120.
  const Pose poses[] = {
      {AdvisorPositionType::Left, "AdvisorLeft", {-300, -500}, {120, -60}},
      {AdvisorPositionType::Right, "AdvisorRight", {300, -500}, {-120, -60}},
      {AdvisorPositionType::BottomRight, "AdvisorBottomRight", {300, -700}, {-120, -300}},
      {AdvisorPositionType::TopRight, "AdvisorTopRight", {300, 500}, {-120, 560}},
  };
  for (const Pose& pose : poses) dialog._advisorPositions.push_back(&BuildPose(dialog, root, pose));
  return dialog;
}

}  // namespace fernwake::views
