#pragma once
// The world the HUD's boost and event strips are tested in: the host ticked by 0.05 s frames with
// the trusted clock moved alongside, the game's routine runner, a popup queue without views, the
// roster double and a boosts manager over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/boosts/boosts_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "views/hud/hud_boost_event_templates.h"
#include "views/hud/hud_event_strips.h"
#include "views/hud/live_event_doubles.h"

namespace fernwake::views::testing {

class HUDStripTest : public ::testing::Test, protected HUDStripGame {
 protected:
  static constexpr float kFrame = 0.05f;

  HUDStripTest() : HUDStripGame(kFrame) {}

  // Moves the trusted clock and runs the frames of that time.
  void Advance(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock.Advance(kFrame);
      fx.Step(1);
    }
  }

  template <class T>
  T& Instantiate(const host::Template<T>& t) {
    return host::Instantiate(t, &canvas);
  }

  // The components T on the active children of an object, in sibling order.
  template <class T>
  static std::vector<T*> ActiveChildren(const host::GameObject& parent) {
    std::vector<T*> out;
    for (const host::GameObject* child : parent.Children())
      if (T* t = child->Get<T>(); t != nullptr && child->activeSelf()) out.push_back(t);
    return out;
  }

  host::GameObject& canvas = host::GameObject::Create("HUD");
};

}  // namespace fernwake::views::testing
