/*
 * Both Play overloads end in PlaySystems, which starts the systems and schedules the object's
 * removal together, so a copy serves for one playback.
 */
#include "ui/particles/spawned_particles.h"

#include <algorithm>
#include <limits>

#include "host/core/game_object.h"

namespace fernwake::ui {

float SpawnedParticles::GetLongestDuration() const {
  float longest = std::numeric_limits<float>::lowest();
  for (const auto& system : _particleSystems) {
    // A particle emitted at the very end still lives out its time: duration 2 with lifetimes up to
    // 1.5 counts as 3.5.
    if (system) longest = std::max(longest, system->main.duration + system->main.startLifetime.Max());
  }
  return longest;
}

void SpawnedParticles::PlaySystems() {
  for (const auto& system : _particleSystems) {
    if (system) system->Play();
  }
  host::Destroy(gameObject(), GetLongestDuration());
}

void SpawnedParticles::Play() { PlaySystems(); }

void SpawnedParticles::Play(int sortingOrder) {
  for (const auto& renderer : _particleRenderers) {
    if (renderer) renderer->sortingOrder = sortingOrder;
  }
  PlaySystems();
}

}  // namespace fernwake::ui
