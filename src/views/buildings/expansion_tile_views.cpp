/*
 * Drives the views of expansion chests, expansion signs and scenery, and registers them with the
 * view factory. The chest and sign views hold raw model pointers paired with lifetime tokens, and
 * read them through accessors that answer null once the token has expired. Block events refresh
 * the idle picture, progress bar and icons from the block's current state. On removal, the chest
 * and scenery views first let go of their model, then may play a closing effect, and call the base
 * removal last. That base call must be the final step, since it ends the view's life on the grid.
 */
#include "views/buildings/expansion_tile_views.h"

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/math/random.h"
#include "ui/audio/audio_manager.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/particles/spawned_particles.h"
#include "host/input/colliders2d.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

namespace {

void PlayOnce(ui::Clip clip) { ui::AudioManager::PlayClip(clip, false, 1.0f, 0.0f); }

void SetActive(const host::Ref<foundation::AnimatedSprite>& sprite, bool active) {
  if (foundation::AnimatedSprite* s = sprite.get()) s->gameObject().SetActive(active);
}

// False for a missing or inactive sprite as well as a finished one. The routines below wait on
// this, so an absent stage is passed over and a hidden one cannot hold them up forever.
bool Plays(const host::Ref<foundation::AnimatedSprite>& sprite) {
  const foundation::AnimatedSprite* s = sprite.get();
  return s != nullptr && s->gameObject().activeInHierarchy() && s->IsPlaying();
}

bool Plays(const host::Ref<ui::tweening::Tweener>& tweener) {
  const ui::tweening::Tweener* t = tweener.get();
  return t != nullptr && t->gameObject().activeInHierarchy() && t->IsPlaying();
}

}  // namespace

// ---- ExpansionChestView ------------------------------------------------------------------------

ExpansionChestView::ExpansionChestView(GridTileViewParts tile, ExpansionChestViewParts parts)
    : GridTileView(std::move(tile)), parts(std::move(parts)) {}

// The token is tested before the pointer is handed out, so a chest that has been released is not
// dereferenced.
buildings::ExpansionChest* ExpansionChestView::Chest() const { return _chestLifetime.expired() ? nullptr : _chest; }

bool ExpansionChestView::IsBlockUnlocked() const {
  buildings::ExpansionChest* chest = Chest();
  island::ExpansionBlock* block = chest != nullptr ? chest->ExpansionBlock() : nullptr;
  return block != nullptr && block->State() == island::ExpansionBlockUnlockState::Unlocked;
}

void ExpansionChestView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  _chest = host::FastCast<buildings::ExpansionChest>(&gridObject);
  if (_chest != nullptr) {
    _chestLifetime = _chest->island::IGridObject::Lifetime();
    if (island::BaseIsland* island = _chest->Island())
      _onWater = island->Grid().GetSurfaceType(_chest->Area().Index) == foundation::SurfaceType::Water;
  }
  GridTileView::Initialize(gridObject, dependencies);
  if (ui::PlingManager* plings = parts.plingManager.get(); plings != nullptr && ViewTiming() != nullptr) {
    plings->Initialize(*ViewTiming());
  }
  if (_chest == nullptr) return;
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Initialize(_chest);
  // A chest that was shown before goes straight to its idle picture, chosen by the block's state.
  // A new one starts with the idle objects hidden, because the entrance has its own sprite.
  if (_chest->HasBeenShown()) {
    SetIdleState(true, IsBlockUnlocked());
  } else {
    _chest->Shown();
    SetIdleState(false, false);
    if (isActiveAndEnabled()) {
      // The handle is kept so that a removal during the entrance can stop the routine.
      _enterRoutine = EnterRoutine();
      StartRoutine(*_enterRoutine);
    }
  }
  island::ExpansionBlock* block = _chest->ExpansionBlock();
  if (block != nullptr && block->State() != island::ExpansionBlockUnlockState::Unlocked) {
    FollowBlock();
  } else {
    // Waits for the chest to learn of a block that is still to be unlocked. Evaluations that bring
    // no block, or one already unlocked, leave the subscription in place.
    _evaluatedSubscription = host::EventSubscription<>::WhileAlive(_chestLifetime, _chest->EvaluatedIslandEvent, [this] {
      buildings::ExpansionChest* chest = Chest();
      island::ExpansionBlock* known = chest != nullptr ? chest->ExpansionBlock() : nullptr;
      if (known == nullptr || known->State() == island::ExpansionBlockUnlockState::Unlocked) return;
      FollowBlock();
      // Comes last in the handler: ending the subscription may release this closure, so nothing
      // captured is used afterwards.
      _evaluatedSubscription.Reset();
    });
  }
  _collectedSubscription = host::EventSubscription<const app::Currency&, foundation::decimal>::WhileAlive(
      _chestLifetime, _chest->CollectedEvent, [this](const app::Currency& reward, foundation::decimal multiplier) {
        if (ui::PlingManager* plings = parts.plingManager.get())
          plings->ShowCurrencyPlings(PlingParent(), reward, multiplier, multiplier);
      });
}

void ExpansionChestView::FollowBlock() {
  buildings::ExpansionChest* chest = Chest();
  island::ExpansionBlock* block = chest != nullptr ? chest->ExpansionBlock() : nullptr;
  if (block == nullptr) return;
  // Tied to the block's lifetime, not the chest's. If the unlock arrives during the entrance the
  // idle objects stay hidden, and EnterRoutine picks the unlocked picture when it ends.
  _unlockedSubscription = host::EventSubscription<island::ExpansionBlock&>::WhileAlive(
      block->Lifetime(), block->UnlockedEvent, [this](island::ExpansionBlock&) { SetIdleState(!IsEntering(), true); });
}

void ExpansionChestView::SetIdleState(bool active, bool unlocked) {
  // At most one entry is true, and the order must match the idle names in
  // RegisterExpansionTileViews. An active, locked chest on water gives {false, true, false,
  // false}, the second object; with active false the four are hidden.
  const bool wanted[4] = {active && !unlocked && !_onWater, active && !unlocked && _onWater,
                          active && unlocked && !_onWater, active && unlocked && _onWater};
  for (size_t i = 0; i < parts.idleObjects.size(); ++i)
    if (host::GameObject* idle = parts.idleObjects[i].get()) idle->SetActive(wanted[i]);
}

// Looks at activeSelf, so the answer holds even while a parent object is hidden. It is empty
// during the entrance and the opening.
std::optional<size_t> ExpansionChestView::ShownIdleObject() const {
  for (size_t i = 0; i < parts.idleObjects.size(); ++i)
    if (const host::GameObject* idle = parts.idleObjects[i].get(); idle != nullptr && idle->activeSelf()) return i;
  return std::nullopt;
}

host::Routine ExpansionChestView::EnterRoutine() {
  SetActive(parts.enterAnimatedSprite, true);
  // Gives the newly activated sprite a frame before its state is first tested.
  co_yield host::NextFrame{};
  PlayOnce(ui::Clip::ChestAppear);
  while (Plays(parts.enterTweener)) co_yield host::NextFrame{};
  PlayOnce(ui::Clip::ChestHitFloor);
  while (Plays(parts.enterAnimatedSprite)) co_yield host::NextFrame{};
  SetActive(parts.enterAnimatedSprite, false);
  // Cleared before the idle picture is set, so a later removal does not try to stop a finished
  // routine. The block is asked again here, because it may have been unlocked while the entrance
  // played.
  _enterRoutine.reset();
  SetIdleState(true, IsBlockUnlocked());
}

void ExpansionChestView::Unsubscribe() {
  _evaluatedSubscription.Reset();
  _unlockedSubscription.Reset();
  _collectedSubscription.Reset();
}

void ExpansionChestView::OnGridObjectViewRemoved() {
  // The chest is released once it left the grid: the view lets go of it now and opens on its own.
  Unsubscribe();
  // The source was initialised with the chest, so it is released before the pointers are cleared.
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Deinitialize();
  _chest = nullptr;
  _chestLifetime.reset();
  // A repeated removal must not start a second opening; the running one finishes the job.
  if (_opening) return;
  if (_enterRoutine) {
    StopRoutine(*_enterRoutine);
    _enterRoutine.reset();
    SetActive(parts.enterAnimatedSprite, false);
  }
  // The opening runs as a routine on this component, so a view that is not active and enabled is
  // removed at once, without the animation.
  if (!isActiveAndEnabled()) {
    GridTileView::OnGridObjectViewRemoved();
    return;
  }
  _opening = true;
  StartRoutine(OpenRoutine());
}

host::Routine ExpansionChestView::OpenRoutine() {
  SetIdleState(false, false);
  SetActive(parts.openAnimatedSprite, true);
  PlayOnce(ui::Clip::ChestCollect);
  // The opening sprite plays alongside the coin sounds. The wait after the loop covers just what
  // is left of it, and nothing if it has already ended.
  for (int i = 0; i < CoinSounds; ++i) {
    PlayOnce(ui::Clip::ChestCoins);
    co_yield host::Seconds{CoinSoundInterval};
  }
  while (Plays(parts.openAnimatedSprite)) co_yield host::NextFrame{};
  SetActive(parts.openAnimatedSprite, false);
  SetActive(parts.closeAnimatedSprite, true);
  co_yield host::Seconds{CloseDelay};
  PlayOnce(ui::Clip::ChestClose);
  while (Plays(parts.closeAnimatedSprite)) co_yield host::NextFrame{};
  SetActive(parts.closeAnimatedSprite, false);
  SetActive(parts.exitAnimatedSprite, true);
  co_yield host::Seconds{ExitDelay};
  PlayOnce(ui::Clip::ChestDisappear);
  while (Plays(parts.exitAnimatedSprite)) co_yield host::NextFrame{};
  while (Plays(parts.exitTweener)) co_yield host::NextFrame{};
  // The qualified call matters: an unqualified one would reach this class's override, which
  // returns early while _opening is set, and the view would stay.
  GridTileView::OnGridObjectViewRemoved();
}

void ExpansionChestView::OnDestroy() {
  Unsubscribe();
  _enterRoutine.reset();
  _chest = nullptr;
  GridTileView::OnDestroy();
}

// ---- ExpansionSignView ------------------------------------------------------------------------

ExpansionSignView::ExpansionSignView(GridTileViewParts tile, ExpansionSignViewParts parts)
    : GridTileView(std::move(tile)), parts(std::move(parts)) {}

island::ExpansionBlock* ExpansionSignView::Block() const { return _blockLifetime.expired() ? nullptr : _block; }

Overlay* ExpansionSignView::ProgressBar() const { return _progressBar.get(); }

// Picks the full set-up when the dependencies provide an overlay manager. Without one the sign is
// bound as a plain tile: no block is followed, and no icons or progress bar are made.
void ExpansionSignView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  const auto* services = host::FastCast<const GridObjectViewDependencies>(&dependencies);
  if (OverlayManager* overlays = services != nullptr ? services->OverlayManager() : nullptr) {
    Initialize(gridObject, dependencies, *overlays);
    return;
  }
  _sign = host::FastCast<buildings::ExpansionSign>(&gridObject);
  GridTileView::Initialize(gridObject, dependencies);
}

void ExpansionSignView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies,
                                   OverlayManager& overlayManager) {
  _overlayManager = &overlayManager;
  const auto* services = host::FastCast<const GridObjectViewDependencies>(&dependencies);
  if (GridTileIconManager* icons = parts.iconManager.get())
    icons->Initialize(overlayManager, services != nullptr ? services->GameplayModeManager() : nullptr);
  _sign = host::FastCast<buildings::ExpansionSign>(&gridObject);
  if (_sign != nullptr) {
    if (island::BaseIsland* island = _sign->Island())
      _onWater = island->Grid().GetSurfaceType(_sign->Area().Index) == foundation::SurfaceType::Water;
  }
  GridTileView::Initialize(gridObject, dependencies);
  if (_sign == nullptr) return;
  // A block known now is followed at once; otherwise the sign waits for the event that brings one.
  // The surface type has been read above, because Follow chooses the land or water sprites with
  // it.
  if (island::ExpansionBlock* block = _sign->ExpansionBlock()) {
    Follow(block);
    UpdateProgressBar();
    UpdateIcon();
  } else {
    _blockChangedSubscription = host::EventSubscription<island::ExpansionBlock*>::WhileAlive(
        _sign->island::IGridObject::Lifetime(), _sign->ExpansionBlockChangedEvent, [this](island::ExpansionBlock* next) {
          Follow(next);
          UpdateProgressBar();
        });
  }
}

void ExpansionSignView::Follow(island::ExpansionBlock* block) {
  // The old subscriptions go first, so a change of block never leaves two blocks driving one sign.
  // Passing null is the way to stop following, as OnDestroy does.
  _startSubscription.Reset();
  _waitingSubscription.Reset();
  _unlockedSubscription.Reset();
  _block = block;
  _blockLifetime = block != nullptr ? block->Lifetime() : std::weak_ptr<const void>{};
  if (block == nullptr) return;
  using Sub = host::EventSubscription<island::ExpansionBlock&>;
  _startSubscription = Sub::WhileAlive(_blockLifetime, block->StartUnlockingEvent,
                                       [this](island::ExpansionBlock&) { UpdateProgressBar(); });
  _waitingSubscription = Sub::WhileAlive(_blockLifetime, block->WaitingToFinishEvent, [this](island::ExpansionBlock&) {
    UpdateProgressBar();
    UpdateIcon();
  });
  _unlockedSubscription =
      Sub::WhileAlive(_blockLifetime, block->UnlockedEvent, [this](island::ExpansionBlock&) { UpdateIcon(); });
  UpdateEventState();
}

void ExpansionSignView::UpdateEventState() {
  foundation::AnimatedSprite* animated = parts.animatedSprite.get();
  const foundation::SharedSpriteList& normal = _onWater ? parts.waterSprites : parts.landSprites;
  // An absent or empty list keeps the sprites the sign already has.
  if (animated != nullptr && normal && !normal->empty()) animated->ReplaceSprites(normal);
}

// Can be called repeatedly: it compares the wanted state with the existing bar, so a second call
// while unlocking adds no second bar. Once the block leaves the Unlocking state the bar is
// removed.
void ExpansionSignView::UpdateProgressBar() {
  island::ExpansionBlock* block = Block();
  std::shared_ptr<app::UpspeedableProcessBase> process =
      block != nullptr ? block->UnlockUpspeedableProcess() : std::shared_ptr<app::UpspeedableProcessBase>{};
  const bool wanted = block != nullptr && block->State() == island::ExpansionBlockUnlockState::Unlocking && process != nullptr;
  if (wanted && !_progressBar && _overlayManager) {
    // Linked to the picture, which the link measures.
    host::GameObject& linked = Group() != nullptr ? Group()->gameObject() : gameObject();
    if (auto* bar = _overlayManager->CreateOverlay<ProgressOverlay>(linked, OverlayType::Progress)) {
      bar->Initialize(*process);
      bar->Show();
      _progressBar = bar;
      // The bar was given a reference to the process, so the shared pointer is kept here to hold
      // the process for it. The move comes after the last use of the local.
      _barProcess = std::move(process);
    }
  } else if (!wanted) {
    if (Overlay* bar = _progressBar.get()) bar->Remove();
    _progressBar = nullptr;
  }
}

void ExpansionSignView::UnlockFromIcon() {
  if (island::ExpansionBlock* block = Block()) block->Unlock();
}

// Shows both icons while the block waits to be finished and removes them in other states.
// _hasIcons stops repeated events in the waiting state from setting the icons again.
void ExpansionSignView::UpdateIcon() {
  GridTileIconManager* icons = parts.iconManager.get();
  if (icons == nullptr) return;
  island::ExpansionBlock* block = Block();
  if (block != nullptr && block->State() == island::ExpansionBlockUnlockState::WaitingToFinish) {
    if (_hasIcons) return;
    // The callbacks hold this reference instead of a raw this and test it when clicked, so a click
    // after the view has gone does nothing.
    const host::Ref<ExpansionSignView> self(this);
    if (auto* ready = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::BuildingReady, island::GamePlayMode::Normal)) {
      ready->SetOnClicked([self] {
        if (ExpansionSignView* view = self.get()) view->UnlockFromIcon();
      });
    }
    if (auto* banner = icons->SetIcon<OpeningBannerGridTileIcon>(GridTileIconType::OpeningBanner, island::GamePlayMode::Normal)) {
      banner->Initialize(false, [self] {
        if (ExpansionSignView* view = self.get()) view->OnPressed();
      });
    }
    _hasIcons = true;
    return;
  }
  icons->RemoveIcon(GridTileIconType::BuildingReady);
  icons->RemoveIcon(GridTileIconType::OpeningBanner);
  _hasIcons = false;
}

void ExpansionSignView::OnDestroy() {
  Follow(nullptr);
  _blockChangedSubscription.Reset();
  if (Overlay* bar = _progressBar.get()) bar->Remove();
  _progressBar = nullptr;
  _sign = nullptr;
  GridTileView::OnDestroy();
}

// ---- SceneryView -------------------------------------------------------------------------------

void SceneryView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  _scenery = host::FastCast<buildings::Scenery>(&gridObject);
  GridTileView::Initialize(gridObject, dependencies);
}

void SceneryView::OnGridObjectViewRemoved() {
  // Removal may be asked for again while the delayed routine is still waiting; the effect must run
  // once.
  if (_removing) return;
  // What the disappearance needs is taken now: the scenery is released once it left the grid.
  IsometricGridView* grid = GridView();
  island::IGridObject* object = GridObject();
  // Prefers the centre of the occupied area, converted by the grid, and falls back to the object's
  // own position when the grid or the tile is missing.
  const host::Vector3 centre = grid != nullptr && object != nullptr ? grid->GridPointToWorldPosition(object->Area().Center())
                                                                    : gameObject().transform().position();
  const float delay = _scenery != nullptr ? _scenery->RemoveDelay() : 0.0f;
  _scenery = nullptr;
  _removing = true;
  // The scenery's delay only decides whether to wait. The wait itself is random, from 0 to
  // MaxRemoveDelaySeconds, so delays of 0.2 and 3 draw from the same range.
  if (delay > 0 && isActiveAndEnabled()) {
    StartRoutine(RemoveRoutine(centre, host::Random::Range(0.0f, MaxRemoveDelaySeconds)));
  } else {
    DestroyWithParticles(centre);
  }
}

host::Routine SceneryView::RemoveRoutine(host::Vector3 centre, float wait) {
  co_yield host::Seconds{wait};
  DestroyWithParticles(centre);
}

// The particles are optional, but the sound and the base removal run either way. The effect is
// created without this view as its parent, so it does not depend on the view to finish playing.
void SceneryView::DestroyWithParticles(host::Vector3 centre) {
  if (ui::ParticlesAssetCollection::ContainsAsset(ui::ParticleType::SceneryDestroy)) {
    if (ui::ParticlesTemplatePtr source = ui::ParticlesAssetCollection::GetAsset(ui::ParticleType::SceneryDestroy)) {
      ui::SpawnedParticles& particles = host::Instantiate(*source);
      particles.gameObject().transform().SetPosition(centre);
      particles.Play();
    }
  }
  PlayOnce(ui::Clip::SceneryDestroy);
  // Calls the base directly, because this class's override returns at once while _removing is set.
  GridTileView::OnGridObjectViewRemoved();
}

void SceneryView::OnDestroy() {
  _scenery = nullptr;
  GridTileView::OnDestroy();
}

// ---- the kinds in the factory ----

void RegisterExpansionTileViews(GridObjectViewFactory& factory) {
  factory.RegisterViewClass<app::SceneryProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& { return root.Add<SceneryView>(tile); });
  factory.RegisterViewClass<app::ExpansionSignProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        // The stand-in sign is one picture on land and water alike.
        ExpansionSignViewParts parts;
        GridObjectRendererGroup* group = tile.rendererGroup.get();
        // The icon manager goes on the object that carries the polygon collider. A template
        // without an outline has no such component, and then the root takes the manager.
        parts.iconManager = group != nullptr && group->gameObject().Get<host::PolygonCollider2D>() != nullptr
                                ? &group->gameObject().Add<GridTileIconManager>()
                                : &root.Add<GridTileIconManager>();
        return root.Add<ExpansionSignView>(tile, std::move(parts));
      });
  factory.RegisterViewClass<app::ExpansionChestProperties>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
        ExpansionChestViewParts parts;
        auto& plings = root.Add<ui::SpriteRendererPlingManager>();
        // Gives the pling manager the chest's main sprite renderer; without a renderer group the
        // field keeps its default.
        if (GridObjectRendererGroup* group = tile.rendererGroup.get()) plings._renderer = group->SpriteRenderer();
        parts.plingManager = &plings;
        parts.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
        // The stand-in chest is one picture: the idle objects and the animations are empty stages.
        static constexpr const char* idleNames[] = {"IdleLockedLand", "IdleLockedWater", "IdleUnlockedLand",
                                                    "IdleUnlockedWater"};
        // The names follow the index order used by SetIdleState. The stages start inactive, so
        // nothing shows until the view has been bound and has chosen one.
        for (size_t i = 0; i < parts.idleObjects.size(); ++i) {
          host::GameObject& idle = host::GameObject::Create(idleNames[i], &root);
          idle.SetActive(false);
          parts.idleObjects[i] = &idle;
        }
        return root.Add<ExpansionChestView>(tile, std::move(parts));
      });
}

}  // namespace fernwake::views
