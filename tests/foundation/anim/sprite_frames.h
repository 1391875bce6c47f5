#pragma once
// Frames for the animation tests: distinct sprites, told apart by identity and named "frame_<i>".

#include <memory>
#include <string>
#include <utility>

#include "foundation/anim/sprite_animator.h"

namespace fernwake::foundation {

inline SharedSpriteList Frames(int n) {
  SpriteList list;
  for (int i = 0; i < n; ++i) {
    list.push_back(std::make_shared<host::Sprite>());
    list.back()->name = "frame_" + std::to_string(i);
  }
  return MakeSpriteList(std::move(list));
}

}  // namespace fernwake::foundation
