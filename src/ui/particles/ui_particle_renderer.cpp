/*
 * Draws a particle system as part of a UI mesh. Init takes the system away from the engine's own
 * renderer and caches material, sprite, texture and UV rectangle. OnLateFrame compares that cache
 * with the current material and sprite, runs Init again on a difference, and marks the mesh dirty
 * while the system emits. OnPopulateMesh then writes the particles as quads, using the cached UVs.
 */
#include "ui/particles/ui_particle_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui {

void UIParticleRenderer::OnCreate() {
  Graphic::OnCreate();
  Init();
}

void UIParticleRenderer::Init() {
  if (!_particleSystem) {
    SetEnabled(false);
    return;
  }
  host::ParticleSystem& system = *_particleSystem;
  // Lowers the system's own limit but never raises it; at 14000 particles the mesh has 56000
  // vertices.
  system.main.maxParticles = std::min(system.main.maxParticles, MaxParticleCount);
  system.main.scalingMode = host::ParticleSystemScalingMode::Hierarchy;
  // All quads share one UV rectangle, so sheet frames cannot be shown. Clearing the flag also
  // keeps later Init runs from logging again.
  if (system.textureSheetAnimationEnabled) {
    system.textureSheetAnimationEnabled = false;
    host::EngineLog::Warning(std::string(TextureSheetWarning));
  }
  if (auto* renderer = system.gameObject().Get<host::ParticleSystemRenderer>()) {
    renderer->enabled = false;
    renderer->sharedMaterials.clear();
  }

  // Nothing set means the default UI material, which cannot draw particles additively.
  if (material() == DefaultMaterial()) {
    if (auto additive = host::Material::Create(ParticleShaderName)) SetMaterial(std::move(additive));
  }
  // Read after SetMaterial, so that OnLateFrame compares against the material now in use; an
  // earlier value would make it run Init again.
  _currentMaterial = material();
  _currentSprite = _particleSprite;
  if (_currentSprite) {
    _currentTexture = _currentSprite->texture;
    const host::TextureCoords uv = _currentSprite->outerUV();
    _imageUV = {uv.uMin, uv.vMin, uv.uMax, uv.vMax};
  } else {
    _imageUV = {0, 0, 1, 1};
    _currentTexture = _currentMaterial && _currentMaterial->HasProperty(host::Material::kMainTex)
                          ? _currentMaterial->mainTexture()
                          : nullptr;
  }
  // With neither a sprite nor a material texture, particles become plain squares in their own
  // colour.
  if (!_currentTexture) _currentTexture = host::Texture::whiteTexture();
}

void UIParticleRenderer::OnLateFrame() {
  if (_currentMaterial != material() || _currentSprite != _particleSprite) Init();
  if (_particleSystem && _particleSystem->isEmitting()) SetVerticesDirty();
}

void UIParticleRenderer::OnPopulateMesh(host::VertexBuffer& vertices) {
  vertices.Clear();
  // Returning after Clear leaves an empty mesh, not the previous particles.
  if (!_particleSystem || !gameObject().activeInHierarchy()) return;
  const host::ParticleSystem& system = *_particleSystem;
  const bool local = system.main.simulationSpace == host::ParticleSystemSimulationSpace::Local;
  const bool shape = system.main.scalingMode == host::ParticleSystemScalingMode::Shape;
  const host::Canvas* owner = shape ? canvas() : nullptr;
  // A missing canvas or a zero factor becomes 1, which keeps the division below valid.
  const float scaleFactor = owner != nullptr && owner->scaleFactor() != 0 ? owner->scaleFactor() : 1.0f;
  const host::Transform& self = gameObject().transform();
  const float uMin = _imageUV[0], vMin = _imageUV[1], uMax = _imageUV[2], vMax = _imageUV[3];
  _quad[0].uv0 = {uMin, vMin};
  _quad[1].uv0 = {uMin, vMax};
  _quad[2].uv0 = {uMax, vMax};
  _quad[3].uv0 = {uMax, vMin};

  for (const host::Particle& particle : system.GetParticles()) {
    // Vertices are relative to this graphic, so world-simulated positions are converted first.
    host::Vector3 position = local ? particle.position : self.InverseTransformPoint(particle.position);
    if (shape) position = position / scaleFactor;
    const float h = particle.GetCurrentSize() * 0.5f;
    const auto color = static_cast<host::Color32>(particle.GetCurrentColor());
    // Degrees to radians with the sign turned: a rotation of 90 gives c = 0 and s = -h, which
    // moves the lower left corner to the upper left, a clockwise turn.
    const float angle = -particle.rotation * std::numbers::pi_v<float> / 180.0f;
    const float x = position.x, y = position.y, z = position.z;
    if (angle == 0) {
      _quad[0].position = {x - h, y - h, z};
      _quad[1].position = {x - h, y + h, z};
      _quad[2].position = {x + h, y + h, z};
      _quad[3].position = {x + h, y - h, z};
    } else {
      // The same square turned about the particle's position.
      const float c = std::cos(angle) * h, s = std::sin(angle) * h;
      // The corner order must match the UVs set above, or the image would appear twisted.
      _quad[0].position = {x - c + s, y - s - c, z};
      _quad[1].position = {x - c - s, y - s + c, z};
      _quad[2].position = {x + c - s, y + s + c, z};
      _quad[3].position = {x + c + s, y + s - c, z};
    }
    for (auto& vertex : _quad) vertex.color = color;
    vertices.AddQuad(_quad[0], _quad[1], _quad[2], _quad[3]);
  }
}

}  // namespace fernwake::ui
