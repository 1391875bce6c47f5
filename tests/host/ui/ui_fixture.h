#pragma once
// A headless host with a screen canvas to put UI objects on.

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace host {

struct UiFixture {
  HeadlessHost fx;
  GameObject& canvasObject = GameObject::Create("Canvas");
  Canvas& canvas = canvasObject.Add<Canvas>();

  // A component on a new object under `parent` (the canvas by default) with a rectangle of `size`.
  template <class T>
  T& Make(const char* name, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent != nullptr ? parent : &canvasObject);
    auto& t = o.Add<T>();
    RectTransform::Ensure(o).SetSizeDelta(size);
    return t;
  }
};

}  // namespace host
