#include "host/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/loop/host.h"

namespace host {

void ParticleSystem::Apply(const ParticleSettings& settings) {
  main = settings.main;
  emission = settings.emission;
  textureSheetAnimationEnabled = settings.textureSheetAnimationEnabled;
  randomSeed = settings.randomSeed;
}

void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  if (!playing_) random_.reset();
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (particleCount() >= std::max(0, main.maxParticles)) return;
  if (!random_) random_ = std::make_unique<SeededRandom>(randomSeed);
  Particle p;
  p.startLifetime = std::max(0.0f, main.startLifetime.Draw(*random_));
  p.remainingLifetime = p.startLifetime;
  p.startSize = main.startSize.Draw(*random_);
  p.startColor = main.startColor;
  p.rotation = main.startRotation.Draw(*random_);
  p.velocity = Vector3(0, main.startSpeed.Draw(*random_), 0);
  // A world-space particle starts where the system is and then moves on its own, whatever the
  // system does afterwards; a local one stays in the system's space.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform& t = gameObject().transform();
    p.position = t.position();
    p.velocity = t.rotation() * p.velocity;
  }
  particles_.push_back(p);
}

void ParticleSystem::OnFrame() {
  const float dt = Host::Get().clocks().deltaTime;
  // Age and move what lives; a particle is gone once its lifetime has passed.
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

  if (emitting_) {
    // Emission covers the part of this frame inside the cycle.
    double span = dt;
    if (!main.loop && time_ + dt >= main.duration) {
      span = std::max(0.0, main.duration - time_);
      emitting_ = false;
    }
    const double rate = emission.enabled ? std::max(0.0f, emission.rateOverTime * emission.rateOverTimeMultiplier) : 0;
    emitDebt_ += rate * span;
    // The tolerance keeps the rounding of frame deltas from dropping a particle that is due.
    const double due = std::floor(emitDebt_ + 1e-6);
    emitDebt_ = std::max(0.0, emitDebt_ - due);
    Emit(static_cast<int>(std::min(due, 1e6)));
    time_ += dt;
    if (main.loop && main.duration > 0) time_ = std::fmod(time_, static_cast<double>(main.duration));
    if (!main.loop) time_ = std::min(time_, static_cast<double>(main.duration));
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace host
