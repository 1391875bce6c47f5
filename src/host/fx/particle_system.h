#pragma once
// Particle systems as a data simulator: a deterministic emitter (its own seeded source) gives off
// particles at the emission rate while the system plays; each lives its start lifetime and moves at
// its start speed. Nothing is drawn; the live particles can be read out, which is what a UI
// particle graphic builds its quads from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/math/color.h"
#include "host/math/random.h"
#include "host/math/vector.h"
#include "host/render/sprite_renderer.h"

namespace host {

// A value set as a constant or as a range drawn from uniformly.
struct MinMaxFloat {
  float constantMin = 0;
  float constantMax = 0;
  bool isRange = false;

  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : constantMin(constant), constantMax(constant) {}  // NOLINT
  static constexpr MinMaxFloat Range(float min, float max) {
    MinMaxFloat v;
    v.constantMin = min;
    v.constantMax = max;
    v.isRange = true;
    return v;
  }
  // The constant, or the larger end of the range.
  float Max() const { return isRange ? std::max(constantMin, constantMax) : constantMax; }
  float Draw(RandomSource& random) const { return isRange ? random.Range(constantMin, constantMax) : constantMax; }
};

enum class ParticleSystemScalingMode { Hierarchy, Local, Shape };
enum class ParticleSystemSimulationSpace { Local, World };

struct ParticleMainSettings {
  float duration = 5;  // seconds of emission per cycle
  bool loop = true;
  MinMaxFloat startLifetime = 5;
  MinMaxFloat startSize = 1;
  Color startColor;
  MinMaxFloat startRotation = 0;  // degrees
  MinMaxFloat startSpeed = 5;     // units per second, along the system's up axis
  int maxParticles = 1000;
  ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  float rateOverTimeMultiplier = 1;
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float startLifetime = 0;
  float remainingLifetime = 0;
  float startSize = 0;
  Color startColor;
  float rotation = 0;  // degrees

  // Without size or colour over lifetime, a particle keeps its start values.
  float GetCurrentSize() const { return startSize; }
  Color GetCurrentColor() const { return startColor; }
};

// A system's authored settings, as the asset store keeps them.
struct ParticleSettings {
  std::string name;
  ParticleMainSettings main;
  ParticleEmissionSettings emission;
  bool textureSheetAnimationEnabled = false;
  uint32_t randomSeed = 0;
};

class ParticleSystem : public Behaviour {
 public:
  ParticleMainSettings main;
  ParticleEmissionSettings emission;
  bool textureSheetAnimationEnabled = false;
  // The emitter's seed; each play from a stopped system starts its source again from it.
  uint32_t randomSeed = 0;

  // Takes over authored settings (a playing system keeps its particles).
  void Apply(const ParticleSettings& settings);

  // Starts emitting from the start of the cycle (continues when already playing).
  void Play();
  // Stops emitting; the live particles run out their lifetimes.
  void Stop();
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  // Gives off `count` particles at once, playing or not, up to the maximum.
  void Emit(int count);

  // From Play until stopped, or until a finished cycle without looping has no particles left.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  const std::vector<Particle>& GetParticles() const { return particles_; }

 protected:
  void OnFrame() override;

 private:
  void EmitOne();

  std::unique_ptr<SeededRandom> random_;  // made from randomSeed at the first draw of a play
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  double time_ = 0;
  double emitDebt_ = 0;  // fraction of a particle owed from earlier frames
};

// Draws the particles of the system on its object.
class ParticleSystemRenderer : public Renderer {};

}  // namespace host
