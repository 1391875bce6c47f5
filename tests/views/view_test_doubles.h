#pragma once
// Small doubles the view tests of several subsystems share.

#include <string>

#include "host/core/game_object.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "island/ports/gameplay_mode_manager.h"

namespace fernwake::views::testing {

// A gameplay mode the test switches, raising the change as the game would.
class ScriptedGameplayModes final : public island::IGameplayModeManager {
 public:
  island::GamePlayMode ActiveMode() const override { return mode; }
  void Set(island::GamePlayMode m) {
    mode = m;
    ActiveModeChangedEvent.Raise(m);
  }
  island::GamePlayMode mode = island::GamePlayMode::Normal;
};

inline host::GameObject& MakeTestCanvas() {
  host::GameObject& object = host::GameObject::Create("Canvas");
  object.Add<host::Canvas>();
  return object;
}

inline host::GameObject& MakeTestElement(const std::string& name, host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  host::RectTransform::Ensure(object);
  return object;
}

}  // namespace fernwake::views::testing
