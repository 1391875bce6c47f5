/*
 * Keeps one tile's trash sprite, collider, particles and broom in step with the spawner module.
 * Initialize subscribes to the module's two events and then brings the visuals to the current
 * state; after that a spawn leads to Show and a pick-up to OnCollected. Both pass through
 * StopParticleRoutine, so a new particle loop starts only after the old one is stopped. The
 * subscriptions hang on the road's lifetime, the routines on this view.
 */
#include "views/buildings/modules/trash_spawner_building_module_view.h"

#include "host/core/game_object.h"
#include "host/math/random.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

void TrashSpawnerBuildingModuleView::Initialize(buildings::TrashSpawnerBuildingModule& module,
                                                std::weak_ptr<const void> owner, ui::PlingManager* plingManager,
                                                OverlayManager* overlayManager) {
  _module = &module;
  _plingManager = plingManager;
  _plingParent = overlayManager != nullptr ? &overlayManager->gameObject().transform() : nullptr;
  if (host::ParticleSystem* particles = parts.particles.get()) particles->gameObject().SetActive(false);
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Initialize(&module);
  using Spawned = host::EventSubscription<buildings::ITrashSpawner&>;
  using Collected = host::EventSubscription<buildings::ITrashSpawner&, const app::Currency&>;
  _spawnedSubscription =
      Spawned::WhileAlive(owner, module.HasSpawnedTrashEvent, [this](buildings::ITrashSpawner&) { Show(); });
  _collectedSubscription = Collected::WhileAlive(
      owner, module.TrashCollectedEvent,
      [this](buildings::ITrashSpawner&, const app::Currency& reward) { OnCollected(reward); });
  // The events report only changes, so trash already lying on the tile has to be shown from here.
  if (module.HasTrash()) {
    Show();
  } else {
    HideImmediately();
  }
}

// Reads the renderer, not the module: with a broom, OnCollected leaves the renderer enabled, so
// this can still be true just after a pick-up.
bool TrashSpawnerBuildingModuleView::IsTrashShown() const {
  const host::SpriteRendererComponent* trash = parts.trashRenderer.get();
  return trash != nullptr && trash->enabled;
}

void TrashSpawnerBuildingModuleView::Show() {
  if (ui::tweening::Tweener* broom = parts.broomTweener.get()) broom->gameObject().SetActive(false);
  if (host::SpriteRendererComponent* trash = parts.trashRenderer.get()) {
    trash->enabled = true;
    trash->color = host::Color{1, 1, 1, 1};
    // The upper bound has to be exclusive: with 3 sprites the index must be 0, 1 or 2. An empty
    // list keeps the renderer's present sprite.
    if (!parts.trashSprites.empty()) {
      trash->sprite = parts.trashSprites[static_cast<size_t>(
          host::Random::Range(0, static_cast<int>(parts.trashSprites.size())))];
    }
  }
  if (host::Collider2D* collider = parts.collider.get()) collider->SetEnabled(true);
  StopParticleRoutine();
  // Picked once per showing: with the default range of 5 to 10, a pick of 7 plays the particles
  // about 7, 14 and 21 seconds after the trash appears.
  _particleWait = host::Random::Range(parts.shortestParticleWait, parts.longestParticleWait);
  if (!isActiveAndEnabled()) return;
  // Set before the routine starts, since its loop tests the flag first and would end at once.
  _particlesRunning = true;
  _particleRoutine = ParticleRoutine(_particleWait);
  StartRoutine(*_particleRoutine);
}

host::Routine TrashSpawnerBuildingModuleView::ParticleRoutine(float wait) {
  while (_particlesRunning) {
    co_yield host::Seconds{wait};
    // The flag may have been cleared during the wait; without this test the particles would come
    // back over a clean tile.
    if (!_particlesRunning) co_return;
    if (host::ParticleSystem* particles = parts.particles.get()) {
      particles->gameObject().SetActive(true);
      particles->Play();
    }
  }
}

void TrashSpawnerBuildingModuleView::OnCollected(const app::Currency& reward) {
  if (ui::tweening::Tweener* broom = parts.broomTweener.get(); broom != nullptr && IsTrashShown()) {
    broom->gameObject().SetActive(true);
    broom->PlayFromStart();
  } else if (host::SpriteRendererComponent* trash = parts.trashRenderer.get(); broom == nullptr && trash != nullptr) {
    // The broom's sweep takes the trash away; a template without one must not leave it lying.
    trash->enabled = false;
  }
  if (host::Collider2D* collider = parts.collider.get()) collider->SetEnabled(false);
  StopParticleRoutine();
  if (isActiveAndEnabled()) StartRoutine(RewardRoutine(reward));
}

// Takes the reward by value: the event's reference need not outlive the handler, while this
// routine reads it after the delay.
host::Routine TrashSpawnerBuildingModuleView::RewardRoutine(app::Currency reward) {
  co_yield host::Seconds{RewardPlingDelay};
  if (_plingManager != nullptr && _module != nullptr) {
    _plingManager->ShowCurrencyPlings(_plingParent.get(), reward, foundation::decimal(1), foundation::decimal(1));
  }
}

void TrashSpawnerBuildingModuleView::HideImmediately() {
  if (ui::tweening::Tweener* broom = parts.broomTweener.get()) broom->gameObject().SetActive(false);
  if (host::SpriteRendererComponent* trash = parts.trashRenderer.get()) trash->enabled = false;
  if (host::Collider2D* collider = parts.collider.get()) collider->SetEnabled(false);
  StopParticleRoutine();
}

// Also works with no routine running, so Show, OnCollected, HideImmediately and OnDestroy call it
// without asking first.
void TrashSpawnerBuildingModuleView::StopParticleRoutine() {
  _particlesRunning = false;
  if (_particleRoutine) {
    StopRoutine(*_particleRoutine);
    _particleRoutine.reset();
  }
  if (host::ParticleSystem* particles = parts.particles.get()) {
    particles->Stop();
    particles->gameObject().SetActive(false);
  }
}

void TrashSpawnerBuildingModuleView::OnDestroy() {
  StopParticleRoutine();
  StopAllRoutines();
  _spawnedSubscription.Reset();
  _collectedSubscription.Reset();
  if (ui::tweening::Tweener* broom = parts.broomTweener.get(); broom != nullptr && broom->IsPlaying()) broom->Stop();
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Deinitialize();
  _module = nullptr;
}

}  // namespace fernwake::views
