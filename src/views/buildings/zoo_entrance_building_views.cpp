/*
 * Draws the zoo entrance, its extensions and the plaza buildings, with the balloons and overlays
 * over them. Each view's Initialize takes its services from the dependencies, subscribes to the
 * model and then draws the present state, because the events tell only of later changes. The
 * entrance's style is what the views share: extension and plaza views follow it too, and wait for
 * EntranceKnownEvent when their entrance isn't known yet. The festival terrain, gift shop and
 * visitor center build on the plaza view and add their own balloons. RegisterZooEntranceViews
 * assembles the parts and the view for each kind of building record.
 */
#include "views/buildings/zoo_entrance_building_views.h"

#include <algorithm>
#include <utility>

#include "foundation/values/date_time.h"
#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "foundation/text/localization.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

namespace {

using foundation::ZooEntranceStyleType;
using StyleSubscription = host::EventSubscription<ZooEntranceStyleType>;
constexpr island::GamePlayMode Normal = island::GamePlayMode::Normal;

// The main renderer's sprite, when the group has one.
void SetMainSprite(GridObjectRendererGroup* group, std::shared_ptr<host::Sprite> sprite) {
  // A missing group, main renderer or sprite component leaves everything as it is, so callers
  // needn't check for them.
  GridObjectRenderer* main = group != nullptr ? group->MainRenderer() : nullptr;
  if (host::SpriteRendererComponent* renderer = main != nullptr ? main->Renderer() : nullptr) {
    renderer->sprite = std::move(sprite);
  }
}

// An empty set hides the animation; otherwise it shows and plays the style's frames.
void ApplyAnimation(foundation::AnimatedSprite* animated, const ui::SpriteAnimationData& data) {
  if (animated == nullptr) return;
  if (!data.sprites || data.sprites->empty()) {
    animated->gameObject().SetActive(false);
    return;
  }
  // AddAnimatedPart leaves its object inactive and an earlier empty set may have hidden it, so it
  // is switched on before it gets its frames.
  animated->gameObject().SetActive(true);
  animated->ReplaceSprites(data.sprites, data.framesPerSecond, data.mode);
}

void InitializeIcons(GridTileIconManager* icons, const IGridObjectViewDependencies& dependencies) {
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  // The overlay manager is dereferenced below and so must be there; without it the icon manager
  // stays uninitialized. The gameplay mode manager is passed on as it comes.
  if (icons == nullptr || services == nullptr || services->OverlayManager() == nullptr) return;
  icons->Initialize(*services->OverlayManager(), services->GameplayModeManager());
}

// The icon as a button of the view's press; a view gone by the click does nothing.
template <class View>
GridTileIconAction PressOf(View& view, void (View::*press)()) {
  return [self = host::Ref<View>(&view), press] {
    if (View* alive = self.get()) (alive->*press)();
  };
}

// The name plate: a title overlay on a light board, its text dark and plain (a typed '<' is a
// letter, not a tag), touch-transparent so that a tap on the gate still reaches the entrance.
const host::TemplateBase* NamePlateTemplate() {
  // Made on the first call and shared by all entrance views. The static keeps it for the rest of
  // the run, so the raw pointer handed out stays valid.
  static const OverlayTemplatePtr plate = overlay_templates::MakeOverlayTemplate("TitleOverlay", "ZooEntranceNamePlate", nullptr);
  return plate.get();
}

void DressNamePlate(TitleOverlay& plate) {
  // One line: the board fits the title, which sits in its middle.
  host::RectTransform::Ensure(plate.gameObject()).SetSizeDelta({320, 64});
  if (ui::VRNText* title = plate.parts.title.get()) {
    host::RectTransform& rect = host::RectTransform::Ensure(title->gameObject());
    // The title is 310 by 56 on a board of 320 by 64, which leaves 5 units at each side and 4
    // above and below.
    rect.SetSizeDelta({310, 56});
    rect.SetAnchoredPosition({0, 0});
    title->SetFontSize(36);
  }
  if (auto* board = plate.gameObject().Get<host::Image>()) {
    board->SetColor(host::Color{0.95f, 0.88f, 0.68f, 0.92f});
    // Switched off on the board and on each text: a single graphic left on would catch the tap
    // meant for the gate.
    board->raycastTarget = false;
  }
  for (const host::Ref<ui::VRNText>& part : {plate.parts.title, plate.parts.subtitle, plate.parts.boostText}) {
    ui::VRNText* text = part.get();
    if (text == nullptr) continue;
    text->raycastTarget = false;
    text->SetSupportRichText(false);
    text->SetColor(host::Color{0.22f, 0.15f, 0.08f, 1});
  }
}

}  // namespace

// ---- ZooEntranceBuildingView -------------------------------------------------------------------

ZooEntranceBuildingView::ZooEntranceBuildingView(GridTileViewParts tile, ZooEntranceBuildingViewParts parts)
    : GridTileView(std::move(tile)), parts(std::move(parts)) {}

// The raw pointer is handed out only while the building's lifetime holds, so a view that outlasts
// its building gets null. Before Initialize has stored a lifetime the answer is null too.
buildings::ZooEntranceBuilding* ZooEntranceBuildingView::Entrance() const {
  return _entranceLifetime.expired() ? nullptr : _entrance;
}

Overlay* ZooEntranceBuildingView::ButtonsOverlay() const { return _buttonsOverlay.get(); }

TitleOverlay* ZooEntranceBuildingView::NamePlate() const { return _namePlate.get(); }

// Adds the island's clicks to the plain Initialize, so that a click elsewhere can close the button
// row. Without an island input the view works the same, but no outside click closes the row.
void ZooEntranceBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies,
                                         island::IslandInput* islandInput) {
  Initialize(gridObject, dependencies);
  if (islandInput == nullptr) return;
  _clickSubscription = host::EventSubscription<host::PointerData&>::WhileAlive(
      *islandInput, islandInput->PointerClickEvent, [this](host::PointerData& data) { OnIslandClick(data); });
}

void ZooEntranceBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // Null for a grid object of another kind. The tile, plings and icons are still set up, but
  // nothing follows a style, a name or the button row.
  _entrance = dynamic_cast<buildings::ZooEntranceBuilding*>(&gridObject);
  GridTileView::Initialize(gridObject, dependencies);
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  if (services != nullptr) {
    _overlayManager = services->OverlayManager();
    _popupManager = services->PopupManager();
    // The timing is dereferenced, so the plings start only when the services have one.
    if (ui::PlingManager* plings = parts.plingManager.get(); plings != nullptr && services->Timing() != nullptr) {
      plings->Initialize(*services->Timing());
    }
  }
  // Has to come before the profit view, which is handed this icon manager.
  InitializeIcons(parts.iconManager.get(), dependencies);
  if (_entrance == nullptr) return;
  // Must be stored before anything below calls Entrance(), which takes an expired lifetime for a
  // building that is gone; UpdateNamePlate would otherwise see no entrance and show no plate.
  _entranceLifetime = _entrance->island::IGridObject::Lifetime();
  if (ZooEntranceProfitBuildingModuleView* profit = parts.profitModuleView.get()) {
    if (GridTileIconManager* icons = parts.iconManager.get()) {
      profit->Initialize(*_entrance, _overlayManager.get(), *icons, parts.plingManager.get());
    }
  }
  // Tied to the building's lifetime on one side and reset in OnDestroy on the other, because the
  // callbacks hold this view's plain pointer.
  _styleSubscription = StyleSubscription::WhileAlive(_entranceLifetime, _entrance->ZooEntranceStyleChangedEvent,
                                                     [this](ZooEntranceStyleType style) { OnStyleChanged(style); });
  _buttonsSubscription = host::EventSubscription<bool>::WhileAlive(
      _entranceLifetime, _entrance->ZooEntranceButtonsOverlayVisibilityChangedEvent,
      [this](bool active) { OnButtonsOverlayVisibilityChanged(active); });
  // A view made after the style was told (the island shown again) draws it at once.
  if (const std::optional<ZooEntranceStyleType> style = _entrance->Style()) OnStyleChanged(*style);
  UpdateNamePlate();
}

// The view listens to no event for the name, so it compares the name each frame and touches the
// plate only when it differs from the one last shown.
void ZooEntranceBuildingView::OnFrame() {
  const buildings::ZooEntranceBuilding* entrance = Entrance();
  if (entrance != nullptr && entrance->ZooName() != _shownName) UpdateNamePlate();
}

void ZooEntranceBuildingView::UpdateNamePlate() {
  buildings::ZooEntranceBuilding* entrance = Entrance();
  const std::string name = entrance != nullptr ? entrance->ZooName() : std::string();
  // Recorded before the plate is made, whether or not that succeeds, so OnFrame doesn't try again
  // every frame. The next attempt comes with the next change of name.
  _shownName = name;
  // An empty name, or an entrance that is gone, takes the plate away; a later name makes a new
  // one.
  if (name.empty()) {
    if (TitleOverlay* plate = _namePlate.get()) plate->Remove();
    _namePlate = nullptr;
    return;
  }
  // The plate is made once and then kept. Renaming a zoo from "Fern" to "Moss" skips this block
  // and only gives the existing plate its new title below.
  if (!_namePlate && _overlayManager && NamePlateTemplate() != nullptr) {
    host::GameObject& linked = Group() != nullptr ? Group()->gameObject() : gameObject();
    if (auto* plate = _overlayManager->CreateOverlay<TitleOverlay>(linked, *NamePlateTemplate())) {
      DressNamePlate(*plate);
      plate->Show();
      _namePlate = plate;
    }
  }
  // Passed as a literal because the name is typed text, not a localization key.
  if (TitleOverlay* plate = _namePlate.get()) plate->Initialize(foundation::Localization::Literal(name), nullptr, nullptr);
}

void ZooEntranceBuildingView::OnStyleChanged(ZooEntranceStyleType style) {
  // A style without a sprite of its own keeps the picture shown so far, whereas a style without
  // frames hides the animated part.
  if (std::shared_ptr<host::Sprite> sprite =
          ui::ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, ui::ZooEntranceSpriteType::ZooEntrance)) {
    SetMainSprite(Group(), std::move(sprite));
  }
  ApplyAnimation(parts.animatedSprite.get(), ui::ZooEntranceSpriteAssetCollection::GetAnimatedSprites(style));
  ApplyAnimation(parts.fountainAnimatedSprite.get(),
                 ui::ZooEntranceSpriteAssetCollection::GetFountainAnimatedSprites(style));
}

void ZooEntranceBuildingView::OnButtonsOverlayVisibilityChanged(bool active) {
  Overlay* overlay = _buttonsOverlay.get();
  // Acts only when the wish and the present state differ: a row that stands is removed, a missing
  // one is made. Being told "visible" twice therefore makes no second row.
  if (overlay != nullptr && !active) {
    overlay->Remove();
    _buttonsOverlay = nullptr;
  } else if (overlay == nullptr && active && _overlayManager && _popupManager != nullptr && Entrance() != nullptr) {
    // Linked to the picture, which the link measures.
    host::GameObject& linked = Group() != nullptr ? Group()->gameObject() : gameObject();
    if (auto* buttons = _overlayManager->CreateOverlay<ZooEntranceButtonsOverlay>(linked, OverlayType::EntranceButtons)) {
      // The condition above has found Entrance() alive, so the raw pointer can be dereferenced
      // here.
      buttons->Initialize(*_popupManager, *_entrance);
      buttons->Show();
      _buttonsOverlay = buttons;
    }
  }
  // Raised in every case, even when nothing changed or no row could be made: listeners hear what
  // was asked for, not what stands.
  ZooEntranceButtonsOverlayVisibilityChangedEvent.Raise(active);
}

void ZooEntranceBuildingView::OnIslandClick(host::PointerData& data) {
  buildings::ZooEntranceBuilding* entrance = Entrance();
  if (entrance == nullptr) return;
  // The island reports a click after its handlers ran: a click on the gate itself has just
  // toggled the row and must not close it again.
  if (IsometricGridView* grid = GridView()) {
    // Looks up what lies under the click. Empty ground gives a null object, which passes both
    // checks below and closes the row. Without a grid view nothing can be looked up, and any click
    // closes it.
    GridObjectView* under = grid->FindGridObjectViewFromWorldSpace(data.pointerCurrentRaycast.worldPosition);
    island::IGridObject* object = under != nullptr ? under->GridObject() : nullptr;
    if (object == entrance) return;
    // An extension counts as part of the gate only when it belongs to this very entrance; a click
    // on another entrance's extension closes the row.
    if (auto* extension = dynamic_cast<buildings::ZooEntranceExtensionBuilding*>(object);
        extension != nullptr && extension->ZooEntranceBuilding() == entrance) {
      return;
    }
  }
  // Goes through the building rather than removing the overlay here, so the building's own record
  // of the row stays in step with what is shown.
  entrance->UpdateZooEntranceButtonOverlay(false);
}

void ZooEntranceBuildingView::OnDestroy() {
  // The callbacks are cut off first, so no late event can make a new overlay while the view is
  // being taken down.
  _styleSubscription.Reset();
  _buttonsSubscription.Reset();
  _clickSubscription.Reset();
  // The overlays are made by the overlay manager, so the view removes its own two explicitly.
  if (Overlay* overlay = _buttonsOverlay.get()) overlay->Remove();
  _buttonsOverlay = nullptr;
  if (Overlay* plate = _namePlate.get()) plate->Remove();
  _namePlate = nullptr;
  // With the pointer null, Entrance() answers null from here on even if the building itself lives
  // on.
  _entrance = nullptr;
  GridTileView::OnDestroy();
}

// ---- ZooEntranceExtensionBuildingView ----------------------------------------------------------

void ZooEntranceExtensionBuildingView::Initialize(island::IGridObject& gridObject,
                                                  const IGridObjectViewDependencies& dependencies) {
  _extension = dynamic_cast<buildings::ZooEntranceExtensionBuilding*>(&gridObject);
  GridTileView::Initialize(gridObject, dependencies);
  if (_extension == nullptr) return;
  // The extension may be shown before its entrance is known. Either way FollowEntrance does the
  // rest, at once or when the event comes.
  if (_extension->ZooEntranceBuilding() != nullptr) {
    FollowEntrance();
  } else {
    _knownSubscription = host::EventSubscription<>::WhileAlive(_extension->Lifetime(), _extension->EntranceKnownEvent,
                                                               [this] { FollowEntrance(); });
  }
}

void ZooEntranceExtensionBuildingView::FollowEntrance() {
  // Both the extension and its entrance are checked again, because this may run from an event long
  // after Initialize.
  auto* entrance = _extension != nullptr ? dynamic_cast<buildings::ZooEntranceBuilding*>(_extension->ZooEntranceBuilding())
                                         : nullptr;
  if (entrance == nullptr) return;
  // Bound to the entrance's lifetime, not the extension's, since the event belongs to the
  // entrance. Assigning replaces an earlier subscription, so following again doesn't draw each
  // change twice.
  _styleSubscription = StyleSubscription::WhileAlive(entrance->island::IGridObject::Lifetime(), entrance->ZooEntranceStyleChangedEvent,
                                                     [this](ZooEntranceStyleType style) { OnStyleChanged(style); });
  // The style may have been set before this view began to listen, so the present one is drawn at
  // once; without one the picture waits for the event.
  if (const std::optional<ZooEntranceStyleType> style = entrance->Style()) OnStyleChanged(*style);
}

// Uses the same style as the gate but asks for the Expansion sprite. A style without one leaves
// the current picture.
void ZooEntranceExtensionBuildingView::OnStyleChanged(ZooEntranceStyleType style) {
  if (std::shared_ptr<host::Sprite> sprite =
          ui::ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, ui::ZooEntranceSpriteType::Expansion)) {
    SetMainSprite(Group(), std::move(sprite));
  }
}

void ZooEntranceExtensionBuildingView::OnDestroy() {
  _knownSubscription.Reset();
  _styleSubscription.Reset();
  _extension = nullptr;
  GridTileView::OnDestroy();
}

// ---- ZooEntrancePlazaBuildingView --------------------------------------------------------------

ZooEntrancePlazaBuildingView::ZooEntrancePlazaBuildingView(GridTileViewParts tile,
                                                           host::Ref<GridTileIconManager> iconManager,
                                                           ui::ZooEntranceSpriteType spriteType)
    : GridTileView(tile), _iconManager(iconManager), _spriteType(spriteType) {}

// Works like the entrance view's accessor: null once the building is gone, so the derived views
// can ask at any time.
buildings::ZooEntrancePlazaBuilding* ZooEntrancePlazaBuildingView::Plaza() const {
  return _plazaLifetime.expired() ? nullptr : _plaza;
}

void ZooEntrancePlazaBuildingView::Initialize(island::IGridObject& gridObject,
                                              const IGridObjectViewDependencies& dependencies) {
  GridTileView::Initialize(gridObject, dependencies);
  // The icon manager must be ready before the level balloon below is asked for, and before the
  // derived views put up theirs after this method returns.
  InitializeIcons(_iconManager.get(), dependencies);
  _plaza = dynamic_cast<buildings::ZooEntrancePlazaBuilding*>(&gridObject);
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  _gameState = services != nullptr ? services->GameState() : nullptr;
  if (_plaza == nullptr) return;
  _plazaLifetime = _plaza->island::IGridObject::Lifetime();
  // Only a plaza still locked by level needs to hear of level-ups; for the others neither balloon
  // nor listener is set up.
  if (_plaza->IsLevelLocked() && _gameState != nullptr) {
    // Subscribed before the balloon is updated, because the update drops the listener when no
    // balloon is wanted. The other way round, the listener would be left running for nothing.
    _levelSubscription = host::EventSubscription<int32_t, int32_t>(
        _gameState->LevelUpEvent, [this](int32_t from, int32_t to) { OnLevelChanged(from, to); });
    UpdateLevelLockedBalloon();
  }
  // As with the extensions, the entrance may become known only later. The level lock above doesn't
  // depend on it and is handled first.
  if (_plaza->ZooEntranceBuilding() != nullptr) {
    FollowEntrance();
  } else {
    _knownSubscription = host::EventSubscription<>::WhileAlive(_plazaLifetime, _plaza->EntranceKnownEvent,
                                                               [this] { FollowEntrance(); });
  }
}

// Goes through Plaza(), so a call that comes after the building is gone does nothing.
void ZooEntrancePlazaBuildingView::FollowEntrance() {
  buildings::ZooEntrancePlazaBuilding* plaza = Plaza();
  buildings::ZooEntranceBuilding* entrance = plaza != nullptr ? plaza->ZooEntranceBuilding() : nullptr;
  if (entrance == nullptr) return;
  _styleSubscription = StyleSubscription::WhileAlive(entrance->island::IGridObject::Lifetime(), entrance->ZooEntranceStyleChangedEvent,
                                                     [this](ZooEntranceStyleType style) { OnStyleChanged(style); });
  if (const std::optional<ZooEntranceStyleType> style = entrance->Style()) OnStyleChanged(*style);
}

void ZooEntrancePlazaBuildingView::OnStyleChanged(ZooEntranceStyleType style) {
  buildings::ZooEntrancePlazaBuilding* plaza = Plaza();
  // Views made with the sprite type None draw a building of their own, so a change of style must
  // not replace their picture.
  if (plaza == nullptr || plaza->ZooEntranceBuilding() == nullptr || _spriteType == ui::ZooEntranceSpriteType::None) return;
  if (std::shared_ptr<host::Sprite> sprite = ui::ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, _spriteType)) {
    SetMainSprite(Group(), std::move(sprite));
  }
}

// The two levels aren't compared here; the plaza is simply asked again whether it is still locked.
void ZooEntrancePlazaBuildingView::OnLevelChanged(int32_t, int32_t) { UpdateLevelLockedBalloon(); }

// The icon may be clicked when the view is already gone, so the action holds a reference it can
// test instead of a plain pointer.
GridTileIconAction ZooEntrancePlazaBuildingView::PressAction() {
  return [self = host::Ref<ZooEntrancePlazaBuildingView>(this)] {
    if (ZooEntrancePlazaBuildingView* view = self.get()) view->OnPressed();
  };
}

void ZooEntrancePlazaBuildingView::UpdateLevelLockedBalloon() {
  buildings::ZooEntrancePlazaBuilding* plaza = Plaza();
  GridTileIconManager* icons = _iconManager.get();
  // The balloon needs a plaza that is both locked by level and clickable; when either ends, the
  // balloon goes.
  const bool wanted = plaza != nullptr && plaza->IsLevelLocked() && plaza->IsClickable();
  if (wanted) {
    // A balloon that already stands is left alone. With an unlock level of 12, reaching 10 and 11
    // changes nothing; once the plaza no longer reports itself locked, the lower part removes the
    // balloon.
    if (_hasLevelBalloon || icons == nullptr) return;
    if (auto* balloon = icons->SetIcon<UnlockAtLevelOverlay>(GridTileIconType::UnlockAtLevelBalloon, Normal)) {
      balloon->Initialize(plaza->UnlockLevel(), PressAction());
      // Set only when a balloon was really made, so that a failed attempt is repeated at the next
      // level-up.
      _hasLevelBalloon = true;
    }
    return;
  }
  // The flag keeps the view from removing an icon it didn't put up. Once no balloon is wanted the
  // level listener has done its work and ends as well.
  if (_hasLevelBalloon && icons != nullptr) icons->RemoveIcon(GridTileIconType::UnlockAtLevelBalloon);
  _hasLevelBalloon = false;
  _levelSubscription.Reset();
}

void ZooEntrancePlazaBuildingView::OnDestroy() {
  _knownSubscription.Reset();
  _styleSubscription.Reset();
  GridTileView::OnDestroy();
  _levelSubscription.Reset();
  _plaza = nullptr;
}

// ---- FestivalTerrainBuildingView ---------------------------------------------------------------

bool FestivalTerrainBuildingView::IsExcludedEventType(foundation::EventType type) {
  using foundation::EventType;
  // These kinds never count for the terrain, neither as running nor as coming events: both
  // searches in WantedState ask here.
  return type == EventType::ContentPack || type == EventType::CurrencyIAPSale || type == EventType::SingleIAPSale;
}

// The sprite type None keeps the entrance's style from touching the picture; UpdateVisuals sets it
// from the settings instead.
FestivalTerrainBuildingView::FestivalTerrainBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager,
                                                         std::vector<FestivalTerrainVisualisationSettings> settings)
    : ZooEntrancePlazaBuildingView(tile, iconManager, ui::ZooEntranceSpriteType::None), _settings(std::move(settings)) {}

void FestivalTerrainBuildingView::Initialize(island::IGridObject& gridObject,
                                             const IGridObjectViewDependencies& dependencies) {
  // Runs first because it stores the plaza and readies the icons that UpdateVisuals reads at the
  // end.
  ZooEntrancePlazaBuildingView::Initialize(gridObject, dependencies);
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  // Without a roster of this type nothing is listened to and the terrain stays in its Default
  // state.
  _roster = services != nullptr ? dynamic_cast<ui::EventRoster*>(services->EventRoster()) : nullptr;
  if (_roster != nullptr) {
    using Sub = host::EventSubscription<economy::IEventOrganizer&>;
    // One handler serves all three events. It ignores which organizer changed and works the state
    // out anew, so the order in which events arrive doesn't matter.
    const auto update = [this](economy::IEventOrganizer&) { UpdateVisuals(); };
    _addedSubscription = Sub::WhileAlive(_roster->Lifetime(), _roster->EventOrganizerAddedEvent(), update);
    _changedSubscription = Sub::WhileAlive(_roster->Lifetime(), _roster->EventOrganizerStateChangedEvent(), update);
    _removedSubscription = Sub::WhileAlive(_roster->Lifetime(), _roster->EventOrganizerRemovedEvent(), update);
  }
  UpdateVisuals();
}

// Decides by precedence: a locked terrain or a missing roster gives Default, a running event wins
// over a coming one, and a coming one counts only within the calendar's limit of days.
FestivalTerrainState FestivalTerrainBuildingView::WantedState() const {
  auto* terrain = dynamic_cast<buildings::FestivalTerrainBuilding*>(Plaza());
  if (terrain == nullptr || !terrain->IsUnlocked() || _roster == nullptr) return FestivalTerrainState::Default;
  using economy::EventOrganizerState;
  const bool active = !_roster
                           ->FindEventOrganizers([](const ui::EventOrganizer& organizer) {
                             return organizer.State() == EventOrganizerState::Active &&
                                    !IsExcludedEventType(organizer.EventType());
                           })
                           .empty();
  if (active) return FestivalTerrainState::ActiveEvents;
  // The limit itself is included. With a limit of 7 days, an event starting in exactly 7 days
  // counts, one starting in 7 days and an hour does not yet.
  const foundation::TimeSpan limit = foundation::TimeSpan::FromDays(terrain->EventCalendarDaysLimit());
  const bool scheduled = !_roster
                              ->FindEventOrganizers([limit](const ui::EventOrganizer& organizer) {
                                if (organizer.State() != EventOrganizerState::Pending &&
                                    organizer.State() != EventOrganizerState::PreStart)
                                  return false;
                                if (IsExcludedEventType(organizer.EventType())) return false;
                                // An organizer that isn't time-based, or whose start process is
                                // missing or not running, has no known start and so can't count as
                                // scheduled.
                                const auto* timed = dynamic_cast<const ui::ITimeBasedEventOrganizer*>(&organizer);
                                const foundation::IRoutineAction* start = timed != nullptr ? timed->EventStartProcess() : nullptr;
                                return start != nullptr && start->IsRunning() && start->TimeLeft() <= limit;
                              })
                              .empty();
  return scheduled ? FestivalTerrainState::ScheduledEvents : FestivalTerrainState::Default;
}

void FestivalTerrainBuildingView::UpdateVisuals() {
  _state = WantedState();
  // The ones not matching first, so that a shared object ends as the matching ones want it.
  std::vector<const FestivalTerrainVisualisationSettings*> ordered;
  // Take an object listed for both ActiveEvents and ScheduledEvents. When the terrain turns
  // active, the scheduled entry switches it off first and the active entry then switches it on, so
  // it ends visible whatever the order of the settings.
  for (const auto& settings : _settings)
    if (settings.state != _state) ordered.push_back(&settings);
  for (const auto& settings : _settings)
    if (settings.state == _state) ordered.push_back(&settings);
  for (const FestivalTerrainVisualisationSettings* settings : ordered) {
    const bool current = settings->state == _state;
    for (const auto& object : settings->objectsToActivate)
      if (host::GameObject* o = object.get()) o->SetActive(current);
    // A state whose settings bring no sprite keeps the picture of the state before.
    if (current && settings->buildingSprite) SetMainSprite(Group(), settings->buildingSprite);
  }
  GridTileIconManager* icons = IconManager();
  // The objects and the picture are up to date by now; only the balloons need the icon manager.
  if (icons == nullptr) return;
  const auto set = [&](GridTileIconType type) {
    // This runs at every roster event, so a balloon that already shows is kept rather than made
    // anew.
    if (icons->IsShowingIcon(type)) return;
    if (auto* balloon = icons->SetIcon<ButtonGridTileIcon>(type, island::GamePlayMode::Normal)) balloon->SetOnClicked(PressAction());
  };
  switch (_state) {
    case FestivalTerrainState::ScheduledEvents:
      // The other state's balloon goes before this one is set, so the two never show together.
      icons->RemoveIcon(GridTileIconType::EventsActive);
      set(GridTileIconType::EventsScheduled);
      break;
    case FestivalTerrainState::ActiveEvents:
      icons->RemoveIcon(GridTileIconType::EventsScheduled);
      set(GridTileIconType::EventsActive);
      break;
    case FestivalTerrainState::Default:
      icons->RemoveIcon(GridTileIconType::EventsScheduled);
      icons->RemoveIcon(GridTileIconType::EventsActive);
      break;
  }
}

void FestivalTerrainBuildingView::OnLevelChanged(int32_t oldLevel, int32_t newLevel) {
  ZooEntrancePlazaBuildingView::OnLevelChanged(oldLevel, newLevel);
  // A level-up may have unlocked the terrain, which lets it leave the Default state even though no
  // event in the roster changed.
  UpdateVisuals();
}

void FestivalTerrainBuildingView::OnDestroy() {
  // The roster callbacks end before the base takes the view down, since they would run
  // UpdateVisuals on it.
  _addedSubscription.Reset();
  _changedSubscription.Reset();
  _removedSubscription.Reset();
  _roster = nullptr;
  ZooEntrancePlazaBuildingView::OnDestroy();
}

// ---- GiftShopBuildingView ----------------------------------------------------------------------

GiftShopBuildingView::GiftShopBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager)
    : ZooEntrancePlazaBuildingView(tile, iconManager, ui::ZooEntranceSpriteType::None) {}

// Null both when the services had no gift shop and when its manager has since gone; UpdateBalloon
// treats the two alike.
buildings::IGiftShopManager* GiftShopBuildingView::Manager() const {
  return _managerLifetime.expired() ? nullptr : _giftShopManager;
}

void GiftShopBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // Must come first: the icon manager and the game state read below are set up by the plaza view.
  ZooEntrancePlazaBuildingView::Initialize(gridObject, dependencies);
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  _giftShopManager = services != nullptr ? services->GiftShopManager() : nullptr;
  if (_giftShopManager != nullptr) {
    _managerLifetime = _giftShopManager->Lifetime();
    _stateSubscription = host::EventSubscription<>::WhileAlive(_managerLifetime, _giftShopManager->StateChangedEvent,
                                                               [this] { UpdateBalloon(); });
  }
  // Whether a round can be afforded depends on the balance, which may change without the shop's
  // own state changing, so each change of balance looks at the balloon again.
  if (economy::GameState* state = State()) {
    _balanceSubscription =
        host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>(
            state->BalanceChangedEvent,
            [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) { UpdateBalloon(); });
  }
  UpdateBalloon();
}

// Chooses among three balloons in order of precedence: something to play or pick up, then a video
// offer, then too few tickets. Each branch removes the two it doesn't want before setting its own,
// so at most one of them shows.
void GiftShopBuildingView::UpdateBalloon() {
  GridTileIconManager* icons = IconManager();
  if (icons == nullptr) return;
  using T = GridTileIconType;
  const auto set = [&](T type) {
    // Changes of balance come often; a balloon that already shows keeps its place and its click
    // action.
    if (icons->IsShowingIcon(type)) return;
    if (auto* balloon = icons->SetIcon<ButtonGridTileIcon>(type, island::GamePlayMode::Normal)) balloon->SetOnClicked(PressAction());
  };
  buildings::IGiftShopManager* manager = Manager();
  // A shop that is gone or switched off shows none of its balloons, whichever was up before.
  if (manager == nullptr || !manager->IsEnabled()) {
    for (T type : {T::GiftShopCanPurchaseGift, T::GiftShopNotEnoughTickets, T::VideoOfferAvailable}) icons->RemoveIcon(type);
    return;
  }
  using buildings::GiftShopState;
  const GiftShopState state = manager->State();
  // A round already begun counts like one that can be paid for. In the ChooseGift state the
  // balloon shows even with no tickets left, because the player still has a gift to pick.
  if ((manager->CanStartRound() && manager->CanAffordRound()) || state == GiftShopState::ChooseGift ||
      state == GiftShopState::GiftChosen) {
    icons->RemoveIcon(T::GiftShopNotEnoughTickets);
    icons->RemoveIcon(T::VideoOfferAvailable);
    set(T::GiftShopCanPurchaseGift);
  } else if (manager->CanStartRound() && manager->CanWatchAd()) {
    // Reached only when the round can't be paid for, so a player who has the tickets is shown the
    // first balloon and not the video offer.
    icons->RemoveIcon(T::GiftShopNotEnoughTickets);
    icons->RemoveIcon(T::GiftShopCanPurchaseGift);
    set(T::VideoOfferAvailable);
  } else {
    icons->RemoveIcon(T::GiftShopCanPurchaseGift);
    icons->RemoveIcon(T::VideoOfferAvailable);
    if (state == GiftShopState::PreStart) set(T::GiftShopNotEnoughTickets);
  }
}

void GiftShopBuildingView::OnDestroy() {
  // The base takes the plaza side down; the shop's own two listeners end right after, as both hold
  // this view's pointer.
  ZooEntrancePlazaBuildingView::OnDestroy();
  _stateSubscription.Reset();
  _balanceSubscription.Reset();
  _giftShopManager = nullptr;
}

// ---- VisitorCenterBuildingView -----------------------------------------------------------------

VisitorCenterBuildingView::VisitorCenterBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager)
    : ZooEntrancePlazaBuildingView(tile, iconManager, ui::ZooEntranceSpriteType::None) {}

void VisitorCenterBuildingView::Initialize(island::IGridObject& gridObject,
                                           const IGridObjectViewDependencies& dependencies) {
  ZooEntrancePlazaBuildingView::Initialize(gridObject, dependencies);
  const auto* services = dynamic_cast<const GridObjectViewDependencies*>(&dependencies);
  _quests = services != nullptr ? services->VisitorQuestManager() : nullptr;
  // Without a quest manager the building still works as a plaza view, only without the quest
  // balloon.
  if (_quests == nullptr) return;
  _questsLifetime = _quests->Lifetime();
  _questSubscription = host::EventSubscription<>::WhileAlive(_questsLifetime, _quests->ActiveVisitorQuestChangedEvent,
                                                             [this] { OnActiveQuestChanged(); });
  // The event tells only of later changes, so the quest already there at this point is drawn here.
  OnActiveQuestChanged();
}

void VisitorCenterBuildingView::OnActiveQuestChanged() {
  GridTileIconManager* icons = IconManager();
  // The manager is kept as a raw pointer, so its lifetime is tested before each use.
  if (icons == nullptr || _quests == nullptr || _questsLifetime.expired()) return;
  // Once the limit is reached no further quest is announced. The flag limits the removal to a
  // balloon this view put up.
  if (_quests->HasReachedQuestLimit()) {
    if (_hasQuestBalloon) icons->RemoveIcon(GridTileIconType::VisitorQuestPending);
    _hasQuestBalloon = false;
    return;
  }
  // Set at every quest change without asking whether it already shows, unlike the gift shop's
  // balloons, so that it is initialized again from the quest manager each time.
  if (auto* balloon =
          icons->SetIcon<VisitorQuestPendingGridTileIcon>(GridTileIconType::VisitorQuestPending, island::GamePlayMode::Normal)) {
    balloon->Initialize(*_quests, PressAction());
    _hasQuestBalloon = true;
  }
}

void VisitorCenterBuildingView::OnDestroy() {
  ZooEntrancePlazaBuildingView::OnDestroy();
  // Ends the quest listener, whose callback would otherwise reach a view that is gone.
  _questSubscription.Reset();
  _quests = nullptr;
}

// ---- the kinds in the factory ----

namespace {

// The icons stand over the picture: their link measures the collider of the renderers.
GridTileIconManager& AddIconManager(GridTileViewParts& tile, host::GameObject& root) {
  GridObjectRendererGroup* group = tile.rendererGroup.get();
  // Without a group or a collider on it the icons hang on the root object instead, so the caller
  // gets a manager in either case.
  return group != nullptr && group->gameObject().Get<host::PolygonCollider2D>() != nullptr
             ? group->gameObject().Add<GridTileIconManager>()
             : root.Add<GridTileIconManager>();
}

// One animated part over the main sprite, hidden until a style gives it frames.
foundation::AnimatedSprite* AddAnimatedPart(GridObjectRendererGroup* group, const char* name, host::Vector3 at,
                                            int orderOffset) {
  // A tile without a renderer group gets no animated part; ApplyAnimation accepts the null.
  if (group == nullptr) return nullptr;
  host::GameObject& object = host::GameObject::Create(name, &group->gameObject());
  object.transform().SetLocalPosition(at);
  // The new object takes over the layer of its group, and below the main renderer's material, so
  // that it is drawn in the same way as the picture it belongs to.
  object.SetLayer(group->gameObject().layer());
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  if (GridObjectRenderer* main = group->MainRenderer(); main != nullptr && main->Renderer() != nullptr) {
    renderer.SetSharedMaterial(main->Renderer()->sharedMaterial());
  }
  // Made with empty settings: the frames, speed and mode arrive with the style through
  // ApplyAnimation.
  auto& animated = object.Add<foundation::AnimatedSprite>(foundation::AnimatedSpriteSettings{},
                                                          host::Ref<host::SpriteRendererComponent>(&renderer));
  // Joins the group as a child renderer, so the group orders it along with the main sprite. The
  // offset sets its place above: the flag is given 1, the fountain 2.
  group->AddChildRenderer(object.Add<GridObjectRenderer>(
      GridObjectRendererParts{&renderer, &animated, {}, orderOffset, false}));
  object.SetActive(false);
  return &animated;
}

}  // namespace

// Ties each kind of building record to a function that assembles its view. The parts are added to
// the root before the view, because the view's constructor takes them.
void RegisterZooEntranceViews(GridObjectViewFactory& factory) {
  factory.RegisterViewClass<app::ZooEntranceBuildingProperties>([](host::GameObject& root, GridTileViewParts tile)
                                                                    -> GridTileView& {
    ZooEntranceBuildingViewParts parts;
    parts.iconManager = &AddIconManager(tile, root);
    auto& plings = root.Add<ui::SpriteRendererPlingManager>();
    // The plings need a renderer from the group; without a group the field keeps its default.
    if (GridObjectRendererGroup* group = tile.rendererGroup.get()) plings._renderer = group->SpriteRenderer();
    parts.plingManager = &plings;
    auto& profit = root.Add<ZooEntranceProfitBuildingModuleView>();
    // The profit view gets its animation source here and the rest later, when the entrance view
    // initializes it with the building and the icon manager.
    profit.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    parts.profitModuleView = &profit;
    // The flag stands on the middle of the gate's roof, the fountain before its front corner (scene
    // units from the footprint's bottom corner).
    parts.animatedSprite = AddAnimatedPart(tile.rendererGroup.get(), "Flag", {50, 265, 0}, 1);
    // Added after the flag and with the higher offset, so the fountain draws in front of it where
    // they overlap.
    parts.fountainAnimatedSprite = AddAnimatedPart(tile.rendererGroup.get(), "Fountain", {0, 10, 0}, 2);
    return root.Add<ZooEntranceBuildingView>(tile, parts);
  });
  factory.RegisterViewClass<app::ZooEntranceExtensionBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        return root.Add<ZooEntranceExtensionBuildingView>(tile);
      });
  // The plain plaza draws the style's trees; the kinds below draw their own building.
  factory.RegisterViewClass<app::ZooEntrancePlazaBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        // The icon manager is made first and handed to the view, which uses it for the level
        // balloon and initializes it itself; the three kinds below do the same.
        GridTileIconManager& icons = AddIconManager(tile, root);
        return root.Add<ZooEntrancePlazaBuildingView>(tile, &icons, ui::ZooEntranceSpriteType::Tree);
      });
  factory.RegisterViewClass<app::FestivalTerrainBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        GridTileIconManager& icons = AddIconManager(tile, root);
        return root.Add<FestivalTerrainBuildingView>(tile, &icons);
      });
  factory.RegisterViewClass<app::GiftShopBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        GridTileIconManager& icons = AddIconManager(tile, root);
        return root.Add<GiftShopBuildingView>(tile, &icons);
      });
  factory.RegisterViewClass<app::VisitorCenterBuildingProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        GridTileIconManager& icons = AddIconManager(tile, root);
        return root.Add<VisitorCenterBuildingView>(tile, &icons);
      });
}

}  // namespace fernwake::views
