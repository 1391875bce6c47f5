/*
 * One flag records the wish to loop, another whether a routine is running. Asking for a loop while
 * disabled only stores the wish, and OnEnable acts on it later. Disabling drops the routine but
 * keeps the wish, whereas Stop clears both.
 */
#include "ui/particles/building_particles.h"

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/math/random.h"

namespace fernwake::ui {

namespace {
void SetRendererOrder(const host::Ref<host::ParticleSystem>& system, int order) {
  if (!system) return;
  if (auto* renderer = system->gameObject().Get<host::ParticleSystemRenderer>()) renderer->sortingOrder = order;
}
}  // namespace

void BuildingParticles::Initialize(float u, float v) { gameObject().transform().SetLocalScale({u, v, 1}); }

void BuildingParticles::Play() {
  if (_backgroundParticles) _backgroundParticles->Play();
  if (_foregroundParticles) _foregroundParticles->Play();
  PlayedEvent.Raise();
}

void BuildingParticles::Play(float minWaitTime, float maxWaitTime) {
  // A loop already running isn't restarted: it finishes its current wait and uses the new limits
  // from the next round.
  _isLooping = true;
  _minWaitTime = minWaitTime;
  _maxWaitTime = maxWaitTime;
  StartLoop();
}

void BuildingParticles::Stop() {
  _isLooping = false;
  StopLoop();
}

void BuildingParticles::SetSortingOrder(int order) {
  // The two offsets leave the order itself free for whatever is drawn between the systems.
  SetRendererOrder(_backgroundParticles, order - 1);
  SetRendererOrder(_foregroundParticles, order + 1);
}

void BuildingParticles::OnEnable() {
  if (_isLooping) StartLoop();
}

void BuildingParticles::OnDisable() {
  // Disabling stops the behaviour's routines; the loop starts afresh when enabled again.
  _loopRunning = false;
  _playRoutine = host::Routine();
}

void BuildingParticles::StartLoop() {
  if (!isActiveAndEnabled() || _loopRunning) return;
  _loopRunning = true;
  _playRoutine = PlayRoutine();
  StartRoutine(_playRoutine);
}

void BuildingParticles::StopLoop() {
  if (_loopRunning) StopRoutine(_playRoutine);
  _loopRunning = false;
  _playRoutine = host::Routine();
}

host::Routine BuildingParticles::PlayRoutine() {
  for (;;) {  // until stopped
    // The wait comes first, so turning looping on doesn't play the effect at once.
    co_yield host::Seconds{host::Random::Range(_minWaitTime, _maxWaitTime)};
    Play();
  }
}

}  // namespace fernwake::ui
