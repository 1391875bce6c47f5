#pragma once
// Frames for the animation tests: distinct sprites, told apart by identity.

#include <memory>
#include <utility>

#include "foundation/anim/sprite_animator.h"

namespace fernwake::foundation {

inline SharedSpriteList Frames(int n) {
  SpriteList list;
  for (int i = 0; i < n; ++i) list.push_back(std::make_shared<host::Sprite>());
  return MakeSpriteList(std::move(list));
}

}  // namespace fernwake::foundation
