#pragma once
// A reward burst: the spawned effect plus a short run of reward plings.

#include "host/routines/routine.h"
#include "ui/particles/spawned_particles.h"

namespace fernwake::ui {

class SpawnedRewardParticles final : public SpawnedParticles {
 public:
  using SpawnedParticles::Play;
  // The base Play, then three reward plings 0.25 s (scaled) apart, the first at once.
  void Play() override;

 private:
  host::Routine PlingRoutine();
};

}  // namespace fernwake::ui
