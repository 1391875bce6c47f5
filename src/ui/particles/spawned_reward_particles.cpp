/*
 * Plays the systems through the base class, then starts a routine that sounds the clip at once and
 * again after 0.25 and 0.5 seconds.
 */
#include "ui/particles/spawned_reward_particles.h"

#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

void SpawnedRewardParticles::Play() {
  SpawnedParticles::Play();
  StartRoutine(PlingRoutine());
}

host::Routine SpawnedRewardParticles::PlingRoutine() {
  constexpr int kPlings = 3;
  for (int i = 0; i < kPlings; ++i) {
    if (i > 0) co_yield host::Seconds{0.25};
    AudioManager::PlayClip(Clip::RewardPling, false, 1.0f, 0.0f);
  }
}

}  // namespace fernwake::ui
