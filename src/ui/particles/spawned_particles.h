#pragma once
// Fire-and-forget particle effects: a copy of a template plays its systems once and removes its
// object once the longest of them is over; the reward kind adds a short run of plings.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"

namespace fernwake::ui {

class SpawnedParticles : public host::Behaviour {
 public:
  // Authored.
  std::vector<host::Ref<host::ParticleSystem>> _particleSystems;
  std::vector<host::Ref<host::ParticleSystemRenderer>> _particleRenderers;

  // Plays every system, then destroys the object after the longest duration.
  virtual void Play();
  // Sets the order on every listed renderer, then plays as the base Play does (no plings).
  virtual void Play(int sortingOrder);

  // The largest duration + maximum start lifetime over the systems; the lowest float without any.
  float GetLongestDuration() const;

 protected:
  void PlaySystems();
};

}  // namespace fernwake::ui
