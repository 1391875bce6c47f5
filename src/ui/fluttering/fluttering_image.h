#pragma once
// The icons a fluttering image system moves: a frame animation, or an image at a random scale.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/anim/animated_sprite.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/image.h"

namespace fernwake::ui {

enum class FlutteringImageType : int32_t {
  None = -1, Cash = 0, Gold = 1, ExploreToken = 2, BasicToken = 3, Token = 4, XP = 5, Boost = 6, WildToken = 7,
};

class FlutteringImage : public host::Behaviour {
 public:
  // Virtual operations in slot order.
  // Half the icon's size in the area's units.
  virtual host::Vector3 Extents() const = 0;
  // Once, when an instance is made.
  virtual void Initialize() = 0;
};

class AnimatedFlutteringImage : public FlutteringImage {
 public:
  // Authored.
  host::Ref<foundation::AnimatedSpriteBase> _animatedImage;

  // Of the first frame; zero without frames.
  host::Vector3 Extents() const override;
  // Starts the frame animation.
  void Initialize() override;
};

class ScaleFlutteringImage : public FlutteringImage {
 public:
  // Authored.
  host::Ref<host::Image> _image;
  float _minScale = 0.6f;
  float _maxScale = 1;

  // Of the sprite, without the random scale.
  host::Vector3 Extents() const override;
  // A random uniform scale between the two.
  void Initialize() override;
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
template <>
struct EnumInfo<ui::FlutteringImageType> {
  using E = ui::FlutteringImageType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None},   {"Cash", E::Cash},   {"Gold", E::Gold}, {"ExploreToken", E::ExploreToken},
      {"BasicToken", E::BasicToken}, {"Token", E::Token}, {"XP", E::XP}, {"Boost", E::Boost},
      {"WildToken", E::WildToken}};
};
}  // namespace fernwake::foundation
