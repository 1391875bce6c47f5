#pragma once
// The trash on one road tile: the trash sprite with its particles every few seconds while the
// tile holds trash, and on pick-up the broom, then the reward's plings half a second later.
//
// The view follows its module only while both live: the particle routine and the delayed plings
// are this view's routines, so destroying the view (or the road going first) ends them.

#include <memory>
#include <optional>
#include <vector>

#include "buildings/modules/trash_spawner_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/fx/particle_system.h"
#include "host/input/colliders2d.h"
#include "host/render/sprite_renderer.h"
#include "host/routines/routine.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

class OverlayManager;

// Set in the template; everything but the trash renderer may be absent.
struct TrashSpawnerBuildingModuleViewParts {
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
  host::Ref<host::SpriteRendererComponent> trashRenderer;
  std::vector<std::shared_ptr<host::Sprite>> trashSprites;
  host::Ref<host::Collider2D> collider;
  host::Ref<host::ParticleSystem> particles;
  float shortestParticleWait = 5;
  float longestParticleWait = 10;
  host::Ref<ui::tweening::Tweener> broomTweener;
};

class TrashSpawnerBuildingModuleView : public host::Behaviour {
 public:
  static constexpr float RewardPlingDelay = 0.5f;

  explicit TrashSpawnerBuildingModuleView(TrashSpawnerBuildingModuleViewParts parts = {}) : parts(std::move(parts)) {}

  // `owner` is the lifetime of the road holding the module; the managers may be none (no plings
  // then).
  void Initialize(buildings::TrashSpawnerBuildingModule& module, std::weak_ptr<const void> owner,
                  ui::PlingManager* plingManager, OverlayManager* overlayManager);

  bool IsTrashShown() const;
  bool AreParticlesRunning() const { return _particlesRunning; }
  // The wait picked when the trash was shown.
  float ParticleWait() const { return _particleWait; }

  TrashSpawnerBuildingModuleViewParts parts;

 protected:
  void OnDestroy() override;

 private:
  void Show();
  void OnCollected(const app::Currency& reward);
  void HideImmediately();
  void StopParticleRoutine();
  host::Routine ParticleRoutine(float wait);
  host::Routine RewardRoutine(app::Currency reward);

  buildings::TrashSpawnerBuildingModule* _module = nullptr;
  ui::PlingManager* _plingManager = nullptr;
  host::Ref<host::Transform> _plingParent;
  std::optional<host::Routine> _particleRoutine;
  bool _particlesRunning = false;
  float _particleWait = 0;
  host::EventSubscription<buildings::ITrashSpawner&> _spawnedSubscription;
  host::EventSubscription<buildings::ITrashSpawner&, const app::Currency&> _collectedSubscription;
};

}  // namespace fernwake::views
