/*
 * Runs the two popups around visitor quests from opening to teardown, and builds their templates
 * in code. In the quest popup, opening takes hold of the quest and starts a routine that redraws
 * the time bar, while the frames of an open popup feed pointer samples into a drag sum; a release
 * that counts as a tap becomes a physics ray and may end in the quest's SelectBuilding. The
 * quest's own end and a close by the player meet in the same closing path, so the quest is let go
 * of before anything that could call back into it. The visitor center popup keeps no quest state
 * of its own: it redraws everything from the manager on opening and on its change event.
 */
#include "views/walkers/visitor_quest_popups.h"

#include <cmath>
#include <functional>
#include <utility>

#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/render/camera.h"
#include "host/ui/rect_transform.h"
#include "island/island.h"
#include "popups/template_parts.h"
#include "views/buildings/building_image.h"
#include "views/buildings/tarn_building_view.h"
#include "walkers/walker.h"

namespace fernwake::views {
using foundation::Localization;
using island::GamePlayMode;

namespace {

// A button that is not set adds no subscription, so a template may do without it. The handlers
// passed here capture the popup itself, which is why OnDestroy clears the list.
void Bind(std::vector<host::EventSubscription<>>& clicks, const host::Ref<ui::buttons::VRNButton>& button,
          std::function<void()> handler) {
  if (ui::buttons::VRNButton* b = button.get()) {
    clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, std::move(handler)));
  }
}

// Every object of the tree on the layer (templates are built in code, with no layer settings).
void SetLayerRecursively(host::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(*object.GetChild(i), layer);
}

}  // namespace

// ---------------------------------------------------------------- VisitorQuestPopup

std::array<host::RaycastHit2D, VisitorQuestPopup::RaycastCacheSize> VisitorQuestPopup::RaycastCache{};

// The managers are held through lifetime pointers, so each later use asks get() again and copes
// with null. A model without one of them leaves an empty pointer and the popup still works.
void VisitorQuestPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager() != nullptr ? host::LifetimePtr<island::IslandsManager>(*model.IslandsManager())
                                                      : host::LifetimePtr<island::IslandsManager>();
  _islandsManagerView = popupViewModel.IslandsManagerView();
  _gameplayModeManager = model.GameplayModeManager() != nullptr
                             ? host::LifetimePtr<buildings::GameplayModeManager>(*model.GameplayModeManager())
                             : host::LifetimePtr<buildings::GameplayModeManager>();
  _interfaceHits.reserve(16);
  // A second Initialize refreshes the managers above but must not bind again: two subscriptions
  // would run OnCloseClicked twice for one click.
  if (!_clicks.empty()) return;
  Bind(_clicks, _closeButton, [this] { OnCloseClicked(); });
}

// Drops what an earlier showing may have left before reading the request, so that an old quest,
// routine or half-finished drag cannot act on the new one.
void VisitorQuestPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  LetGoOfQuest();
  StopFiller();
  _pressSeen = false;
  _dragDistance = {};
  const auto request = GetRequest<walkers::VisitorQuestPopupRequest>();
  walkers::VisitorQuest* quest = request ? request->Quest() : nullptr;
  // A quest that ended before its popup's turn has nothing left to guide: the popup goes again,
  // once, and leaves the gameplay mode alone.
  if (quest == nullptr || quest->HasEnded()) {
    // _quest is still empty at this point, so OnPopupClose finds no quest to abort.
    ClosePopup(true);
    return;
  }
  if (buildings::GameplayModeManager* modes = _gameplayModeManager.get()) modes->SetActiveMode(GamePlayMode::VisitorQuestMode);
  _quest = host::LifetimePtr<walkers::VisitorQuest>(*quest);
  _questEnded = host::EventSubscription<bool>::WhileAlive(quest->Lifetime(), quest->QuestEndedEvent,
                                                          {this, &VisitorQuestPopup::OnQuestEnded});
  if (ui::IBuildingImage* image = _buildingImage.get()) {
    if (const buildings::TARNBuilding* target = quest->Building()) {
      image->Initialize(target->BuildingProperties(), ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyLocked,
                        0);
    }
  }
  // The routine redraws only after its first wait of 0.1 seconds; without this call the bar would
  // show the previous fill until then.
  ShowProgress(quest->TimeLeftProgress());
  host::Routine filler = AnimateFiller();
  // Stored before the start: if the routine already finishes inside StartRoutine, as it can with
  // no time left, its own reset stands and IsFillerRunning does not stay true.
  _animateFillerRoutine = filler;
  if (!StartRoutine(filler)) _animateFillerRoutine.reset();
}

// Redraws the bar every FillerSeconds until the quest is gone or its time has run out; both exits
// empty the bar. The routine clears its own handle at the end, so a later StopFiller has nothing
// to stop.
host::Routine VisitorQuestPopup::AnimateFiller() {
  while (true) {
    walkers::VisitorQuest* quest = _quest.get();
    if (quest == nullptr || quest->TimeLeftProgress() <= 0) break;
    co_yield host::Seconds{FillerSeconds};
    // The quest may have gone during the wait, so the pointer read before the yield must not be
    // used again.
    quest = _quest.get();
    if (quest == nullptr) break;
    ShowProgress(quest->TimeLeftProgress());
  }
  if (host::Image* filler = _timerFiller.get()) filler->SetFillAmount(0);
  _animateFillerRoutine.reset();
}

// One value drives both length and colour, from 0 for empty to 1 for full. With the gradient set
// in Build, 0.5 gives half a bar in yellow.
void VisitorQuestPopup::ShowProgress(float progress) {
  host::Image* filler = _timerFiller.get();
  if (filler == nullptr) return;
  filler->SetFillAmount(progress);
  filler->SetColor(_fillerGradient.Evaluate(progress));
}

void VisitorQuestPopup::StopFiller() {
  if (_animateFillerRoutine) StopRoutine(*_animateFillerRoutine);
  _animateFillerRoutine.reset();
}

void VisitorQuestPopup::OnFrame() {
  if (IsOpen()) ReadPointer();
}

// Follows one press over several frames: the press sets the start, held frames add their movement,
// the release decides. The sum is signed, so it measures the net shift and not the path: 30 pixels
// right and 25 back leave x at 5, still a tap, while a net 12 up is a drag. Each axis is compared
// by itself, so 9 on both is a tap too.
void VisitorQuestPopup::ReadPointer() {
  const host::PrimaryPointerState pointer = host::InputState::PrimaryPointer();
  const host::Vector3 position{pointer.position.x, pointer.position.y, 0};
  if (pointer.pressed) {
    // The press frame only sets the starting point. Were it to add movement as well, the way from
    // the last press to this one would count as drag.
    _lastMousePosition = position;
    _pressSeen = true;
  } else if (pointer.held && _pressSeen) {
    _dragDistance += position - _lastMousePosition;
    _lastMousePosition = position;
  }
  if (!pointer.released) return;
  // The drag's z plays no part: the screen has none.
  const bool tap = _pressSeen && std::fabs(_dragDistance.x) < DragThreshold && std::fabs(_dragDistance.y) < DragThreshold &&
                   !IsOverInterface(pointer.position);
  // Cleared before TapAt runs, so nothing of this press is left over even if the tap ends the
  // quest and closes the popup.
  _dragDistance = {};
  _pressSeen = false;
  // The tap goes to the last position taken from a pressed or held frame; the interface test above
  // used the position of the release frame.
  if (tap) TapAt({_lastMousePosition.x, _lastMousePosition.y});
}

// Looks for a hit on UILayer among what the event system finds at the point. Hits on other layers
// do not block the tap, and without an event system none is blocked.
bool VisitorQuestPopup::IsOverInterface(host::Vector2 screenPosition) {
  const host::EventSystem* events = host::EventSystem::current();
  if (events == nullptr) return false;
  _pointer.position = screenPosition;
  events->RaycastAll(_pointer, _interfaceHits);
  bool over = false;
  for (const host::RaycastResult& hit : _interfaceHits) {
    if (const host::GameObject* object = hit.gameObject.get(); object != nullptr && object->layer() == UILayer) {
      over = true;
      break;
    }
  }
  // Cleared on both outcomes, so the list holds no hits between taps; clearing a vector keeps its
  // capacity.
  _interfaceHits.clear();
  return over;
}

// Goes from a screen point to a building: camera ray, physics hits, then the building view on each
// collider's object or a parent of it. It can be called from outside the pointer reading, so it
// checks the quest itself.
void VisitorQuestPopup::TapAt(host::Vector2 screenPosition) {
  walkers::VisitorQuest* quest = _quest.get();
  if (quest == nullptr || quest->HasEnded()) return;
  // No island view while an island loads: nothing to tap.
  ui::IBaseIslandView* islandView = _islandsManagerView != nullptr ? _islandsManagerView->CurrentIslandView() : nullptr;
  host::Camera* camera = islandView != nullptr ? islandView->IslandCamera() : nullptr;
  if (camera == nullptr) return;
  const host::Ray ray = camera->ScreenPointToRay(screenPosition);
  // The cache is static, shared by the popups of this class, and takes ten hits at most. Only the
  // first `count` entries belong to this tap; later ones may be left from an earlier tap, so the
  // loop must not run over the whole array.
  const int count = host::Physics2D::RaycastNonAlloc({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                                      RaycastCache.data(), static_cast<int>(RaycastCache.size()));
  const buildings::TARNBuilding* target = quest->Building();
  buildings::TARNBuilding* chosen = nullptr;
  for (int i = 0; i < count; ++i) {
    host::Collider2D* collider = RaycastCache[static_cast<size_t>(i)].collider;
    if (collider == nullptr) continue;
    const TARNBuildingView* view = collider->gameObject().GetInParents<TARNBuildingView>();
    buildings::TARNBuilding* building = view != nullptr ? view->Building() : nullptr;
    if (building == nullptr) continue;
    // With hits on buildings A, asked, B the loop stops at the asked one; with A, B it runs out
    // and leaves B, which then counts as the player's answer. A null target matches nothing, as
    // hits without a building were skipped above.
    chosen = building;
    if (building == target) break;
  }
  // A tap that hits no building does not reach the quest, so it is no wrong answer.
  if (chosen != nullptr) quest->SelectBuilding(*chosen);
}

// The outcome is not used: success and failure close the popup alike.
void VisitorQuestPopup::OnQuestEnded(bool) {
  // Once: the quest has ended, so closing gives nothing up.
  LetGoOfQuest();
  OnCloseClicked();
}

// After this the quest's end no longer reaches the popup and Quest() answers null. OnQuestEnded
// calls it from inside the event, so the subscription has to bear being reset while its handler
// runs.
void VisitorQuestPopup::LetGoOfQuest() {
  _questEnded.Reset();
  _quest = {};
}

void VisitorQuestPopup::OnPopupClose(bool instant) {
  // The mode returns to Normal only when the visitor-quest mode is still the current one, so a
  // mode set by something else in the meantime stays.
  if (buildings::GameplayModeManager* modes = _gameplayModeManager.get())
    modes->SetActiveModeIfCurrentWasMode(GamePlayMode::VisitorQuestMode, GamePlayMode::Normal);
  StopFiller();
  // Taken into a local because LetGoOfQuest empties the member before the abort. When the quest
  // ended by itself, OnQuestEnded has already let go of it, this is null and nothing is aborted.
  walkers::VisitorQuest* quest = _quest.get();
  // Let go first: the abort ends the quest, whose end would close this popup again.
  LetGoOfQuest();
  if (quest != nullptr && quest->IsActive()) quest->AbortQuest();
  if (ui::IBuildingImage* image = _buildingImage.get()) image->Deinitialize();
  _pressSeen = false;
  _dragDistance = {};
  Popup::OnPopupClose(instant);
}

// Only the redrawing ends here; the quest and its subscription stay. The filler is started in
// OnPopupOpen alone.
void VisitorQuestPopup::OnDisable() {
  StopFiller();
  Popup::OnDisable();
}

// Cuts the ways back into this object: the routine, the quest's event and the click handlers. The
// quest is not aborted here, which only OnPopupClose does.
void VisitorQuestPopup::OnDestroy() {
  StopFiller();
  LetGoOfQuest();
  _clicks.clear();
  Popup::OnDestroy();
}

VisitorQuestPopup& VisitorQuestPopup::Build() {
  PopupFrame frame = BuildPopupFrame("VisitorQuestPopup", {900, 300});
  auto& popup = frame.root.Add<VisitorQuestPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  // A strip along the top, leaving the island to tap.
  host::RectTransform& panelRect = host::RectTransform::Ensure(panel);
  panelRect.SetAnchoredPosition({0, 700});
  popup._buildingImage = &BuildingImage::Build(panel, {240, 240});
  host::RectTransform::Ensure(popup._buildingImage->gameObject()).SetAnchoredPosition({-300, 0});
  parts::Label("Title", panel, {500, 80}, {80, 70}, "guide_the_visitor");
  host::Image& back = parts::Element("TimerBack", panel, {500, 50}, {80, -40}).Add<host::Image>();
  back.SetColor(host::Color{0.3f, 0.3f, 0.3f, 1});
  // Same size and place as TimerBack, so the grey back shows where the filled part has shrunk
  // away.
  host::Image& filler = parts::Element("TimerFiller", panel, {500, 50}, {80, -40}).Add<host::Image>();
  filler.SetType(host::Image::Type::Filled);
  filler.SetFillMethod(host::Image::FillMethod::Horizontal);
  filler.raycastTarget = false;
  popup._timerFiller = &filler;
  // The keys sit at progress 0, 0.5 and 1: red with no time left, yellow at half, green at full.
  popup._fillerGradient.SetKeys({{host::Color{0.85f, 0.2f, 0.15f, 1}, 0}, {host::Color{0.95f, 0.8f, 0.2f, 1}, 0.5f},
                                 {host::Color{0.3f, 0.75f, 0.3f, 1}, 1}},
                                {});
  // Any further part has to be added before the layer call below, which reaches only objects
  // already in the tree; a release over a part added later would pass as a tap on the island.
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 110}, "cancel");
  // The popup is interface: a release over it is no tap on the island.
  SetLayerRecursively(frame.root, UILayer);
  return popup;
}

PopupTemplate VisitorQuestPopup::Template() {
  return PopupTemplate::Of<VisitorQuestPopup>(std::function<VisitorQuestPopup&()>(&VisitorQuestPopup::Build));
}

// ---------------------------------------------------------------- VisitorCenterPopup

void VisitorCenterPopup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _islandsManager = model.IslandsManager() != nullptr ? host::LifetimePtr<island::IslandsManager>(*model.IslandsManager())
                                                      : host::LifetimePtr<island::IslandsManager>();
  // One binding per button, however often Initialize runs.
  if (!_clicks.empty()) return;
  Bind(_clicks, _actionButton, [this] { OnTakeActionClicked(); });
  Bind(_clicks, _closeButton, [this] { OnCloseClicked(); });
}

// Looks up the quest manager of the island that is current now and keeps it for this showing. With
// no island, or one whose manager is missing or of another type, the popup still opens, with the
// "soon" text and no countdown.
void VisitorCenterPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  _questChanged.Reset();
  _visitorQuestManager = {};
  const auto request = GetRequest<app::VisitorCenterPopupRequest>();
  _building = request ? request->Building() : nullptr;
  island::IslandsManager* islands = _islandsManager.get();
  island::Island* current = islands != nullptr ? islands->CurrentIsland() : nullptr;
  auto* manager = current != nullptr ? dynamic_cast<walkers::VisitorQuestManager*>(current->VisitorQuestManager()) : nullptr;
  if (manager != nullptr) {
    _visitorQuestManager = host::LifetimePtr<walkers::VisitorQuestManager>(*manager);
    _questChanged = host::EventSubscription<>::WhileAlive(manager->Lifetime(), manager->ActiveVisitorQuestChangedEvent,
                                                         {this, &VisitorCenterPopup::UpdateView});
  }
  // Drawn once here, since the event tells only of later changes.
  UpdateView();
}

// Redraws every part from the present state, so it need not know what changed. The order of the
// cases matters: an active visitor quest is tested before the limit, so even when the limit is
// reached the player is still told that a visitor waits.
void VisitorCenterPopup::UpdateView() {
  // Stopped first because not every case starts it again: with a visitor waiting, the earlier
  // countdown would otherwise run on in the hidden container.
  if (ui::timers::DateTimeTimerView* timer = _timerView.get()) timer->StopTimer();
  const island::IZooEntrancePlazaBuilding* building = _building;
  foundation::LocalizedString name = Localization::Literal("");
  if (building != nullptr) {
    const app::ZooEntrancePlazaBuildingProperties& properties = building->BuildingProperties();
    if (ui::IBuildingImage* image = _buildingImage.get()) {
      image->Initialize(properties, ui::MaterialType::UITransparent, ui::BuildingImageFilterFallback::FullyLocked, 0);
    }
    name = Localization::Key(properties.StringReference());
  }
  if (ui::VRNText* header = _headerText.get()) header->SetLocalizedString(name);

  walkers::VisitorQuestManager* manager = Manager();
  // These defaults serve two cases: no manager, which leaves the countdown empty, and a manager
  // with neither quest nor limit, which adds the next start time below.
  const char* description = "visitor_needs_guidance_soon";
  const char* button = "will_be_ready";
  const char* title = "the_x_is_open";
  std::optional<foundation::DateTime> countdownTo;
  if (manager != nullptr && manager->ActiveVisitorQuest() != nullptr) {
    description = "visitor_needs_guidance";
    button = "show_me";
  } else if (manager != nullptr && manager->HasReachedQuestLimit()) {
    description = "visitor_limit_reached";
    button = "will_be_back";
    title = "the_x_is_closed";
    // The stamp cut to its date plus one day is the next midnight: a last quest at 17:40 on Monday
    // counts down to 00:00 on Tuesday.
    countdownTo = manager->LastQuestTimeStamp().Date().AddDays(1);
  } else if (manager != nullptr) {
    countdownTo = manager->NextQuestTryStartTime();
  }
  if (ui::FrameGradient* frame = _frameGradient.get()) frame->ApplyStyle(ui::FrameGradientType::Generic);
  if (ui::VRNText* text = _descriptionText.get()) text->SetLocalizedString(Localization::Key(description));
  if (ui::VRNText* text = _buttonText.get()) text->SetLocalizedString(Localization::Key(button));
  if (ui::VRNText* text = _titleText.get()) text->SetLocalizedString(Localization::Format(Localization::Key(title), {name}));
  // Without a countdown the whole timer row goes, not just its text.
  if (host::GameObject* container = _timerContainer.get()) container->SetActive(countdownTo.has_value());
  if (ui::timers::DateTimeTimerView* timer = _timerView.get(); timer != nullptr && countdownTo) {
    timer->StartTimer(*countdownTo, true, nullptr);
  }
}

// Asks for the quest at the click and not at the last redraw. Without one, the button only closes
// the popup.
void VisitorCenterPopup::OnTakeActionClicked() {
  if (!IsOpen()) return;
  walkers::VisitorQuestManager* manager = Manager();
  walkers::VisitorQuest* quest = manager != nullptr ? manager->ActiveQuest() : nullptr;
  island::IslandsManager* islands = _islandsManager.get();
  island::Island* current = islands != nullptr ? islands->CurrentIsland() : nullptr;
  if (quest != nullptr && current != nullptr) {
    current->CameraOperator().ScrollTo(quest->QuestWalker().Position(), CameraScrollSeconds);
  }
  OnCloseClicked();
}

void VisitorCenterPopup::OnPopupClosed() {
  Popup::OnPopupClosed();
  if (ui::IBuildingImage* image = _buildingImage.get()) image->Deinitialize();
  _questChanged.Reset();
  _visitorQuestManager = {};
  // A plain pointer with no lifetime check, unlike the managers, so it must not be kept past the
  // showing.
  _building = nullptr;
}

void VisitorCenterPopup::OnDestroy() {
  _questChanged.Reset();
  _clicks.clear();
  Popup::OnDestroy();
}

VisitorCenterPopup& VisitorCenterPopup::Build() {
  PopupFrame frame = BuildPopupFrame("VisitorCenterPopup", {900, 1100});
  auto& popup = frame.root.Add<VisitorCenterPopup>();
  AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._frameGradient = &panel.Add<ui::FrameGradient>();
  popup._headerText = &parts::Label("Header", panel, {800, 100}, {0, 460});
  popup._buildingImage = &BuildingImage::Build(panel, {400, 360});
  host::RectTransform::Ensure(popup._buildingImage->gameObject()).SetAnchoredPosition({0, 200});
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, -30});
  popup._descriptionText = &parts::Label("Description", panel, {800, 120}, {0, -140});
  host::GameObject& timerContainer = parts::Element("Timer", panel, {400, 70}, {0, -250});
  ui::VRNText& timerLabel = parts::Label("TimerLabel", timerContainer, {400, 70});
  // The timer view sits on the label's own object, inside the container that UpdateView shows and
  // hides.
  popup._timerView =
      &timerLabel.gameObject().Add<ui::timers::DateTimeTimerView>(ui::timers::TimerViewSettings{.timerLabel = &timerLabel});
  popup._timerContainer = &timerContainer;
  ui::buttons::VRNButton& action = parts::Button("ActionButton", panel, {420, 110}, {0, -400}, "");
  popup._actionButton = &action;
  // The label is made by the button, so it is looked up among the button's children; UpdateView
  // then writes the text of each state to it.
  popup._buttonText = action.gameObject().GetInChildren<ui::VRNText>(true);
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 500}, "cancel");
  return popup;
}

PopupTemplate VisitorCenterPopup::Template() {
  return PopupTemplate::Of<VisitorCenterPopup>(std::function<VisitorCenterPopup&()>(&VisitorCenterPopup::Build));
}

}  // namespace fernwake::views
