#pragma once
// Draws a particle system inside the UI, where the engine's particle renderer cannot be used: one
// quad per live particle written into the graphic's mesh, rebuilt while the system emits.

#include <array>
#include <memory>
#include <string_view>

#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/render/material.h"
#include "host/render/sprite.h"
#include "host/render/texture.h"
#include "host/ui/graphic.h"
#include "host/ui/vertex_buffer.h"

namespace fernwake::ui {

class UIParticleRenderer : public host::Graphic {
 public:
  static constexpr int MaxParticleCount = 14000;
  static constexpr std::string_view ParticleShaderName = "Mobile/Particles/Additive";
  static constexpr std::string_view TextureSheetWarning =
      "Texture Sheet Animation is not (yet) supported by the UIParticleRenderer.";

  // Authored.
  host::Ref<host::ParticleSystem> _particleSystem;
  std::shared_ptr<host::Sprite> _particleSprite;

  std::shared_ptr<host::Texture> mainTexture() const override { return _currentTexture; }

  // Takes over the system for the UI (see the class comment); run when the graphic is created and
  // again at the end of a frame in which its material or sprite changed.
  void Init();

  // u-min, v-min, u-max, v-max.
  const std::array<float, 4>& imageUV() const { return _imageUV; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnPopulateMesh(host::VertexBuffer& vertices) override;

 private:
  std::shared_ptr<host::Material> _currentMaterial;
  std::shared_ptr<host::Texture> _currentTexture;
  std::shared_ptr<host::Sprite> _currentSprite;
  std::array<float, 4> _imageUV{0, 0, 1, 1};
  std::array<host::UiVertex, 4> _quad{};
};

}  // namespace fernwake::ui
