/*
 * Steps the player through the introduction, the first habitat move and the outro by turning the
 * current state of each tutorial into something on screen. The tutorial object holds the state:
 * Show reads it and starts the matching dialog, name input, camera flight or ceremony, and the end
 * of that step calls Continue. In the introduction, the optional routine handles double as
 * "already running" flags, so a repeated Show does not start a step twice, and a routine clears
 * its handle before it moves the tutorial on. Input and HUD requests taken by a view are handed
 * back when it hides or is unbound.
 */
#include "views/tutorials/initial_tutorial_views.h"

#include <memory>
#include <string>
#include <utility>

#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/base_island.h"
#include "popups/template_parts.h"
#include "ui/tweening/tracks.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::TutorialType;
using ui::tweening::Tweener;

// Turns a typed name into text that is safe to place in a format with markup. For example, "a<b>"
// becomes 'a', '<', the zero-width space, 'b', '>', which looks the same but no longer contains
// the sequence "<b>".
foundation::LocalizedString LiteralName(const std::string& name) {
  // A zero-width space after every '<' keeps the text from ever opening a tag; nothing else changes.
  std::string shown;
  // Room for the plain name; each '<' adds three more UTF-8 bytes, for which the string may still
  // grow.
  shown.reserve(name.size());
  // Going byte by byte is fine for UTF-8 names, because the byte of '<' does not occur inside a
  // multi-byte character.
  for (char c : name) {
    shown.push_back(c);
    if (c == '<') shown += "\u200B";
  }
  return Localization::Literal(std::move(shown));
}

// ---- IntroductionTutorialView ----------------------------------------------------------------

bool IntroductionTutorialView::Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) {
  _aboutYouData = dependencies.AboutYouData;
  if (!TutorialView::Initialize(tutorial, dependencies)) return false;
  // Rewinds the ceremony to its first frame and applies it, so a run that was broken off earlier
  // does not leave its last picture behind.
  if (host::TimelinePlayer* director = _zooOpenedDirector.get()) {
    director->Stop();
    director->SetTime(0);
    director->Evaluate();
  }
  // Reached after the base has accepted the tutorial, so a failed Initialize leaves no input or
  // HUD request standing. Both requests are held across all steps and go back in Deinitialize.
  RequestDisableInput(_inputDisableRequest);
  if (host::GameObject* overlay = _blackOverlay.get()) overlay->SetActive(false);
  HideHudRegion(_hideAllRequest, true);
  // The bars frame the flights and stay out of the game's picture otherwise.
  if (Tweener* bars = _cinematicBarsTweener.get()) bars->gameObject().SetActive(true);
  return true;
}

// Ends whatever step is in progress, without telling the tutorial to continue. It serves both
// unbinding and destruction, so it checks each scene reference and can run when nothing was
// started.
void IntroductionTutorialView::StopEverything() {
  // Stopping needs the handle, so the reset comes second. The reset matters as much as the stop:
  // Show takes a handle that is still set for a running step and would not start that step again.
  for (std::optional<host::Routine>* routine : {&_currentTutorialRoutine, &_firstSequence, &_waitForIsland,
                                                &_waitForCeremony}) {
    if (*routine) StopRoutine(**routine);
    routine->reset();
  }
  if (host::TimelinePlayer* director = _zooOpenedDirector.get()) director->Stop();
  if (host::GameObject* ceremony = _ceremony.get()) ceremony->SetActive(false);
  if (Tweener* overlay = _blackOverlayTweener.get()) overlay->StopIfPlaying();
  if (Tweener* bars = _cinematicBarsTweener.get()) {
    bars->StopIfPlaying();
    bars->Reset(false);
    bars->gameObject().SetActive(false);
  }
}

// Routines are stopped first, so that none of them resumes and calls Continue while the binding is
// being taken apart. The base call comes last.
void IntroductionTutorialView::Deinitialize() {
  StopEverything();
  _zooEntranceBuilding = nullptr;
  // The pointer and its lifetime handle describe the same building and are dropped together; the
  // next binding looks the entrance up again.
  _zooEntranceLifetime.reset();
  // The overlay is still up if the unbinding falls into the first sequence, before its fade has
  // finished.
  if (host::GameObject* overlay = _blackOverlay.get()) overlay->SetActive(false);
  ShowHiddenHudRegion();
  RequestEnableInput(_inputDisableRequest);
  if (TutorialCharacterView* character = _tutorialCharacterView.get()) {
    host::Destroy(character->gameObject());
    _tutorialCharacterView = nullptr;
  }
  TutorialView::Deinitialize();
}

void IntroductionTutorialView::OnDestroy() {
  StopEverything();
  // Cleared after StopEverything, which still needs the director to stop the timeline.
  _zooOpenedDirector = nullptr;
  TutorialView::OnDestroy();
}

// Steps are held back while a popup is showing. Without a popup manager there is nothing to wait
// for, so the view may show.
bool IntroductionTutorialView::CanShow() {
  if (!TutorialView::CanShow()) return false;
  popups::PopupManagerView* popups = PopupManagerView();
  return popups == nullptr || !popups->IsShowingPopup();
}

// Gives null when there is no islands manager, no current island, or an island view of another
// type; callers have to check.
BaseIslandView* IntroductionTutorialView::CurrentIslandView() const {
  ui::IIslandsManagerView* islands = IslandsManagerView();
  return islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
}

// A flight's setting is an offset from the centre of the entrance's area. With the entrance at
// (100, 50) and an offset of (350, 400) the camera goes to (450, 450). Without a grid or a living
// entrance the offset itself is used as the position.
host::Vector2 IntroductionTutorialView::FlightTarget(const CameraSequenceSetting& setting) const {
  BaseIslandView* island = CurrentIslandView();
  const IsometricGridView* grid = island != nullptr ? island->GridView() : nullptr;
  // The lifetime is tested before the building is touched, since the raw pointer outlives an
  // island that has been unloaded.
  if (grid == nullptr || _zooEntranceBuilding == nullptr || _zooEntranceLifetime.expired()) {
    return setting._scrollToPosition;
  }
  const host::Vector3 entrance = grid->GridPointToWorldPosition(_zooEntranceBuilding->Area().Center());
  return host::Vector2{entrance.x, entrance.y} + setting._scrollToPosition;
}

// The handle is stored before the start, so that Show and the loop in FirstSequenceRoutine see the
// flight as running from the first moment. The routine itself clears it when the flight is over.
void IntroductionTutorialView::StartTutorialRoutine(host::Routine routine) {
  _currentTutorialRoutine = routine;
  StartRoutine(std::move(routine));
}

void IntroductionTutorialView::OnContinueClicked() {
  if (tutorials::IntroductionTutorial* tutorial = Tutorial()) tutorial->Continue();
}

// Shows one line of the advisor, whose button leads through OnContinueClicked to the tutorial's
// next state. Without a dialog the line is skipped and the state stays where it is.
void IntroductionTutorialView::ShowDialog(foundation::LocalizedString text) {
  TutorialDialog* dialog = Dialog();
  if (dialog == nullptr) return;
  dialog->Show(std::move(text), AdvisorPositionType::Right, false, true, false, true,
               [this] { OnContinueClicked(); }, Localization::Key(CharacterNameKey));
}

// May be entered several times in one state. It first makes sure that an island is loaded and its
// entrance known, because the flights and the ceremony are placed by the entrance, and then acts
// on the state.
void IntroductionTutorialView::Show() {
  ui::IIslandsManagerView* islands = IslandsManagerView();
  if (islands != nullptr && islands->IsLoading()) {
    // Shown once the island has loaded.
    if (!_waitForIsland) {
      // One waiting routine is enough however often Show is called during loading; it asks for a
      // new visibility check when loading ends.
      _waitForIsland = WaitForIslandRoutine();
      StartRoutine(*_waitForIsland);
    }
    return;
  }
  // An expired lifetime means that the remembered entrance went with its island, so the pointer is
  // dropped and looked up on the island shown now.
  if (_zooEntranceBuilding != nullptr && _zooEntranceLifetime.expired()) _zooEntranceBuilding = nullptr;
  if (_zooEntranceBuilding == nullptr) {
    BaseIslandView* islandView = CurrentIslandView();
    island::BaseIsland* island = islandView != nullptr ? islandView->Island() : nullptr;
    auto* entrance = island != nullptr ? dynamic_cast<buildings::ZooEntranceBuilding*>(buildings::FindZooEntrance(*island))
                                       : nullptr;
    if (entrance == nullptr) return;
    _zooEntranceBuilding = entrance;
    // Kept as a weak handle: it tells whether the building still exists without keeping it alive.
    _zooEntranceLifetime = static_cast<const island::IZooEntranceBuilding&>(*entrance).Lifetime();
  }
  tutorials::IntroductionTutorial& tutorial = *Tutorial();
  using S = tutorials::IntroductionTutorial::TutorialState;
  switch (tutorial.State()) {
    case S::Start:
      // Both handles are checked, because the first sequence runs its flight through
      // _currentTutorialRoutine while _firstSequence stays set around it.
      if (!_currentTutorialRoutine && !_firstSequence) {
        _firstSequence = FirstSequenceRoutine();
        StartRoutine(*_firstSequence);
      }
      break;
    case S::Dialogue1: ShowDialog(Localization::Key("dialog_intro_1")); break;
    case S::EnterPlayerName: tutorial.ShowPlayerNameInput(); break;
    case S::Dialogue2:
      // The dialog's text may carry markup, so the typed name goes through LiteralName before it
      // is put in.
      ShowDialog(Localization::Format(Localization::Key("dialog_intro_2"), {LiteralName(tutorial.PlayerName())}));
      break;
    case S::ZoomToEntrance:
      // Passing true lets the flight itself continue the tutorial on arrival. The opening flight
      // passes false, since more steps follow it in FirstSequenceRoutine.
      if (!_currentTutorialRoutine) StartTutorialRoutine(StartSequenceRoutine(_sequenceSetting2, true));
      break;
    case S::Dialogue3: ShowDialog(Localization::Key("dialog_intro_3")); break;
    case S::EnterZooName: tutorial.ShowZooNameInput(); break;
    case S::Dialogue4:
      ShowDialog(Localization::Format(Localization::Key("dialog_intro_4"), {LiteralName(tutorial.GetZooName())}));
      break;
    case S::ZooOpening: ShowZooOpened(); break;
  }
}

host::Routine IntroductionTutorialView::WaitForIslandRoutine() {
  for (;;) {
    ui::IIslandsManagerView* islands = IslandsManagerView();
    if (islands == nullptr || !islands->IsLoading()) break;
    co_yield host::NextFrame{};
  }
  // Cleared before the visibility update, which can lead back into Show; should an island be
  // loading again by then, Show can start a new wait.
  _waitForIsland.reset();
  UpdateTutorialVisibility();
}

// Plays the opening as one chain: black screen, pause, flight, zoom, fade, bars away, Continue.
// With the delay of 1.5 s and the values set in Build (flight 2.0, fade 0.8, bars 0.6), the
// durations add up to 4.9 s.
host::Routine IntroductionTutorialView::FirstSequenceRoutine() {
  if (host::GameObject* overlay = _blackOverlay.get()) overlay->SetActive(true);
  co_yield host::RealSeconds{FirstSequenceDelaySeconds};
  // The flight is a routine of its own, and the loop below waits until that routine clears its
  // handle.
  StartTutorialRoutine(StartSequenceRoutine(_sequenceSetting1, false));
  while (_currentTutorialRoutine) co_yield host::NextFrame{};
  if (BaseIslandView* island = CurrentIslandView()) {
    if (IslandCameraOperatorView* camera = island->CameraOperatorView()) {
      // Zero duration sets the zoom at once, while the overlay has not yet begun to fade. At a
      // MaxZoom of 2 and the default factor of 1.9 the result is 3.8.
      camera->ZoomTo(std::nullopt, camera->MaxZoom() * _zoomLevel, 0);
    }
  }
  if (Tweener* overlay = _blackOverlayTweener.get()) {
    overlay->StopIfPlaying();
    overlay->PlayFromStart();
    // The tween runs by itself, so the routine waits for its length before it goes on.
    co_yield host::RealSeconds{overlay->AnimationTime()};
  }
  // A faded overlay is invisible but would remain a raycast target, so it is switched off as well.
  if (host::GameObject* overlay = _blackOverlay.get()) overlay->SetActive(false);
  if (Tweener* bars = _cinematicBarsTweener.get()) {
    bars->StopIfPlaying();
    bars->PlayFromStart();
    co_yield host::RealSeconds{bars->AnimationTime()};
  }
  // Cleared first because Continue moves the tutorial to its next state, at which point the
  // sequence must no longer count as running.
  _firstSequence.reset();
  if (tutorials::IntroductionTutorial* tutorial = Tutorial()) tutorial->Continue();
}

// The setting is taken by value: the routine is suspended during the flight and needs its own copy
// afterwards.
host::Routine IntroductionTutorialView::StartSequenceRoutine(CameraSequenceSetting setting, bool continueTutorial) {
  if (BaseIslandView* island = CurrentIslandView()) {
    if (IslandCameraOperatorView* camera = island->CameraOperatorView()) {
      camera->ScrollTo(std::nullopt, FlightTarget(setting), setting._scrollDuration);
    }
  }
  // The wait matches the scroll's duration and also happens without an island or camera, so the
  // tutorial moves on either way.
  co_yield host::RealSeconds{setting._scrollDuration};
  // Releases the loop in FirstSequenceRoutine, and lets a state reached through Continue start a
  // flight of its own.
  _currentTutorialRoutine.reset();
  if (continueTutorial) {
    if (tutorials::IntroductionTutorial* tutorial = Tutorial()) tutorial->Continue();
  }
}

// Fills in the texts, then starts the timeline, the routine that waits for its end, and the
// particles. The texts are set first so that the banner does not appear with old or empty lines.
void IntroductionTutorialView::ShowZooOpened() {
  host::TimelinePlayer* director = _zooOpenedDirector.get();
  if (director != nullptr && director->isPlaying()) return;
  // Covers what the director's check cannot: a scene without a director, and the time between the
  // timeline's end and the routine noticing it.
  if (_waitForCeremony) return;
  tutorials::IntroductionTutorial& tutorial = *Tutorial();
  // Plain Literal is enough here and for the opener's line, because Build turns rich text off on
  // both labels.
  if (ui::VRNText* text = _zooNameText.get()) text->SetLocalizedString(Localization::Literal(tutorial.GetZooName()));
  if (ui::VRNText* text = _openedByText.get()) {
    text->SetLocalizedString(
        Localization::Format(Localization::Key(OpenedByKey), {Localization::Literal(tutorial.PlayerName())}));
  }
  if (ui::VRNText* text = _dateText.get()) {
    text->SetLocalizedString(Localization::ShortDateTime(foundation::TrustedClock::Now().Date()));
  }
  // The director sits on this same object, so the object is made active before Play.
  if (host::GameObject* ceremony = _ceremony.get()) ceremony->SetActive(true);
  host::EngineLog::Log(std::string(CeremonyLog) + "\"" + tutorial.GetZooName() + "\", opened by " + tutorial.PlayerName());
  if (director != nullptr) {
    director->SetTime(0);
    director->Play();
  }
  // The timeline tells its end by no longer playing.
  _waitForCeremony = WaitForCeremonyRoutine();
  StartRoutine(*_waitForCeremony);
  if (host::ParticleSystem* particles = _openingParticles.get()) {
    if (BaseIslandView* island = CurrentIslandView(); island != nullptr && island->GridView() != nullptr) {
      // The particles are moved to the entrance's view when there is one; otherwise they play
      // where they are.
      if (GridObjectView* view = island->GridView()->GetGridObjectView(_zooEntranceBuilding)) {
        particles->gameObject().transform().SetPosition(view->gameObject().transform().position());
      }
    }
    particles->Play();
  }
}

// Yields before the first check, so the ceremony's end is reported a frame or more after
// ShowZooOpened and not from inside it. Without a director the ceremony ends after that one frame.
host::Routine IntroductionTutorialView::WaitForCeremonyRoutine() {
  do {
    co_yield host::NextFrame{};
  } while (_zooOpenedDirector && _zooOpenedDirector->isPlaying());
  _waitForCeremony.reset();
  OnZooOpenedDirectorStopped();
}

// The banner is taken down before Continue, so it is gone when the next state begins.
void IntroductionTutorialView::OnZooOpenedDirectorStopped() {
  if (host::GameObject* ceremony = _ceremony.get()) ceremony->SetActive(false);
  if (tutorials::IntroductionTutorial* tutorial = Tutorial()) tutorial->Continue();
}

namespace {

// A clip that does nothing: the ceremony's texts and art are on screen while the timeline plays.
class HoldClip final : public host::TimelineClipBehaviour {
 public:
  void ProcessFrame(double, host::Object*) override {}
};

// Anchors in opposite corners and a zero size delta make the element exactly as large as its
// parent, whatever the screen size.
host::GameObject& Stretched(const std::string& name, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  host::RectTransform& rect = host::RectTransform::Ensure(object);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return object;
}

}  // namespace

// Creates the whole scene tree and wires its parts into the view. The overlay, the bars and the
// ceremony all start inactive; Initialize and the steps switch them on.
IntroductionTutorialView& IntroductionTutorialView::Build(host::GameObject& parent, float ceremonySeconds) {
  host::GameObject& root = Stretched("IntroductionTutorialView", parent);
  auto& view = root.Add<IntroductionTutorialView>();
  // Where the flights go, from the entrance: up over the park behind it, then back to the view the
  // island camera opens on, so that the park is seen as it is without the introduction.
  view._sequenceSetting1 = {{350, 400}, 2.0f};
  view._sequenceSetting2 = {{30, 45}, 1.5f};

  host::GameObject& overlay = Stretched("BlackOverlay", root);
  auto& black = overlay.Add<host::Image>();
  black.SetColor(host::Color{0, 0, 0, 1});
  // While the overlay is up it also catches the touches meant for UI elements behind it.
  black.raycastTarget = true;
  auto& fade = overlay.Add<ui::tweening::ImageAlphaTweenerTrack>(ui::tweening::ImageAlphaTweenerTrack::Settings{
      .component = &black, .from = 1, .to = 0, .timing = {.duration = 0.8f}});
  view._blackOverlay = &overlay;
  view._blackOverlayTweener = &overlay.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = {&fade}});
  overlay.SetActive(false);

  // The letter-box bars slide off the screen's top and bottom edges.
  host::GameObject& bars = Stretched("CinematicBars", root);
  // Both bars' tracks go into one tweener, so a single PlayFromStart moves them together.
  std::vector<host::Ref<ui::tweening::TweenerTrackBase>> barTracks;
  for (bool top : {true, false}) {
    host::GameObject& bar = popups::parts::Element(top ? "TopBar" : "BottomBar", bars, {1080, 160});
    host::RectTransform& rect = host::RectTransform::Ensure(bar);
    rect.SetAnchorMin({0, top ? 1.0f : 0.0f});
    rect.SetAnchorMax({1, top ? 1.0f : 0.0f});
    // With the anchors spread over the full width, a size delta of 0 means the parent's width, in
    // place of the 1080 given above; the height stays 160.
    rect.SetSizeDelta({0, 160});
    bar.Add<host::Image>().SetColor(host::Color{0, 0, 0, 1});
    // Half the bar's height. With a centred pivot the top bar rests at -80, just inside the
    // screen, and slides to 80, just outside it; the bottom bar goes from 80 to -80.
    const float rest = top ? -80.0f : 80.0f;
    auto& slide = bar.Add<ui::tweening::AnchoredPositionYTweenerTrack>(ui::tweening::AnchoredPositionYTweenerTrack::Settings{
        .component = &rect, .from = rest, .to = -rest, .timing = {.duration = 0.6f}});
    // The bars have to stand in place from the moment they are activated, since their tween does
    // not play until the end of the first sequence.
    rect.SetAnchoredPosition({0, rest});
    barTracks.push_back(&slide);
  }
  view._cinematicBarsTweener = &bars.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = barTracks});
  bars.SetActive(false);

  host::GameObject& ceremony = Stretched("ZooOpened", root);
  view._ceremony = &ceremony;
  host::GameObject& banner = popups::parts::Element("Banner", ceremony, {900, 420});
  banner.Add<host::Image>().SetColor(host::Color{0.96f, 0.90f, 0.74f, 0.95f});
  ui::VRNText& name = popups::parts::Label("ZooName", banner, {860, 140});
  ui::VRNText& openedBy = popups::parts::Label("OpenedBy", banner, {860, 80});
  ui::VRNText& date = popups::parts::Label("Date", banner, {860, 80});
  host::RectTransform::Ensure(name.gameObject()).SetAnchoredPosition({0, 110});
  host::RectTransform::Ensure(openedBy.gameObject()).SetAnchoredPosition({0, -30});
  host::RectTransform::Ensure(date.gameObject()).SetAnchoredPosition({0, -120});
  // Dark on the light banner.
  for (ui::VRNText* text : {&name, &openedBy, &date}) text->SetColor(host::Color{0.16f, 0.14f, 0.12f, 1});
  // Typed by the player: never markup.
  name.SetSupportRichText(false);
  openedBy.SetSupportRichText(false);
  view._zooNameText = &name;
  view._openedByText = &openedBy;
  view._dateText = &date;
  auto timeline = std::make_shared<host::Timeline>();
  timeline->name = "ZooOpened";
  timeline->duration = ceremonySeconds;
  // A single clip spans the whole timeline, from 0 to ceremonySeconds (4 by default).
  timeline->tracks.push_back({"Ceremony", {{0, ceremonySeconds, std::make_shared<HoldClip>()}}});
  auto& director = ceremony.Add<host::TimelinePlayer>();
  director.SetTimeline(timeline);
  view._zooOpenedDirector = &director;
  ceremony.SetActive(false);
  return view;
}

// ---- MoveFirstHabitatTutorialView ------------------------------------------------------------

bool MoveFirstHabitatTutorialView::CanShow() {
  if (!TutorialView::CanShow()) return false;
  popups::PopupManagerView* popups = PopupManagerView();
  return popups == nullptr || !popups->IsShowingPopup();
}

void MoveFirstHabitatTutorialView::Show() {
  tutorials::MoveFirstHabitatTutorial& tutorial = *Tutorial();
  // Other states of this tutorial need no pointer from this view.
  if (tutorial.State() != tutorials::MoveFirstHabitatTutorial::TutorialState::HighlightBuilding) return;
  habitats::HabitatBuilding* habitat = tutorial.Building();
  ui::IIslandsManagerView* islands = IslandsManagerView();
  auto* islandView = islands != nullptr ? dynamic_cast<BaseIslandView*>(islands->CurrentIslandView()) : nullptr;
  if (habitat == nullptr || islandView == nullptr || islandView->GridView() == nullptr) return;
  // A static switch, not tied to one grid. Tiles are shown again before the habitat's tile view is
  // looked up and pointed at.
  IsometricGridView::SetTilesHidden(false);
  GridObjectView* tileView = islandView->GridView()->GetGridObjectView(habitat);
  if (tileView == nullptr) return;
  if (TutorialTappingPointer* hand = TappingPointer()) {
    // The sprite is handed to the pointer when the tile has a renderer; a null sprite is passed
    // otherwise.
    host::SpriteRendererComponent* renderer = tileView->SpriteRenderer();
    hand->ShowOnIsland(this, islandView, &tileView->gameObject().transform(),
                       renderer != nullptr ? renderer->sprite : nullptr, 0, std::nullopt, true, true, false, nullptr,
                       false, TutorialTappingPointer::TappingAnimationMode::TapAndHold);
  }
  // Requested after all the early returns, so the player keeps the camera when there is nothing to
  // highlight. It precedes the scroll, so that a drag does not work against it.
  RequestDisableInput(_inputDisableRequest);
  if (IslandCameraOperatorView* camera = islandView->CameraOperatorView()) {
    camera->ScrollTo(tileView->gameObject(), 0, ScrollSeconds);
  }
}

void MoveFirstHabitatTutorialView::Hide() {
  // Given back on every hide, so the camera is free again while the highlight is away; the next
  // Show asks for it anew.
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Hide();
}

// ---- OutroTutorialView -----------------------------------------------------------------------

bool OutroTutorialView::Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) {
  // Set ahead of the base call because Show reads the player's name from it.
  _aboutYouData = dependencies.AboutYouData;
  if (!TutorialView::Initialize(tutorial, dependencies)) return false;
  // Held for the whole run, also while a popup hides the dialog.
  RequestDisableInput(_inputDisableRequest);
  HideHudRegion(_hideAllRequest, true);
  return true;
}

void OutroTutorialView::Deinitialize() {
  ShowHiddenHudRegion();
  RequestEnableInput(_inputDisableRequest);
  TutorialView::Deinitialize();
}

bool OutroTutorialView::CanShow() {
  if (!TutorialView::CanShow()) return false;
  popups::PopupManagerView* popups = PopupManagerView();
  return popups == nullptr || !popups->IsShowingPopup();
}

// The Start state shows the first line, any other state the second one with the player's name.
// Without player data the name is empty and the line is still shown.
void OutroTutorialView::Show() {
  tutorials::OutroTutorial& tutorial = *Tutorial();
  TutorialDialog* dialog = Dialog();
  if (dialog == nullptr) return;
  const bool start = tutorial.State() == tutorials::OutroTutorial::TutorialState::Start;
  const std::string name = _aboutYouData != nullptr ? _aboutYouData->PlayerName() : std::string();
  foundation::LocalizedString text =
      start ? Localization::Key(FirstLineKey) : Localization::Format(Localization::Key(SecondLineKey), {LiteralName(name)});
  // CanQuit is asked anew for each line, so the dialog follows the tutorial's current state.
  dialog->Show(std::move(text), AdvisorPositionType::Right, false, true, tutorial.CanQuit(), true,
               [this] {
                 // The tutorial is fetched at the time of the click, not captured as a reference,
                 // so a click without a bound tutorial does nothing.
                 if (tutorials::OutroTutorial* outro = Tutorial()) outro->Continue();
               },
               Localization::Key(IntroductionTutorialView::CharacterNameKey),
               foundation::TutorialCharacterType::CorvelDefault, 0);
}

// ---- the scene ---------------------------------------------------------------------------------

void AddInitialTutorialViews(TutorialManagerView& managerView, host::GameObject& parent) {
  IntroductionTutorialView& introduction = IntroductionTutorialView::Build(parent);
  // Each view is stored under its tutorial type, and an entry already there for that type is
  // replaced.
  managerView._tutorialViews[TutorialType::Introduction] = &introduction;
  // This view and the outro's need no scene parts of their own: they work through the shared
  // pointer and dialog, so a bare object is enough.
  host::GameObject& move = host::GameObject::Create("MoveFirstHabitatTutorialView", &parent);
  managerView._tutorialViews[TutorialType::MoveFirstHabitat] = &move.Add<MoveFirstHabitatTutorialView>();
  host::GameObject& outro = host::GameObject::Create("OutroTutorialView", &parent);
  managerView._tutorialViews[TutorialType::Outro] = &outro.Add<OutroTutorialView>();
}

}  // namespace fernwake::views
