#pragma once
// A building's effect: played now, or repeatedly after random waits while looping is on and the
// object is enabled and active.

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/routines/routine.h"

namespace fernwake::ui {

class BuildingParticles : public host::Behaviour {
 public:
  // Authored; either may be absent.
  host::Ref<host::ParticleSystem> _backgroundParticles;
  host::Ref<host::ParticleSystem> _foregroundParticles;

  // Scales the effect to cover a footprint of u × v cells.
  void Initialize(float u, float v);
  // Plays both systems (each when present), then raises PlayedEvent.
  void Play();
  // Turns looping on: each round waits a uniformly random time between the two (scaled seconds).
  void Play(float minWaitTime, float maxWaitTime);
  // Turns looping off; particles already emitted finish on their own.
  void Stop();
  // The background renders just below the order, the foreground just above.
  void SetSortingOrder(int order);

  bool isLooping() const { return _isLooping; }

  host::Event<> PlayedEvent;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartLoop();
  void StopLoop();
  host::Routine PlayRoutine();

  bool _isLooping = false;
  float _minWaitTime = 0;
  float _maxWaitTime = 0;
  host::Routine _playRoutine;
  bool _loopRunning = false;
};

}  // namespace fernwake::ui
